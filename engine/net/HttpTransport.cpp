#include "engine/net/HttpTransport.h"

#include <curl/curl.h>

#include "engine/base/Director.h"
#include "engine/base/Log.h"

namespace {
struct Received {
    HttpResponse* response;
    bool tooLarge = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    Received* received = static_cast<Received*>(user);
    size_t bytes = size * count;
    if (received->response->body.size() + bytes > HttpTransport::kMaxBody) {
        received->tooLarge = true;
        return 0;  // aborts the transfer
    }
    received->response->body.append(data, bytes);
    return bytes;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    HttpResponse* response = static_cast<HttpResponse*>(user);
    size_t bytes = size * count;
    std::string line(data, bytes);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    // A new status line starts the headers of a new response (after "100 Continue").
    if (line.rfind("HTTP/", 0) == 0) response->headers.clear();
    if (!line.empty()) response->headers.push_back(line);
    return bytes;
}

void initCurlOnce() {
    static bool ok = curl_global_init(CURL_GLOBAL_ALL) == CURLE_OK;
    if (!ok) logLine("the HTTP library failed to initialise");
}
}  // namespace

bool HttpResponse::headersContain(const std::string& text) const {
    for (const std::string& line : headers) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

HttpResponse HttpTransport::perform(const HttpRequest& request) {
    initCurlOnce();
    HttpResponse response;
    response.tag = request.tag;
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "cannot create a transfer";
        return response;
    }
    char errorText[CURL_ERROR_SIZE] = {0};
    Received received{&response};
    curl_slist* headers = nullptr;
    for (const std::string& line : request.headers) headers = curl_slist_append(headers, line.c_str());

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, request.connectTimeout);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, request.transferTimeout);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(kMaxBody));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response);
    if (request.method == HttpRequest::Method::Post) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    }

    CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    if (received.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        response.error = "reply body larger than " + std::to_string(kMaxBody) + " bytes";
        response.body.clear();
    } else if (code != CURLE_OK) {
        response.error = errorText[0] ? errorText : curl_easy_strerror(code);
    } else if (response.status != 200) {
        response.error = "HTTP status " + std::to_string(response.status);
    } else {
        response.succeeded = true;
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return response;
}

HttpTransport& HttpTransport::instance() {
    static HttpTransport transport;
    return transport;
}

HttpTransport::HttpTransport() : mainThread_(std::this_thread::get_id()) {
    initCurlOnce();
    worker_ = std::thread([this] { run(); });
}

HttpTransport::~HttpTransport() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void HttpTransport::attachToDirector() {
    Director& director = Director::instance();
    if (frameHook_) director.removeFrameHook(frameHook_);
    frameHook_ = director.addFrameHook([this](float) { deliverCompleted(); });
}

void HttpTransport::send(HttpRequest request) {
    // Registered afresh with every request from the main thread, since a director reset drops
    // every hook; the director's hook list belongs to the main thread.
    if (std::this_thread::get_id() == mainThread_) attachToDirector();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(request));
        ++inFlight_;
    }
    wake_.notify_one();
}

void HttpTransport::run() {
    for (;;) {
        HttpRequest request;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            request = std::move(queue_.front());
            queue_.pop_front();
        }
        HttpResponse response = perform(request);
        std::lock_guard<std::mutex> lock(mutex_);
        done_.emplace_back(std::move(request), std::move(response));
    }
}

void HttpTransport::deliverCompleted() {
    std::vector<std::pair<HttpRequest, HttpResponse>> finished;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished.swap(done_);
        inFlight_ -= finished.size();
    }
    for (auto& entry : finished) {
        if (entry.first.done) entry.first.done(entry.second);
    }
}

size_t HttpTransport::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return inFlight_;
}
