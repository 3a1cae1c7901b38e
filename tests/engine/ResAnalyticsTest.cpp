#include <gtest/gtest.h>

#include "ResTestFiles.h"
#include "engine/base/Director.h"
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
    analytics.flush();
    Director::instance().reset();
}
