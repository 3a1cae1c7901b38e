#pragma once
// The client for the game's own server: it stamps each request with the device's identity and a
// unique request id, signs the login body, has a worker thread perform the requests one at a
// time through the engine's HTTP transport, and completes and delivers every outcome on the main
// thread, in its per-frame update (inflating gzip replies there).
//
// Threads: callers and update run on the main thread; the worker only takes from the request
// queue, performs the transfer, puts the outcome on the response queue and reads the address
// list. Each queue has its own mutex and no code holds both; callbacks run outside every lock.
#include <atomic>
#include <cstddef>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "CThread.h"
#include "CThreadMutex.h"
#include "StatisticsLogin.h"
#include "engine/base/Callback.h"
#include "engine/net/HttpTransport.h"
#include "engine/scene/Node.h"


class HttpClient : public Node {
public:
    // Completion: success, item, tag (the request's packageId), request body and its length,
    // response (the reply text, or the error text) and its length, the caller's value.
    using ResponseCallback = Callback<bool, int, const std::string&, const char*, size_t, const char*, size_t, void*>;

    // One request in flight; the client owns it from submission until its callback returned.
    struct ReqData {
        int item = 0;
        std::string body;
        std::string tag;
        Ref* target = nullptr;     // callback receiver, not owned
        ResponseCallback callback;
        void* user = nullptr;
        bool success = false;
        std::string response;
        // The transfer's outcome from the worker, until update completes the request.
        std::optional<HttpResponse> transfer;
    };

    // Where one request item goes: a "StatisticsUrl" entry of the configuration.
    struct Address {
        int item = 0;
        std::string requestType;  // "get" sends a GET with the body as query; anything else a POST
        std::string url;
    };

    static constexpr const char* kUrlEmpty = "url empty!";
    static constexpr long kConnectTimeout = 10;  // seconds

    // The client, made on first call: initialises the transport library and starts the worker.
    static HttpClient* Instance();

    // Stamps `login` (initItem), signs it and queues it for `item`; the callback runs on
    // `target` in a later update. False, and nothing queued, when the body is empty.
    bool sendLogin(int item, StatisticsLogin& login, Ref* target, ResponseCallback callback, void* user = nullptr);

    // Fills the four request header fields: the host's device id, package name and version
    // code, and a fresh packageId (MD5 of device id, time, a random number and the counter).
    void initItem(StatisticsLogin& login);

    // "sign=<md5 of signText + D>&data=<D>", D the Base64 text of the login array; a trailing
    // "==" is sent as "%3D%3D". Empty when the array cannot be made.
    static std::string makeLoginRequest(const StatisticsLogin& login, const std::string& signText);

    // The address list the worker looks items up in (the configuration's StatisticsUrl list;
    // the login report sets it from the session when none was set).
    void setAddresses(std::vector<Address> addresses);
    bool hasAddresses();
    // Address and method for `item`: empty and `method` untouched when no entry has it.
    std::string getSocketUrl(int item, std::string& method);

    // Seconds for the whole transfer after connecting (0: no limit); the transport's default
    // unless set. The connection itself always has kConnectTimeout.
    void setTransferTimeout(long seconds) { m_transferTimeout = seconds; }

    // Completes every finished request (status log, gzip inflated, error text) and delivers it,
    // in arrival order, then frees it. Main thread.
    void update(float dt) override;

    bool workerRunning() const { return m_worker.isStarted(); }

private:
    HttpClient();
    ~HttpClient() override;
    bool init();
    void scheduleDelivery();

    static void* Run(void* self);
    void process(ReqData* request);
    static void complete(ReqData* request);
    void pushResponse(ReqData* request);

    unsigned m_counter;
    CThread m_worker;
    std::list<ReqData*> m_requests;
    CThreadMutex m_requestMutex;
    std::list<ReqData*> m_responses;
    CThreadMutex m_responseMutex;
    std::vector<Address> m_addresses;
    bool m_addressesSet = false;
    CThreadMutex m_addressMutex;
    std::atomic<long> m_transferTimeout;
};
