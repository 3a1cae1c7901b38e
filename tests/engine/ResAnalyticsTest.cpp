/*
 * Checks that analytics events wait in memory and reach a log file as JSON lines once something
 * flushes them. The tests point the shared FileUtil at a scratch directory, queue events on the
 * shared Analytics object and read the file back. Both objects outlive a single test, so the queue
 * has to be drained before the next test counts its lines.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ResTestFiles.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/net/Analytics.h"

TEST(ResAnalytics, EachCallIsOneJsonLineInTheWritableDirectory) {
    std::string dir = scratchDir("analytics");
    ASSERT_TRUE(FileUtil::instance().setWritableDir(dir));
    Analytics& analytics = Analytics::instance();
    analytics.start("secret-app-key", "desk\"top");
    analytics.levelStart("1-2");
    analytics.itemUse("bomb", 2, 1.5);
    EXPECT_EQ(FileUtil::instance().readText(dir + "analytics.log"), "") << "nothing written before a flush";
    ASSERT_TRUE(analytics.flush());
    analytics.background();
    analytics.foreground();
    analytics.levelFinish("1-2");
    analytics.levelFail("1-3");
    analytics.end();
    // No flush is called for the later events, so the queue can only be empty here if the
    // lifecycle calls write it out themselves.
    EXPECT_TRUE(analytics.buffered().empty());

    std::string log = FileUtil::instance().readText(dir + "analytics.log");
    std::vector<std::string> lines;
    for (size_t at = 0, nl; (nl = log.find('\n', at)) != std::string::npos; at = nl + 1) {
        lines.push_back(log.substr(at, nl - at));
    }
    ASSERT_EQ(lines.size(), 8u) << log;
    const char* expected[] = {
        R"("event":"start","channel":"desk\"top","appKeySet":true})",
        R"("event":"levelStart","level":"1-2"})",
        R"("event":"itemUse","item":"bomb","count":2,"price":1.5})",
        R"("event":"background"})",
        R"("event":"foreground"})",
        R"("event":"levelFinish","level":"1-2"})",
        R"("event":"levelFail","level":"1-3"})",
        R"("event":"end"})",
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        // The time differs from run to run, so the start of the line and the part after the time
        // are matched apart. Searching backwards from position 0 can only match at the very start.
        EXPECT_EQ(lines[i].rfind("{\"time\":", 0), 0u) << lines[i];
        EXPECT_NE(lines[i].find(expected[i]), std::string::npos) << lines[i];
    }
    EXPECT_EQ(log.find("secret-app-key"), std::string::npos) << "the application key is never written";
}

TEST(ResAnalytics, TheFrameDriverFlushesTheLog) {
    std::string dir = scratchDir("analytics-driver");
    ASSERT_TRUE(FileUtil::instance().setWritableDir(dir));
    Director::instance().reset();
    Analytics& analytics = Analytics::instance();
    analytics.attachDriver();
    EXPECT_TRUE(analytics.isDriverAttached());
    analytics.levelStart("2-1");
    Director::instance().mainLoopStep();
    EXPECT_NE(FileUtil::instance().readText(dir + "analytics.log").find("\"level\":\"2-1\""), std::string::npos);
    analytics.detachDriver();
    EXPECT_FALSE(analytics.isDriverAttached());
    analytics.levelFail("2-1");
    Director::instance().mainLoopStep();
    EXPECT_EQ(FileUtil::instance().readText(dir + "analytics.log").find("levelFail"), std::string::npos);
    // The levelFail line is still queued. Writing it now keeps it out of the buffer in which the
    // next test expects a single line.
    analytics.flush();
    Director::instance().reset();
}

namespace {
// Seconds on a clock moved by hand, so the minute passes without waiting.
double g_limiterNow = 1000;
double limiterClock() { return g_limiterNow; }
}  // namespace

// A log that cannot be written (here a folder stands where the file goes) is flushed every
// frame; the failure is said once, then at most once a minute, and the lines wait.
TEST(ResAnalytics, AWriteFailureIsLoggedOnceAMinuteNotEveryFrame) {
    std::string dir = scratchDir("analytics-unwritable");
    ASSERT_TRUE(FileUtil::instance().setWritableDir(dir));
    std::filesystem::create_directories(dir + "analytics.log");
    logSetLimiterClock(limiterClock);
    Analytics& analytics = Analytics::instance();
    analytics.levelStart("3-1");
    logCaptureBegin();
    for (int frame = 0; frame < 600; ++frame) {
        EXPECT_FALSE(analytics.flush());
        g_limiterNow += 1.0 / 60;
    }
    std::vector<std::string> lines = logCaptureEnd();
    ASSERT_EQ(lines.size(), 1u) << "ten seconds of frames";
    EXPECT_NE(lines[0].find("cannot write " + dir + "analytics.log"), std::string::npos) << lines[0];
    EXPECT_EQ(analytics.buffered().size(), 1u) << "the line waits for the next try";

    // The 600 frames moved the clock from 1000 to 1010 and this makes it 1070, 70 seconds after
    // the one message, so the next failure is said again. One of the 600 failures was logged,
    // which leaves 599 held back.
    g_limiterNow += 60;
    logCaptureBegin();
    EXPECT_FALSE(analytics.flush());
    EXPECT_FALSE(analytics.flush());
    lines = logCaptureEnd();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("(599 more like it held back)"), std::string::npos) << lines[0];

    std::filesystem::remove(dir + "analytics.log");
    EXPECT_TRUE(analytics.flush()) << "written once the way is clear";
    EXPECT_NE(FileUtil::instance().readText(dir + "analytics.log").find("3-1"), std::string::npos);
    logSetLimiterClock(nullptr);
}
