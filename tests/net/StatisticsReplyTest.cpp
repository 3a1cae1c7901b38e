// The start-up login report end to end: HttpHandler::sendLoginStatistics against a statistics
// server this test runs on 127.0.0.1, and what each reply does to the save data's user id.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "ClientTestServer.h"
#include "DesktopHostBridge.h"
#include "HostSettings.h"
#include "HttpClient.h"
#include "HttpHandler.h"
#include "HttpTestServer.h"
#include "WriteData.h"
#include "engine/base/Log.h"
#include "engine/base/Director.h"
#include "engine/net/HttpTransport.h"
#include "engine/platform/Clock.h"
#include "engine/resources/FileUtil.h"

namespace {

// Used on both sides: the client signs with it through the loginSignText setting and the test
// server verifies with it, so the two must stay equal.
const char* const kSignText = "s1gn1ngt3xt0fth3l0g1nt3st";

// The statistics server's view of a login: the signature checks out and the array's fields.
struct SeenLogin {
    // These defaults mean that nothing was read, so a login that never arrived or did not parse
    // fails the checks on the fields.
    bool signatureOk = false;
    int gameId = -1;
    std::string channel, deviceName;
};

SeenLogin readLogin(const std::string& body) {
    SeenLogin seen;
    std::string text = signedLoginArray(body, kSignText);
    // An empty text counts as a bad signature. It also fails to parse below, so the function
    // returns with the other fields at their defaults.
    seen.signatureOk = !text.empty();
    rapidjson::Document array;
    array.Parse(text.c_str());
    if (array.HasParseError() || !array.IsArray() || array.Size() != 9) return seen;
    seen.gameId = array[0].GetInt();
    // GetInt64 needs a JSON number, which holds because the suite sets a numeric channel. A quoted
    // channel would trip RapidJSON's type assertion here.
    seen.channel = std::to_string(array[1].GetInt64());
    seen.deviceName = array[8].GetString();
    return seen;
}

// Runs real logins through the process-wide client, settings and save data. Since that state
// carries over from test to test, each one sets x_userid to a known value before it sends.
class StatisticsReply : public testing::Test {
protected:
    static void SetUpTestSuite() {
        logSetQuiet(true);
        std::string dir = std::string(ORBFLICK_BINARY_DIR) + "/statistics-reply";
        // Removes what an earlier run left behind, so the tests do not start from an old save.
        std::filesystem::remove_all(dir);
        FileUtil::instance().setWritableDir(dir);
        FileUtil::instance().addSearchPathFront(std::string(ORBFLICK_FIXTURES) + "/net/");
        HostSettings::shared().set("loginSignText", kSignText);
        HostSettings::shared().set("channel", "1001");
        HostSettings::shared().set("deviceName", "Test \"Phone\"");
        // The desktop bridge reads its answers when made: a fresh one sees these.
        HostBridge::install(std::make_unique<DesktopHostBridge>());
    }
    static void TearDownTestSuite() { logSetQuiet(false); }

    // Sends the start-up login to a server that answers `reply` (after `delay`) and runs the
    // main thread's frames until the outcome has been delivered.
    SeenLogin login(const std::string& reply, std::chrono::milliseconds delay = {}) {
        // Declared before the server, whose handler writes to it by reference, so it is destroyed
        // after the server.
        SeenLogin seen;
        HttpTestServer server([&](int socket, const ReceivedRequest& request) {
            seen = readLogin(request.body);
            std::this_thread::sleep_for(delay);
            HttpTestServer::sendAll(socket, reply);
        });
        // The address must be in place before run() sends the login, and it is set again for each
        // new server.
        HttpClient::Instance()->setAddresses({{0, "post", server.url("/login")}});
        run();
        return seen;
    }

    // Frames until the client has completed the transfer (it logs the status code on the main
    // thread, in the frame that delivers the outcome to the handler).
    void run() {
        EXPECT_TRUE(HttpHandler::sendLoginStatistics());
        // Measured on the steady clock, so a test that freezes Clock still reaches the deadline,
        // and a login that is lost fails instead of looping forever.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        bool completed = false;
        while (!completed && std::chrono::steady_clock::now() < deadline) {
            // Captures one frame's log at a time and looks for a line that starts with "response
            // code:". Changing that log text would make every test here run into the deadline.
            logCaptureBegin();
            Director::instance().mainLoopStep();
            for (const std::string& line : logCaptureEnd())
                if (line.rfind("response code:", 0) == 0) completed = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(completed) << "the login was not answered within 20 s";
    }
};

TEST_F(StatisticsReply, AcceptedLoginStoresTheUserIdAndStampsTheGameTime) {
    WriteData::instance()->x_userid = 0;
    // Freezes the game's clock so the stamped time can be compared exactly. The system time is
    // restored before the checks.
    Clock::set(1750000000);
    SeenLogin seen = login(HttpTestServer::reply(200, R"({"errno":1,"data":[4711]})"));
    Clock::useSystemTime();
    EXPECT_TRUE(seen.signatureOk);
    EXPECT_EQ(seen.gameId, 42) << "the string table's game_id";
    EXPECT_EQ(seen.channel, "1001");
    EXPECT_EQ(seen.deviceName, "Test \"Phone\"");
    EXPECT_EQ(WriteData::instance()->x_userid, 4711);
    EXPECT_EQ(WriteData::instance()->x_gameTime, 1750000000u);
}

TEST_F(StatisticsReply, WhatEachReplyDoesToTheUserId) {
    struct Case {
        const char* what;
        std::string reply;
        int expected;  // the user id afterwards; it was 55 before
        // A nonzero delay also makes the loop below choose the short transfer timeout.
        std::chrono::milliseconds delay{0};
    };
    // An id of 55 afterwards means the reply was ignored, and 0 means it was accepted without an
    // id. The out-of-range ids would look plausible if cut to 32 bits: 4294967296 would become 0
    // and -2147483649 would become 2147483647. The nested reply starts with a usable 7, so keeping
    // 55 shows that it was refused as a whole.
    const Case cases[] = {
        {"refused login", HttpTestServer::reply(200, R"({"errno":0,"data":[4711]})"), 55},
        {"accepted without data", HttpTestServer::reply(200, R"({"errno":1})"), 0},
        {"accepted with empty data", HttpTestServer::reply(200, R"({"errno":1,"data":[]})"), 0},
        {"gzip reply", HttpTestServer::reply(200, gzipped(R"({"errno":1,"data":[808]})"), "Content-Encoding: gzip\r\n"),
         808},
        {"not JSON", HttpTestServer::reply(200, "<html>"), 55},
        {"user id as text", HttpTestServer::reply(200, R"({"errno":1,"data":["4711"]})"), 55},
        {"user id past int", HttpTestServer::reply(200, R"({"errno":1,"data":[4294967296]})"), 55},
        {"user id below int", HttpTestServer::reply(200, R"({"errno":1,"data":[-2147483649]})"), 55},
        {"user id an object", HttpTestServer::reply(200, R"({"errno":1,"data":[{"id":3}]})"), 55},
        {"reply nested 60000 deep",
         HttpTestServer::reply(200, R"({"errno":1,"data":[7,)" + std::string(60000, '[') + std::string(60000, ']') + "]}"),
         55},
        {"status 500", HttpTestServer::reply(500, R"({"errno":1,"data":[9]})"), 55},
        {"slow reply past the timeout", HttpTestServer::reply(200, R"({"errno":1,"data":[9]})"), 55,
         std::chrono::milliseconds(2000)},
    };
    for (const Case& c : cases) {
        WriteData::instance()->x_userid = 55;
        // The client is shared, so the timeout is set for every case: 1 for the delayed reply,
        // otherwise the default taken from a fresh HttpRequest.
        HttpClient::Instance()->setTransferTimeout(c.delay.count() ? 1 : HttpRequest().transferTimeout);
        login(c.reply, c.delay);
        EXPECT_EQ(WriteData::instance()->x_userid, c.expected) << c.what;
    }
    // The last case leaves the short timeout behind, which would otherwise apply to later tests.
    HttpClient::Instance()->setTransferTimeout(HttpRequest().transferTimeout);
}

TEST_F(StatisticsReply, NoServerLeavesTheUserId) {
    int port;
    {
        // Started only to obtain a port. It is gone at the end of this block, so the login meets a
        // port where this server no longer listens.
        HttpTestServer gone([](int, const ReceivedRequest&) {});
        port = std::stoi(gone.url().substr(17));
    }
    HttpClient::Instance()->setAddresses({{0, "post", "http://127.0.0.1:" + std::to_string(port) + "/login"}});
    WriteData::instance()->x_userid = 31;
    run();
    EXPECT_EQ(WriteData::instance()->x_userid, 31);
}

}  // namespace
