// The HTTP client against a statistics server this test runs on 127.0.0.1.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "ClientTestServer.h"
#include "HostBridge.h"
#include "HostSettings.h"
#include "HttpClient.h"
#include "HttpTestServer.h"
#include "engine/base/Log.h"
#include "engine/base/Director.h"
#include "engine/net/HttpTransport.h"
#include "engine/platform/Clock.h"

namespace {

// Both sides need the same text: `SetUp` gives it to the client through the shared settings, and
// the server side recomputes the signature with it.
const char* const kSignText = "k3y0fth3st4t1st1cs53rv3r0";

// What the server makes of a login body: the signature must match and the data must be the
// Base64 text of a nine-element JSON array.
std::string checkLoginBody(const std::string& body) {
    // An empty result stands for a malformed form as well as a wrong signature, so the message
    // quotes the raw body to tell them apart.
    std::string text = signedLoginArray(body, kSignText);
    if (text.empty()) return "bad form or signature: " + body;
    rapidjson::Document array;
    array.Parse(text.c_str());
    // The order matters, because RapidJSON allows `Size` only on an array and the earlier
    // conditions stop the evaluation before that call.
    if (array.HasParseError() || !array.IsArray() || array.Size() != 9) return "bad array: " + text;
    return "ok";
}

// An id is exactly 32 lower-case hexadecimal digits; a shorter tag or an upper-case digit is
// rejected.
bool isRequestId(const std::string& tag) {
    return tag.size() == 32 && tag.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// A copy of what one callback delivered, kept so that the checks can run after the callback has
// returned. The item starts at -1, which no test sends, so an untouched outcome cannot pass for a
// real one.
struct Outcome {
    bool called = false;
    bool success = false;
    int item = -1;
    std::string tag, request, response;
    std::thread::id thread;
    int calls = 0;
};

class Receiver : public Ref {
public:
    Outcome outcome;
    // Request and response come as pointer and length. Copying by length keeps zero bytes and
    // leaves nothing pointing into the client's buffers once the callback returns.
    void done(bool success, int item, const std::string& tag, const char* request, size_t requestLength,
              const char* response, size_t responseLength, void*) {
        outcome.called = true;
        ++outcome.calls;
        outcome.success = success;
        outcome.item = item;
        outcome.tag = tag;
        outcome.request.assign(request, requestLength);
        outcome.response.assign(response, responseLength);
        outcome.thread = std::this_thread::get_id();
    }
};

// The quotes in the model name make the client escape it; unescaped, they would break the JSON
// array that `checkLoginBody` parses. The package id is left unset because sending fills it in.
StatisticsLogin sampleLogin() {
    StatisticsLogin login;
    login.gameId = 3;
    login.channel = "1001";
    login.deviceModel = "Model \"Q\"";
    login.deviceName = "My phone";
    login.platform = StatisticsLogin::platformName();
    return login;
}

class ClientRequest : public testing::Test {
protected:
    // The sign text is set before a request is made, so that signatures match the server's check.
    // A fatal failure on the worker check keeps the test body from running, which would otherwise
    // wait out its deadlines.
    void SetUp() override {
        logSetQuiet(true);
        HostSettings::shared().set("loginSignText", kSignText);
        client = HttpClient::Instance();
        ASSERT_TRUE(client->workerRunning());
    }
    void TearDown() override {
        // The client outlives the test, so the one-second limit set by the slow-server case would
        // carry over to later tests. A fresh `HttpRequest` supplies the default to restore.
        client->setTransferTimeout(HttpRequest().transferTimeout);
        logSetQuiet(false);
    }

    // Sends a login for `item` and runs the main thread's frames until its callback came.
    Outcome send(int item) {
        // The callback holds this local's address, so the function has to stay here, pumping
        // frames, until the answer has arrived.
        Receiver receiver;
        StatisticsLogin login = sampleLogin();
        EXPECT_TRUE(client->sendLogin(item, login, &receiver,
                                      HttpClient::ResponseCallback(&receiver, &Receiver::done)));
        pumpUntil([&] { return receiver.outcome.called; });
        // Nothing arrives twice.
        for (int i = 0; i < 3; ++i) pump();
        // The extra frames above give a duplicate delivery the chance to show up as a count of
        // two.
        EXPECT_EQ(receiver.outcome.calls, 1);
        EXPECT_EQ(receiver.outcome.thread, std::this_thread::get_id()) << "callbacks run on the main thread";
        EXPECT_EQ(receiver.outcome.item, item);
        EXPECT_TRUE(isRequestId(receiver.outcome.tag)) << receiver.outcome.tag;
        // Sending writes the new id into the caller's `login`, and the same id comes back as the
        // tag, which is how a caller matches an answer to its request.
        EXPECT_EQ(receiver.outcome.tag, login.packageId);
        return receiver.outcome;
    }

    void pump() {
        // Callbacks are delivered from inside the director's step, so nothing arrives unless
        // frames run. The short sleep leaves time for the client's worker and the server thread.
        Director::instance().mainLoopStep();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    template <class Done>
    void pumpUntil(Done done) {
        // The deadline turns a lost callback into a failed expectation instead of a hang. It uses
        // the steady clock, which changes to the system time do not move.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline) pump();
        EXPECT_TRUE(done()) << "no callback within 20 s";
    }

    void useServer(HttpTestServer& server, const char* method = "post", int item = 0) {
        // An address applies to one item number, so `item` has to match the one later passed to
        // `send`; otherwise the client finds no URL for the request.
        client->setAddresses({{item, method, server.url("/stat/login")}});
    }

    HttpClient* client = nullptr;
};

TEST_F(ClientRequest, SignedLoginReachesTheServerAndTheReplyComesBack) {
    std::string verdict;
    HttpTestServer server([&verdict](int socket, const ReceivedRequest& request) {
        // The verdict is stored before the reply goes out, so it is in place when the callback
        // ends the wait in `send`.
        verdict = checkLoginBody(request.body);
        HttpTestServer::sendAll(socket, HttpTestServer::reply(200, R"({"errno":1,"data":[4711]})"));
    });
    useServer(server);
    Outcome outcome = send(0);

    EXPECT_TRUE(outcome.success) << outcome.response;
    EXPECT_EQ(outcome.response, R"({"errno":1,"data":[4711]})");
    EXPECT_EQ(verdict, "ok");
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    // A reverse search limited to position 0 is a prefix test: it gives 0 on a match and `npos`
    // otherwise.
    EXPECT_EQ(seen[0].head.rfind("POST /stat/login HTTP/1.1", 0), 0u) << seen[0].head;
    EXPECT_NE(seen[0].head.find("accept-encoding:gzip,deflate"), std::string::npos);
    EXPECT_EQ(seen[0].head.find("application/json"), std::string::npos) << "the login is form text, not JSON";
    // The request text handed to the callback is byte for byte what went over the wire.
    EXPECT_EQ(seen[0].body, outcome.request);
}

TEST_F(ClientRequest, MethodFollowsTheConfiguredRequestType) {
    // The request type is compared with case: "get" produces a GET, while "GET" falls through to a
    // POST. The JSON content type depends on the item number, as the two "post" rows show: item 0
    // goes without it and item 1 has it.
    struct Case {
        const char* requestType;
        int item;
        bool get;
        bool contentType;
    };
    const Case cases[] = {
        {"get", 0, true, false},
        {"GET", 0, false, false},
        {"post", 0, false, false},
        {"post", 1, false, true},
    };
    for (const Case& c : cases) {
        // A new server for each row keeps the recorded list at exactly one request.
        HttpTestServer server([](int socket, const ReceivedRequest&) {
            HttpTestServer::sendAll(socket, HttpTestServer::reply(200, "{}"));
        });
        useServer(server, c.requestType, c.item);
        Outcome outcome = send(c.item);
        EXPECT_TRUE(outcome.success) << c.requestType << ": " << outcome.response;
        auto seen = server.requests();
        ASSERT_EQ(seen.size(), 1u) << c.requestType;
        std::string line = seen[0].head.substr(0, seen[0].head.find("\r\n"));
        if (c.get) {
            // For a GET the signed text moves into the query string after the question mark and
            // the body stays empty.
            EXPECT_EQ(line, "GET /stat/login?" + outcome.request + " HTTP/1.1") << c.requestType;
            EXPECT_EQ(seen[0].body, "");
        } else {
            EXPECT_EQ(line, "POST /stat/login HTTP/1.1") << c.requestType;
            EXPECT_EQ(seen[0].body, outcome.request) << c.requestType;
        }
        EXPECT_EQ(seen[0].head.find("Content-Type: application/json; charset=utf-8") != std::string::npos, c.contentType)
            << c.requestType << " item " << c.item;
        if (!c.contentType) {
            // Left alone, libcurl adds a form content type to a POST, so the client has to
            // suppress that header for item 0.
            EXPECT_EQ(seen[0].head.find("Content-Type"), std::string::npos)
                << "no type of the transport's own either: " << seen[0].head;
        }
    }
}

TEST_F(ClientRequest, RepliesAndFailuresAsTheCallbackSeesThem) {
    const std::string json = R"({"errno":1,"data":[12]})";
    struct Case {
        const char* what;
        std::string reply;
        bool success;
        std::string response;  // exact, or the start of the error text
    };
    const Case cases[] = {
        {"gzip reply inflated", HttpTestServer::reply(200, gzipped(json), "Content-Encoding: gzip\r\n"), true, json},
        {"plain reply as is", HttpTestServer::reply(200, json), true, json},
        {"status 500", HttpTestServer::reply(500, "oops"), false, "error buffer:"},
        {"gzip that does not inflate", HttpTestServer::reply(200, "not gzip", "Content-Encoding: gzip\r\n"), false,
         "error buffer:"},
    };
    for (const Case& c : cases) {
        // The handler refers to the loop's row, which is fine because the server is destroyed, and
        // its thread joined, before the next row begins.
        HttpTestServer server([&c](int socket, const ReceivedRequest&) { HttpTestServer::sendAll(socket, c.reply); });
        useServer(server);
        Outcome outcome = send(0);
        EXPECT_EQ(outcome.success, c.success) << c.what;
        if (c.success) {
            EXPECT_EQ(outcome.response, c.response) << c.what;
        } else {
            // The text after this prefix varies with the failure, so failing rows compare just the
            // start, while successful rows must match the whole body.
            EXPECT_EQ(outcome.response.rfind(c.response, 0), 0u) << c.what << ": " << outcome.response;
        }
    }
    // A failed transfer's text ends with the status and the request's tag.
    HttpTestServer server([](int socket, const ReceivedRequest&) {
        HttpTestServer::sendAll(socket, HttpTestServer::reply(500, ""));
    });
    useServer(server);
    Outcome failed = send(0);
    std::string tail = "Http status code:500 ,tag = " + failed.tag;
    // Stops the test if the text is shorter than the tail; the unsigned subtraction below would
    // wrap and `substr` would throw.
    ASSERT_GE(failed.response.size(), tail.size());
    EXPECT_EQ(failed.response.substr(failed.response.size() - tail.size()), tail);
}

TEST_F(ClientRequest, NoAddressNoServerAndASlowServerAllFail) {
    client->setAddresses({});
    // Having no address still counts as a sent request: `sendLogin` returns true and the failure
    // arrives through the callback with its tag and item.
    Outcome noAddress = send(0);
    EXPECT_FALSE(noAddress.success);
    EXPECT_EQ(noAddress.response, "url empty!");

    int closedPort;
    {
        // This server exists just to obtain a port number. Once the block ends the port has no
        // listener, so a connection to it is refused.
        HttpTestServer gone([](int, const ReceivedRequest&) {});
        // Scheme, loopback address and colon take 7 + 9 + 1 = 17 characters; `stoi` then reads the
        // port and stops at the slash.
        closedPort = std::stoi(gone.url().substr(17));
    }
    client->setAddresses({{0, "post", "http://127.0.0.1:" + std::to_string(closedPort) + "/stat/login"}});
    Outcome refused = send(0);
    EXPECT_FALSE(refused.success);
    EXPECT_EQ(refused.response.rfind("error buffer:", 0), 0u) << refused.response;

    HttpTestServer slow([](int socket, const ReceivedRequest&) {
        // The reply is valid but comes after two seconds, against a limit of one second set below.
        // When the server is destroyed it waits for this sleep to finish.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        HttpTestServer::sendAll(socket, HttpTestServer::reply(200, R"({"errno":1,"data":[1]})"));
    });
    useServer(slow);
    client->setTransferTimeout(1);
    Outcome late = send(0);
    EXPECT_FALSE(late.success) << "a reply after the timeout is no reply";
    EXPECT_EQ(late.response.rfind("error buffer:", 0), 0u) << late.response;
}

TEST_F(ClientRequest, RequestsGoOutAndComeBackInSubmissionOrder) {
    HttpTestServer server([](int socket, const ReceivedRequest&) {
        HttpTestServer::sendAll(socket, HttpTestServer::reply(200, "{}"));
    });
    useServer(server);
    std::vector<std::string> delivered;
    // Records just the tags, in order of delivery. It is a local type with a plain pointer, so the
    // vector must outlive the deliveries.
    struct Collector : Ref {
        std::vector<std::string>* delivered;
        void done(bool, int, const std::string& tag, const char*, size_t, const char*, size_t, void*) {
            delivered->push_back(tag);
        }
    } collector;
    collector.delivered = &delivered;
    std::vector<std::string> tags;
    // No frame runs between the sends, so the three requests are queued together and their order
    // is left to the client.
    for (int i = 0; i < 3; ++i) {
        StatisticsLogin login = sampleLogin();
        login.gameId = i;
        ASSERT_TRUE(client->sendLogin(0, login, &collector, HttpClient::ResponseCallback(&collector, &Collector::done)));
        tags.push_back(login.packageId);
    }
    pumpUntil([&] { return delivered.size() == 3; });
    EXPECT_EQ(delivered, tags);
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        rapidjson::Document array;
        array.Parse(signedLoginArray(seen[i].body, kSignText).c_str());
        ASSERT_TRUE(array.IsArray() && array.Size() == 9) << seen[i].body;
        // The game id is the first element of the array, so the loop counter sent with each login
        // shows its place in the sequence.
        EXPECT_EQ(array[0].GetInt(), i) << "the server saw them in submission order";
    }
}

TEST_F(ClientRequest, TwoRequestsInOneSecondGetDifferentIds) {
    // With the clock frozen and the random generator reseeded, two of the id's inputs are
    // identical for both logins.
    Clock::set(1700000000);
    StatisticsLogin first = sampleLogin(), second = sampleLogin();
    srand48(99);
    client->initItem(first);
    srand48(99);  // the same random number: only the counter tells them apart
    client->initItem(second);
    // The real clock returns before the expectations, so a failing one cannot leave later tests
    // with a frozen time.
    Clock::useSystemTime();
    EXPECT_TRUE(isRequestId(first.packageId)) << first.packageId;
    EXPECT_TRUE(isRequestId(second.packageId)) << second.packageId;
    EXPECT_NE(first.packageId, second.packageId);
    // Besides the id, `initItem` takes the device id, package name and version code from the
    // installed bridge; `sampleLogin` sets none of them.
    EXPECT_EQ(first.clientId, HostBridge::shared().getDeviceId());
    EXPECT_EQ(first.packageName, HostBridge::shared().getPackageName());
    EXPECT_EQ(first.versionCode, HostBridge::shared().getVersionCode());
}

}  // namespace
