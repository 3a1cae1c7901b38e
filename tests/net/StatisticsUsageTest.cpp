/*
 * Calls the UsageStatistics functions in a fixed order and reads the resulting JSON lines from the
 * buffer of the shared Analytics instance.
 */
#include <gtest/gtest.h>

#include <string>

#include "HostSettings.h"
#include "UsageStatistics.h"
#include "engine/net/Analytics.h"

namespace {

TEST(StatisticsUsage, EachRoleBecomesItsEventWithDecimalIds) {
    // Set before startSession, whose event reports appKeySet as true.
    HostSettings::shared().set("analyticsAppKey", "00112233445566778899aabb");
    Analytics& analytics = Analytics::instance();
    // The buffer may already hold lines, so the new ones are found by their offset from this
    // count.
    size_t before = analytics.buffered().size();
    UsageStatistics::startSession("1001");
    UsageStatistics::enterBackground();
    UsageStatistics::enterForeground();
    UsageStatistics::levelStart(17);
    UsageStatistics::levelFinish(17);
    UsageStatistics::levelFail(18);
    UsageStatistics::boosterUsed(9001, 250);

    // Level and item ids are quoted text, count and price plain numbers. The closing brace in each
    // fragment rules out further fields after it.
    const char* expected[] = {
        R"("event":"start","channel":"1001","appKeySet":true})",
        R"("event":"background"})",
        R"("event":"foreground"})",
        R"("event":"levelStart","level":"17"})",
        R"("event":"levelFinish","level":"17"})",
        R"("event":"levelFail","level":"18"})",
        R"("event":"itemUse","item":"9001","count":1,"price":250})",
    };
    const auto& lines = analytics.buffered();
    // Stops here on a wrong count, since the loop would index past the end.
    ASSERT_EQ(lines.size(), before + 7);
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_NE(lines[before + i].find(expected[i]), std::string::npos) << lines[before + i];
        EXPECT_EQ(lines[before + i].find("00112233445566778899aabb"), std::string::npos) << "the key stays out";
    }
}

}  // namespace
