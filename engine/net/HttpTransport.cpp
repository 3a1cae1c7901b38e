/*
 * Moves each request from queue_ through a blocking libcurl transfer to done_, and from there to
 * its completion function. send fills the queue, the worker in run performs one request at a time,
 * and deliverCompleted, hooked into the director's frame, hands out the results. mutex_ guards
 * both lists, inFlight_ and stopping_, and is held neither during a transfer nor during a
 * completion function. Calls through the curl table need a successful libraryReady first.
 */
#include "engine/net/HttpTransport.h"

#include <curl/curl.h>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/SharedLibrary.h"

namespace {
// The functions of libcurl a transfer calls, found on the first request.
struct Curl {
    // decltype takes only the function's type from curl.h, so the program needs no link to
    // libcurl.
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) init = nullptr;
    decltype(&curl_easy_setopt) setopt = nullptr;
    decltype(&curl_easy_perform) perform = nullptr;
    decltype(&curl_easy_getinfo) getinfo = nullptr;
    decltype(&curl_easy_strerror) strerror = nullptr;
    decltype(&curl_easy_cleanup) cleanup = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
};

Curl curl;

SharedLibrary& curlLibrary() {
    static SharedLibrary library(
        "network", "libcurl.so.4",
        {libraryFunction("curl_global_init", curl.globalInit), libraryFunction("curl_easy_init", curl.init),
         libraryFunction("curl_easy_setopt", curl.setopt), libraryFunction("curl_easy_perform", curl.perform),
         libraryFunction("curl_easy_getinfo", curl.getinfo), libraryFunction("curl_easy_strerror", curl.strerror),
         libraryFunction("curl_easy_cleanup", curl.cleanup), libraryFunction("curl_slist_append", curl.slistAppend),
         libraryFunction("curl_slist_free_all", curl.slistFreeAll)});
    return library;
}

// What the two callbacks share with perform, on whose stack it lives during the transfer. The
// flags are needed because libcurl reports a callback's refusal only as a general write error.
struct Received {
    HttpResponse* response;
    bool tooLarge = false;
    size_t headerBytes = 0;
    bool headersTooLarge = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    Received* received = static_cast<Received*>(user);
    size_t bytes = size * count;
    // Tested before appending, so the body never grows past the limit; exactly 1048576 bytes still
    // pass. This also catches replies that do not announce their size.
    if (received->response->body.size() + bytes > HttpTransport::kMaxBody) {
        received->tooLarge = true;
        return 0;  // aborts the transfer
    }
    received->response->body.append(data, bytes);
    return bytes;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    Received* received = static_cast<Received*>(user);
    HttpResponse* response = received->response;
    size_t bytes = size * count;
    received->headerBytes += bytes;  // every response of the transfer counts, "100 Continue" too
    if (received->headerBytes > HttpTransport::kMaxHeaderBytes) {
        received->headersTooLarge = true;
        return 0;  // aborts the transfer
    }
    // libcurl's header data has no terminating zero, so the length must be given.
    std::string line(data, bytes);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    // A new status line starts the headers of a new response (after "100 Continue").
    if (line.rfind("HTTP/", 0) == 0) response->headers.clear();
    // The blank line that ends a header block is left out, while the status line is kept as the
    // first entry.
    if (!line.empty()) response->headers.push_back(line);
    return bytes;
}

}  // namespace

bool HttpTransport::libraryReady() {
    // A failed load returns before the static below is reached, so a later call can still run the
    // set-up. Once the set-up itself has been tried, its result stays for the whole run.
    if (!curlLibrary().load()) return false;
    // The library's global set-up runs once, before any transfer (magic statics are thread-safe).
    static bool initialised = curl.globalInit(CURL_GLOBAL_ALL) == CURLE_OK;
    if (!initialised) logLine("the HTTP library failed to initialise");
    return initialised;
}

void HttpTransport::setLibrary(const std::string& file) { curlLibrary().setFile(file); }

bool HttpResponse::headersContain(const std::string& text) const {
    for (const std::string& line : headers) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

HttpResponse HttpTransport::perform(const HttpRequest& request) {
    HttpResponse response;
    response.tag = request.tag;
    if (!libraryReady()) {
        response.error = "no HTTP library: " + curlLibrary().error();
        return response;
    }
    CURL* transfer = curl.init();
    if (!transfer) {
        response.error = "cannot create a transfer";
        return response;
    }
    // Zeroed so that an empty text shows libcurl wrote no details; the general text for the code
    // is used then.
    char errorText[CURL_ERROR_SIZE] = {0};
    Received received{&response};
    curl_slist* headers = nullptr;
    for (const std::string& line : request.headers) headers = curl.slistAppend(headers, line.c_str());

    curl.setopt(transfer, CURLOPT_URL, request.url.c_str());
    curl.setopt(transfer, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for its timeouts, which does not suit a process with
    // several threads.
    curl.setopt(transfer, CURLOPT_NOSIGNAL, 1L);
    curl.setopt(transfer, CURLOPT_ERRORBUFFER, errorText);
    curl.setopt(transfer, CURLOPT_CONNECTTIMEOUT, request.connectTimeout);
    curl.setopt(transfer, CURLOPT_TIMEOUT, request.transferTimeout);
    // Lets libcurl refuse a reply whose announced size is too large before its body is read.
    curl.setopt(transfer, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(kMaxBody));
    curl.setopt(transfer, CURLOPT_HTTPHEADER, headers);
    curl.setopt(transfer, CURLOPT_WRITEFUNCTION, onBody);
    curl.setopt(transfer, CURLOPT_WRITEDATA, &received);
    curl.setopt(transfer, CURLOPT_HEADERFUNCTION, onHeader);
    curl.setopt(transfer, CURLOPT_HEADERDATA, &received);
    if (request.method == HttpRequest::Method::Post) {
        curl.setopt(transfer, CURLOPT_POST, 1L);
        // libcurl does not copy the body, so request must outlive the transfer. The explicit size
        // lets bodies containing zero bytes go out whole.
        curl.setopt(transfer, CURLOPT_POSTFIELDS, request.body.data());
        curl.setopt(transfer, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    }

    CURLcode code = curl.perform(transfer);
    curl.getinfo(transfer, CURLINFO_RESPONSE_CODE, &response.status);
    // The limits are tested before the general code, since a transfer stopped by a callback also
    // ends with code != CURLE_OK and would get a vaguer message.
    if (received.headersTooLarge) {
        response.error = "reply headers larger than " + std::to_string(kMaxHeaderBytes) + " bytes";
        response.headers.clear();
        response.body.clear();
    } else if (received.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        response.error = "reply body larger than " + std::to_string(kMaxBody) + " bytes";
        response.body.clear();
    } else if (code != CURLE_OK) {
        response.error = errorText[0] ? errorText : curl.strerror(code);
    } else if (response.status != 200) {
        // Any other status fails, 204 and 301 included, but the headers and body received stay in
        // the response.
        response.error = "HTTP status " + std::to_string(response.status);
    } else {
        response.succeeded = true;
    }
    curl.slistFreeAll(headers);
    curl.cleanup(transfer);
    return response;
}

HttpTransport& HttpTransport::instance() {
    static HttpTransport transport;
    return transport;
}

HttpTransport::HttpTransport() : mainThread_(std::this_thread::get_id()) {
    libraryReady();  // the global set-up before any other thread uses the library
    // Started last, when every member run uses is ready.
    worker_ = std::thread([this] { run(); });
}

HttpTransport::~HttpTransport() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock so the worker cannot check the condition, miss the change and then
        // sleep through the wake-up. It finishes a transfer in progress, which join waits for, and
        // leaves queued requests unperformed.
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void HttpTransport::attachToDirector() {
    Director& director = Director::instance();
    // A second live hook would call deliverCompleted twice a frame.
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
            // The condition covers spurious wake-ups and requests queued before the worker began
            // to wait.
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            request = std::move(queue_.front());
            queue_.pop_front();
        }
        // Performed without the lock, so send and deliverCompleted do not wait for a slow server.
        HttpResponse response = perform(request);
        std::lock_guard<std::mutex> lock(mutex_);
        done_.emplace_back(std::move(request), std::move(response));
    }
}

void HttpTransport::deliverCompleted() {
    std::vector<std::pair<HttpRequest, HttpResponse>> finished;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The swap lets completion functions run unlocked; one that calls send or pending would
        // otherwise deadlock on mutex_. The count drops first: with 3 in flight and 2 finished,
        // pending() already says 1 during both calls.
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
