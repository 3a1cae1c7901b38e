// The daily free draw when the device clock jumps: forward a day frees it, back an hour (or
// further) keeps the day's draw used.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include "WriteData.h"
#include "engine/platform/Clock.h"

namespace {

class ClockFault : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);  // calendar days in a known zone
        ::tzset();
    }
    void TearDown() override { Clock::useSystemTime(); }

    static constexpr long long kNoon = 1766491200;  // 2025-12-23 12:00:00 UTC
};

TEST_F(ClockFault, TheDailyDrawFollowsTheCalendarDayAndIgnoresAClockSetBack) {
    const struct {
        const char* jump;
        long long seconds;
        bool used;
    } cases[] = {
        {"an hour later", 3600, true},
        {"an hour back", -3600, true},
        {"a day back", -86400, true},
        {"the last second of the day", 43199, true},
        {"midnight", 43200, false},
        {"a day later", 86400, false},
    };
    for (const auto& c : cases) {
        WriteData save;
        Clock::set(kNoon);
        EXPECT_FALSE(save.isTodayLotteryDraw()) << "nothing drawn yet";
        save.setTodayLotteryDraw(false);
        EXPECT_TRUE(save.isTodayLotteryDraw());
        Clock::set(kNoon + c.seconds);
        EXPECT_EQ(save.isTodayLotteryDraw(), c.used) << c.jump;
    }
}

TEST_F(ClockFault, ADrawAfterAForwardJumpStaysUsedWhenTheClockComesBack) {
    WriteData save;
    Clock::set(kNoon);
    save.setTodayLotteryDraw(false);
    Clock::set(kNoon + 86400);  // the clock runs a day ahead: the next day's draw is taken
    ASSERT_FALSE(save.isTodayLotteryDraw());
    save.setTodayLotteryDraw(false);
    Clock::set(kNoon + 86400 - 3600);  // corrected back by an hour, still the day after
    EXPECT_TRUE(save.isTodayLotteryDraw());
    Clock::set(kNoon + 3600);  // corrected fully: the stored draw lies ahead, so it stays used
    EXPECT_TRUE(save.isTodayLotteryDraw());
}

}  // namespace
