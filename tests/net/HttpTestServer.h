/*
 * Accepts connections on a loopback port chosen by the system and serves them one at a time on a
 * background thread. A request is read in full, recorded, and passed to the handler, after which
 * the connection is closed. The handler runs on the server's thread, while `requests` may be
 * called from the test's thread, so the record is guarded by a mutex. The destructor wakes and
 * joins the thread, so whatever a handler refers to must outlive the server.
 */
#pragma once
// A tiny HTTP server on 127.0.0.1 for the transport tests: each accepted connection reads one
// request and answers with whatever the test's handler returns.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct ReceivedRequest {
    // Ends before the blank line, without the final line break.
    std::string head;  // request line and headers
    std::string body;
};

class HttpTestServer {
public:
    // `handler` gets the request and writes the raw reply to the socket itself.
    using Handler = std::function<void(int socket, const ReceivedRequest&)>;

    // Port 0 lets the system pick a free port, which `getsockname` then reports. The thread starts
    // last, when socket and port are set, and because the socket is already listening, a client
    // may connect before the first `accept`.
    explicit HttpTestServer(Handler handler) : handler_(std::move(handler)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 8);
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve(); });
    }

    ~HttpTestServer() {
        // Set before the socket is shut down, so that the loop sees it when the blocked `accept`
        // wakes. The join also waits for a handler that is still running.
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }

    std::string url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    std::vector<ReceivedRequest> requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        // Returns a copy made under the lock, so the caller can look through it while the server
        // keeps recording.
        return requests_;
    }

    static void sendAll(int socket, const std::string& data) {
        size_t sent = 0;
        while (sent < data.size()) {
            // One call may take just part of the data, hence the loop. The flag turns a vanished
            // client into an error return instead of a SIGPIPE that would end the process.
            ssize_t n = ::send(socket, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += size_t(n);
        }
    }

    // A complete reply with a Content-Length.
    static std::string reply(int status, const std::string& body, const std::string& extraHeaders = "") {
        // Extra header lines must bring their own line break, since the blank line follows
        // directly. For the body "{}" the length sent is 2.
        return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
    }

private:
    void serve() {
        while (!stopping_) {
            int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) return;
            ReceivedRequest request = readRequest(client);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Recorded before the handler answers, so a client that has its reply will find
                // its request in the list.
                requests_.push_back(request);
            }
            handler_(client, request);
            ::shutdown(client, SHUT_WR);
            ::close(client);
        }
    }

    static ReceivedRequest readRequest(int client) {
        std::string data;
        char buffer[4096];
        size_t headEnd = std::string::npos;
        while (headEnd == std::string::npos) {
            ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) return {data, ""};
            data.append(buffer, size_t(n));
            // The whole text is searched again after each read, because the blank line can be
            // split between two reads.
            headEnd = data.find("\r\n\r\n");
        }
        // Skips the four bytes of the blank line; whatever arrived behind it is the beginning of
        // the body.
        ReceivedRequest request{data.substr(0, headEnd), data.substr(headEnd + 4)};
        size_t length = 0;
        size_t at = request.head.find("Content-Length: ");
        // The header name, colon and space are 16 characters. Without this header the length stays
        // 0 and no further read is made.
        if (at != std::string::npos) length = std::stoul(request.head.substr(at + 16));
        while (request.body.size() < length) {
            ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            // A client that closes early leaves a body shorter than announced, which is still
            // recorded.
            if (n <= 0) break;
            request.body.append(buffer, size_t(n));
        }
        return request;
    }

    Handler handler_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<ReceivedRequest> requests_;
    std::thread thread_;
};
