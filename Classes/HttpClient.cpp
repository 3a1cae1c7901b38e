/*
 * Carries a login report from the main thread to the server and its outcome back. sendLogin builds
 * a ReqData and queues it; the worker in Run takes it, process resolves the address and performs
 * the transfer, and pushResponse hands it to update, which completes it, calls back and deletes
 * it. A request belongs to one thread at a time, and passing it through a locked queue is what
 * moves it, so neither side may touch it after pushing.
 */
#include "HttpClient.h"

#include <cstdio>
#include <cstdlib>

#include "CBase64.h"
#include "HostBridge.h"
#include "HostSettings.h"
#include "MD5.h"
#include "Util.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/net/HttpTransport.h"
#include "engine/platform/Clock.h"

namespace {
HttpClient* s_instance = nullptr;

constexpr size_t kBodyLimit = 1024;  // bytes a request body may take, its end included

// The C library's 48-bit generator, non-negative 31-bit value, through single precision: only
// its leading 24 significant bits survive.
int requestRandom() {
    float unit = static_cast<float>(lrand48()) * (1.0f / 2147483648.0f);
    double scaled = static_cast<double>(unit) * 2147483648.0;
    // Rounding to single precision can reach 2^31, which does not fit an int: 2147483647 becomes
    // 1.0 as unit and 2147483648.0 as scaled, and is clamped here.
    return scaled >= 2147483647.0 ? 2147483647 : static_cast<int>(scaled);
}
}  // namespace

HttpClient* HttpClient::Instance() {
    if (!s_instance) {
        s_instance = new HttpClient();
        // The result is not checked: the instance is kept even when the worker did not start.
        s_instance->init();
    }
    return s_instance;
}

// Starting the counter from the clock makes it differ between runs; the timeout is copied from a
// default HttpRequest so that the transport's default has one source.
HttpClient::HttpClient()
    : m_counter(static_cast<unsigned>(Clock::now())), m_transferTimeout(HttpRequest().transferTimeout) {}

HttpClient::~HttpClient() { m_worker.Stop(); }

bool HttpClient::init() {
    if (!Node::init()) return false;
    scheduleDelivery();
    if (!HttpTransport::libraryReady()) {
        logLine("http client: the transport library failed to initialise; requests stay queued");
        return false;
    }
    // Runs until the process ends; it touches nothing that is torn down before.
    return m_worker.Start(&HttpClient::Run, this, true);
}

void HttpClient::scheduleDelivery() {
    Director::instance().scheduler().scheduleUpdate(this, Callback<float>(this, &HttpClient::update), 0, false);
}

void HttpClient::initItem(StatisticsLogin& login) {
    HostBridge& host = HostBridge::shared();
    login.clientId = host.getDeviceId();
    login.packageName = host.getPackageName();
    login.versionCode = host.getVersionCode();
    // Two requests made at the same clock value still hash different texts, even if the random
    // number repeats. The counter has no lock, so this belongs on the main thread.
    ++m_counter;
    std::string idText = login.clientId + std::to_string(static_cast<unsigned>(Clock::now())) +
                         std::to_string(requestRandom()) + std::to_string(m_counter);
    login.packageId = MD5(idText).hex_digest();
}

std::string HttpClient::makeLoginRequest(const StatisticsLogin& login, const std::string& signText) {
    bool shortened = false;
    std::string array = login.loginArray(&shortened);
    if (shortened) logLine("login report: device texts shortened to fit the request");
    std::string data;
    CBase64::Encode(reinterpret_cast<const unsigned char*>(array.data()), array.size(), data);
    // The signature covers the Base64 text before its padding is escaped, so the replacement below
    // must stay after this line.
    std::string body = "sign=" + MD5(signText + data).hex_digest() + "&data=" + data;
    size_t padding = body.find("==");
    if (padding != std::string::npos) body.replace(padding, std::string::npos, "%3D%3D");
    // The limit counts a terminating byte, so 1023 bytes pass. With a 32-character digest the
    // fixed parts take 43, leaving 980 for the data: 735 array bytes encode to exactly that, while
    // 733 end in "==", grow by four when escaped and are refused.
    if (body.size() >= kBodyLimit) {
        logLine("login report: body of %zu bytes is too long", body.size());
        return {};
    }
    return body;
}

bool HttpClient::sendLogin(int item, StatisticsLogin& login, Ref* target, ResponseCallback callback, void* user) {
    // Must come before the body is built and the tag is taken, as it sets packageId. The login
    // stays stamped even when false is returned.
    initItem(login);
    std::string body = makeLoginRequest(login, HostSettings::shared().loginSignText());
    if (body.empty()) return false;
    auto* request = new ReqData();
    request->item = item;
    request->body = std::move(body);
    request->tag = login.packageId;
    // Not retained here, so the target has to live until its callback has run.
    request->target = target;
    request->callback = callback;
    request->user = user;
    m_requestMutex.lock();
    m_requests.push_back(request);
    m_requestMutex.unlock();
    // Again with every request: a director reset (tests) drops every scheduled update.
    scheduleDelivery();
    return true;
}

void HttpClient::setAddresses(std::vector<Address> addresses) {
    m_addressMutex.lock();
    m_addresses = std::move(addresses);
    // Set for an empty list as well: hasAddresses tells whether a list was given, not whether it
    // has entries.
    m_addressesSet = true;
    m_addressMutex.unlock();
}

bool HttpClient::hasAddresses() {
    m_addressMutex.lock();
    bool set = m_addressesSet;
    m_addressMutex.unlock();
    return set;
}

// The first entry with the item wins. Texts are copied out under the lock because the main thread
// may replace the list at any moment.
std::string HttpClient::getSocketUrl(int item, std::string& method) {
    std::string url;
    m_addressMutex.lock();
    for (const Address& address : m_addresses) {
        if (address.item == item) {
            url = address.url;
            method = address.requestType;
            break;
        }
    }
    m_addressMutex.unlock();
    return url;
}

void* HttpClient::Run(void* self) {
    auto* client = static_cast<HttpClient*>(self);
    // The stop flag is looked at between requests, so a transfer under way finishes first and
    // whatever is still queued is left there.
    while (!client->m_worker.isStop()) {
        client->m_requestMutex.lock();
        if (client->m_requests.empty()) {
            client->m_requestMutex.unlock();
            // The queue is polled, so a request that arrives during the sleep waits for it to end.
            CThread::Sleep(200);
            continue;
        }
        ReqData* request = client->m_requests.front();
        client->m_requests.pop_front();
        client->m_requestMutex.unlock();
        // Runs with the queue unlocked; otherwise sendLogin would block the main thread for the
        // length of a transfer.
        client->process(request);
    }
    return nullptr;
}

void HttpClient::process(ReqData* request) {
    std::string method;
    std::string url = getSocketUrl(request->item, method);
    if (url.empty()) {
        request->success = false;
        request->response = kUrlEmpty;
        // No transfer is set on this path, so update skips complete and delivers the text as it
        // stands.
        pushResponse(request);
        return;
    }
    HttpRequest transfer;
    if (method == "get") {
        transfer.method = HttpRequest::Method::Get;
        transfer.url = url + "?" + request->body;
    } else {
        transfer.method = HttpRequest::Method::Post;
        transfer.url = url;
        transfer.body = request->body;
    }
    transfer.headers.push_back("accept-encoding:gzip,deflate");
    // The login report (item 0) goes without a content type: an empty value stops libcurl from
    // adding its own form type to a POST.
    transfer.headers.push_back(request->item != 0 ? "Content-Type: application/json; charset=utf-8" : "Content-Type:");
    transfer.tag = request->tag;
    transfer.connectTimeout = kConnectTimeout;
    transfer.transferTimeout = m_transferTimeout.load();
    request->transfer = HttpTransport::perform(transfer);
    pushResponse(request);
}

// Requires a transfer to be present. Success is the transport's verdict; the status code is logged
// and put in error texts but not judged here.
void HttpClient::complete(ReqData* request) {
    const HttpResponse& response = *request->transfer;
    logLine("response code:%ld", response.status);
    char status[160];
    std::snprintf(status, sizeof status, "Http status code:%ld ,tag = %s", response.status, response.tag.c_str());
    if (response.succeeded) {
        request->success = true;
        if (response.headersContain("gzip")) {
            size_t length = 0;
            unsigned char* inflated = Util::ungzip(reinterpret_cast<const unsigned char*>(response.body.data()),
                                                   response.body.size(), &length);
            if (inflated) {
                request->response.assign(reinterpret_cast<const char*>(inflated), length);
                std::free(inflated);
            } else {
                // A reply that says gzip but does not inflate is no reply.
                logLine("response failed");
                request->success = false;
                request->response = std::string("error buffer:reply does not inflate") + status;
            }
        } else {
            request->response = response.body;
        }
    } else {
        logLine("response failed");
        logLine("error buffer:%s", response.error.c_str());
        request->success = false;
        request->response = "error buffer:" + response.error + status;
    }
    // Drops the raw reply before the callback runs, since response now holds the final text.
    request->transfer.reset();
}

void HttpClient::pushResponse(ReqData* request) {
    m_responseMutex.lock();
    m_responses.push_back(request);
    m_responseMutex.unlock();
}

void HttpClient::update(float) {
    std::list<ReqData*> ready;
    m_responseMutex.lock();
    // Taking the whole list at once keeps the lock short and lets a callback queue new requests;
    // outcomes that arrive meanwhile wait for the next update.
    ready.swap(m_responses);
    m_responseMutex.unlock();
    for (ReqData* request : ready) {
        if (request->transfer) complete(request);
        if (request->target && request->callback)
            request->callback(request->success, request->item, request->tag, request->body.c_str(), request->body.size(),
                              request->response.c_str(), request->response.size(), request->user);
        // The texts given to the callback live in the request, so a receiver that needs them later
        // must copy them.
        delete request;
    }
}
