#pragma once
// HTTP requests performed on the transport's own thread with libcurl; each response is handed
// back on the main thread, in the director's frame, to the request's completion function.
// libcurl is opened on the first request, so a run that sends nothing does not load it; when it
// is missing, requests fail with an error saying so (and one log line).
//
// Only http:// and https:// addresses are followed. A reply body larger than kMaxBody fails
// the request (so a hostile server cannot exhaust memory), and so do reply headers past
// kMaxHeaderBytes in all, whatever the installed libcurl allows. Redirects are not followed.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct HttpResponse {
    std::string tag;                   // the request's tag
    long status = 0;                   // HTTP status; 0 when no answer came
    std::vector<std::string> headers;  // reply header lines without the line end ("Content-Encoding: gzip")
    std::string body;                  // reply body as received (not inflated)
    std::string error;                 // why it failed; empty on success
    bool succeeded = false;            // true only for a completed transfer with status 200
    // True when any header line contains `text` (case-sensitive).
    bool headersContain(const std::string& text) const;
};

struct HttpRequest {
    enum class Method { Get, Post };
    std::string url;
    Method method = Method::Get;
    std::vector<std::string> headers;  // "Name: value" lines sent as they are
    std::string body;                  // POST body (GET sends none)
    std::string tag;                   // handed back in the response
    long connectTimeout = 10;          // seconds to establish the connection
    long transferTimeout = 60;         // seconds for the whole transfer; 0 = no limit
    std::function<void(const HttpResponse&)> done;  // runs on the main thread
};

class HttpTransport {
public:
    static constexpr size_t kMaxBody = 1 << 20;  // bytes
    static constexpr size_t kMaxHeaderBytes = 64 << 10;  // all header lines of a transfer

    // The process-wide transport; its worker starts on first use and it delivers through the
    // director's per-frame hooks.
    static HttpTransport& instance();

    // Queues `request`; its `done` runs in a later frame on the main thread. Safe from any
    // thread. Called on the main thread (the one that first used the transport) it also makes
    // sure the delivery is among the director's frame hooks.
    void send(HttpRequest request);
    // Puts the delivery among the director's frame hooks (again after a director reset, which
    // drops every hook). Main thread only.
    void attachToDirector();
    // Runs the completion function of every finished request, in completion order. The
    // director calls this once per frame; tests may call it directly.
    void deliverCompleted();
    // Requests queued or in flight whose responses have not been delivered yet.
    size_t pending() const;

    // Performs one request on the calling thread (what the worker does for each request).
    static HttpResponse perform(const HttpRequest& request);
    // Opens the HTTP library and runs its global set-up, once; false (and a log line) when it is
    // missing or fails. Safe from any thread; perform() calls it.
    static bool libraryReady();
    // The file of the HTTP library opened from now on (tests name a missing one).
    static void setLibrary(const std::string& file);

    ~HttpTransport();

private:
    HttpTransport();
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<HttpRequest> queue_;
    std::vector<std::pair<HttpRequest, HttpResponse>> done_;
    size_t inFlight_ = 0;
    int frameHook_ = 0;  // main thread only
    std::thread::id mainThread_;
    bool stopping_ = false;
    std::thread worker_;
};
