/*
 * Runs the HTTP transport against local servers and checks what a response contains on success and
 * on failure. Most tests go through `roundTrip`, which sends a request and steps the director
 * until the completion callback has run on the main thread. One test sends from a worker thread
 * instead, and the last calls `perform` directly, which returns the response without any director
 * step. The transport and its library name are process-wide, so the library test sets the real
 * name again before it ends.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "HttpTestServer.h"
#include "tests/support/FreshProcess.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/net/HttpTransport.h"

namespace {
// Sends `request` and runs director frames on this (the main) thread until its answer arrives.
HttpResponse roundTrip(HttpRequest request) {
    // These locals are captured by reference in the completion callback, which is why the function
    // keeps stepping frames until that callback has run. A `done` set by the caller is replaced.
    HttpResponse got;
    bool delivered = false;
    std::thread::id mainThread = std::this_thread::get_id();
    request.done = [&](const HttpResponse& response) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread) << "responses arrive on the main thread";
        got = response;
        delivered = true;
    };
    HttpTransport& transport = HttpTransport::instance();
    transport.send(std::move(request));
    // Bounds the wait at 20 seconds. After a timeout the expectation below fails and a
    // default-constructed response is returned.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!delivered && std::chrono::steady_clock::now() < deadline) {
        Director::instance().mainLoopStep();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(delivered) << "no response within 20 s";
    return got;
}
}  // namespace

TEST(HttpTransport, PostCarriesHeadersBodyAndTagAndSucceedsOn200) {
    HttpTestServer server([](int socket, const ReceivedRequest&) {
        HttpTestServer::sendAll(socket, HttpTestServer::reply(200, "{\"errno\":0}", "X-Test: yes\r\n"));
    });
    HttpRequest request;
    request.url = server.url("/login");
    request.method = HttpRequest::Method::Post;
    // Written without a space after the colon, and looked for in the same form on the server:
    // custom header lines are passed on unchanged.
    request.headers = {"accept-encoding:gzip,deflate"};
    request.body = "sign=abc&data=xyz";
    request.tag = "req-1";
    HttpResponse response = roundTrip(request);

    EXPECT_TRUE(response.succeeded) << response.error;
    EXPECT_EQ(response.status, 200);
    // The tag is not sent to the server; the transport copies it from request to response so the
    // two can be matched.
    EXPECT_EQ(response.tag, "req-1");
    EXPECT_EQ(response.body, "{\"errno\":0}");
    EXPECT_TRUE(response.headersContain("X-Test: yes"));
    EXPECT_TRUE(response.error.empty());
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].head.rfind("POST /login HTTP/1.1", 0), 0u) << seen[0].head;
    EXPECT_NE(seen[0].head.find("accept-encoding:gzip,deflate"), std::string::npos);
    EXPECT_EQ(seen[0].body, "sign=abc&data=xyz");
}

TEST(HttpTransport, GetSendsNoBody) {
    HttpTestServer server([](int socket, const ReceivedRequest&) {
        HttpTestServer::sendAll(socket, HttpTestServer::reply(200, "ok"));
    });
    HttpRequest request;
    // The method is not set, so this also shows that GET is the default. The body is filled in to
    // prove that it is left out.
    request.url = server.url("/q?sign=1&data=2");
    request.body = "ignored";
    HttpResponse response = roundTrip(request);
    EXPECT_TRUE(response.succeeded) << response.error;
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].head.rfind("GET /q?sign=1&data=2 HTTP/1.1", 0), 0u) << seen[0].head;
    EXPECT_EQ(seen[0].body, "");
}

TEST(HttpTransport, GzipReplyKeepsItsHeadersAndRawBody) {
    // The first bytes of a gzip stream; the transport must hand them over untouched.
    const std::string gz("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    HttpTestServer server([&](int socket, const ReceivedRequest&) {
        HttpTestServer::sendAll(socket, HttpTestServer::reply(200, gz, "Content-Encoding: gzip\r\n"));
    });
    HttpRequest request;
    request.url = server.url();
    // Asking for gzip by a header of one's own does not switch on libcurl's decoding, so unpacking
    // is left to the caller, who can recognise the format from the response headers. The explicit
    // length of 10 above is needed because the sample contains zero bytes.
    request.headers = {"accept-encoding:gzip,deflate"};
    HttpResponse response = roundTrip(request);
    EXPECT_TRUE(response.succeeded) << response.error;
    EXPECT_TRUE(response.headersContain("gzip"));
    EXPECT_EQ(response.body, gz);
}

TEST(HttpTransport, FailuresCarryStatusAndErrorText) {
    // A status of 0 means that the row does not check the status, as no reply line arrives in
    // those cases. The timeout row pairs a one-second limit with a server that stays silent for
    // 2.5 seconds.
    struct Case {
        const char* name;
        std::function<void(int)> answer;  // null: no server at all (connection refused)
        long transferTimeout;
        long status;
    };
    // One byte over the limit, the smallest body that must be refused. It is sent once with an
    // announced length and once ended by closing the connection, where the excess shows only while
    // the data is being counted.
    const std::string big(HttpTransport::kMaxBody + 1, 'x');
    const Case cases[] = {
        {"status 500", [](int s) { HttpTestServer::sendAll(s, HttpTestServer::reply(500, "oops")); }, 60, 500},
        {"status 404", [](int s) { HttpTestServer::sendAll(s, HttpTestServer::reply(404, "")); }, 60, 404},
        {"refused", nullptr, 60, 0},
        {"timeout", [](int) { std::this_thread::sleep_for(std::chrono::milliseconds(2500)); }, 1, 0},
        {"oversized with length", [&](int s) { HttpTestServer::sendAll(s, HttpTestServer::reply(200, big)); }, 60, 200},
        {"oversized without length",
         [&](int s) { HttpTestServer::sendAll(s, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + big); }, 60, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequest request;
        request.transferTimeout = c.transferTimeout;
        // Declared outside the branch so that the server lives through the round trip. It is
        // destroyed at the end of the pass, which in the timeout row waits for the handler's
        // sleep.
        std::unique_ptr<HttpTestServer> server;
        int bound = -1;
        if (c.answer) {
            server = std::make_unique<HttpTestServer>([&](int s, const ReceivedRequest&) { c.answer(s); });
            request.url = server->url();
        } else {
            // A port that is taken but not listening refuses, and cannot go to anyone else meanwhile.
            bound = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            ASSERT_EQ(::bind(bound, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
            socklen_t len = sizeof addr;
            ::getsockname(bound, reinterpret_cast<sockaddr*>(&addr), &len);
            request.url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
        }
        HttpResponse response = roundTrip(request);
        // Closed after the request is over, so the port stays reserved while the connection is
        // being refused.
        if (bound >= 0) ::close(bound);
        EXPECT_FALSE(response.succeeded);
        EXPECT_FALSE(response.error.empty());
        if (c.status) {
            EXPECT_EQ(response.status, c.status);
        }
        // Holds for the oversized rows too: whatever part of the body is kept stays within the
        // limit.
        EXPECT_LE(response.body.size(), HttpTransport::kMaxBody);
    }
}

TEST(HttpTransport, ReplyHeadersPastTheClientsOwnCapFailTheRequest) {
    // Lines of 1 KiB each, every one far below any per-line limit of libcurl; only their sum counts.
    auto headers = [](size_t lines) {
        std::string text;
        // A line is the 1000 filler characters plus name, number, separator and line break: number
        // 0 gives 9 + 1 + 2 + 1000 + 2 = 1014 bytes.
        for (size_t i = 0; i < lines; ++i) text += "X-Filler-" + std::to_string(i) + ": " + std::string(1000, 'h') + "\r\n";
        return text;
    };
    // Dividing by more than a line's real size leaves room for the status line and the other
    // headers; dividing by less, plus two lines, is sure to exceed the limit. With a limit of
    // 110000 bytes, for example, these would be 100 lines of about 101500 bytes together, and 112
    // lines of more than 113000.
    const size_t fits = HttpTransport::kMaxHeaderBytes / 1100;
    const size_t passes = HttpTransport::kMaxHeaderBytes / 1000 + 2;
    for (size_t lines : {fits, passes}) {
        SCOPED_TRACE(lines);
        HttpTestServer server([&](int socket, const ReceivedRequest&) {
            HttpTestServer::sendAll(socket, HttpTestServer::reply(200, "ok", headers(lines)));
        });
        HttpRequest request;
        request.url = server.url();
        HttpResponse response = roundTrip(request);
        if (lines == fits) {
            EXPECT_TRUE(response.succeeded) << response.error;
            EXPECT_EQ(response.body, "ok");
        } else {
            EXPECT_FALSE(response.succeeded);
            EXPECT_NE(response.error.find("reply headers larger than"), std::string::npos) << response.error;
            // Crossing the header limit discards what had been collected, so a caller does not see
            // half a set of headers.
            EXPECT_TRUE(response.body.empty());
            EXPECT_TRUE(response.headers.empty());
        }
    }
}

TEST(HttpTransport, OnlyWebAddressesAreFetched) {
    HttpRequest request;
    // libcurl itself can read local files through this scheme, so the transport has to restrict
    // the protocols it accepts.
    request.url = "file:///etc/hostname";
    HttpResponse response = roundTrip(request);
    EXPECT_FALSE(response.succeeded);
    EXPECT_TRUE(response.body.empty());
}

TEST(HttpTransport, RequestsFromAnotherThreadAreDeliveredOnTheMainThread) {
    HttpTestServer server([](int socket, const ReceivedRequest&) {
        HttpTestServer::sendAll(socket, HttpTestServer::reply(200, "late"));
    });
    HttpTransport& transport = HttpTransport::instance();
    // Attached here, on the thread that steps the director, before the worker starts.
    transport.attachToDirector();
    std::thread::id mainThread = std::this_thread::get_id();
    std::string body;
    std::thread::id deliveredOn;
    std::thread worker([&] {
        HttpRequest request;
        request.url = server.url();
        request.done = [&](const HttpResponse& response) {
            body = response.body;
            deliveredOn = std::this_thread::get_id();
        };
        transport.send(std::move(request));
    });
    // The join proves that `send` does not wait for the reply: no frame has run yet, so the
    // callback cannot have been delivered.
    worker.join();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // `body` needs no lock, because the callback writes it on this same thread during a director
    // step. The reply has to be non-empty for the loop to end early.
    while (body.empty() && std::chrono::steady_clock::now() < deadline) {
        Director::instance().mainLoopStep();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(body, "late");
    EXPECT_EQ(deliveredOn, mainThread);
    // Once its callback has run, a request no longer counts as pending.
    EXPECT_EQ(transport.pending(), 0u);
}

TEST(HttpTransport, TheLibraryIsOpenedByTheFirstRequestAndItsAbsenceFailsRequestsClearly) {
    testprocess::expectNotLoadedAtStart("libcurl.so.4", "not loaded before a request");
    HttpTestServer server([](int socket, const ReceivedRequest&) {
        HttpTestServer::sendAll(socket, HttpTestServer::reply(200, "ok"));
    });
    HttpRequest request;
    request.url = server.url("/ping");

    // A name that cannot be opened stands in for a machine without the library.
    HttpTransport::setLibrary("libno-such-http.so.4");
    logCaptureBegin();
    logSetQuiet(true);
    HttpResponse missing = HttpTransport::perform(request);
    // The second attempt must return the same error text while adding no second log line.
    HttpResponse again = HttpTransport::perform(request);
    logSetQuiet(false);
    std::vector<std::string> lines = logCaptureEnd();
    EXPECT_FALSE(missing.succeeded);
    EXPECT_EQ(missing.status, 0);
    EXPECT_NE(missing.error.find("no HTTP library: cannot open libno-such-http.so.4"), std::string::npos)
        << missing.error;
    EXPECT_EQ(again.error, missing.error);
    ASSERT_EQ(lines.size(), 1u) << "the missing library is reported once";
    EXPECT_NE(lines[0].find("network: cannot open libno-such-http.so.4"), std::string::npos) << lines[0];
    // Without the library the request fails before a connection is made.
    EXPECT_TRUE(server.requests().empty());

    // Setting a name also clears the remembered failure, so the next request tries to open the
    // library again. Later requests in this process depend on the real name being back.
    HttpTransport::setLibrary("libcurl.so.4");
    HttpResponse found = HttpTransport::perform(request);
    EXPECT_TRUE(found.succeeded) << found.error;
    EXPECT_EQ(found.body, "ok");
    // With `RTLD_NOLOAD` the call loads nothing and returns a handle only if the library is
    // already in the process, which shows that the request above opened it.
    EXPECT_NE(dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD), nullptr);
}
