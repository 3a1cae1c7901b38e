// Lives and the daily free draw when the device clock jumps. A day forward frees the draw and
// fills the lives; an hour back keeps the day's draw used and, while the top bar is on stage,
// neither gives nor takes a life until the clock has caught up again.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include "../game/MetaFixture.h"
#include "StarLabelSprite.h"
#include "TopLayer.h"
#include "WriteData.h"
#include "engine/platform/Clock.h"
#include "engine/resources/FileUtil.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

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

// The top bar on stage while the clock jumps under it.
class ClockLives : public metatest::MetaTest {
protected:
    void SetUp() override {
        FileUtil::instance().setResourceRoot(ORBFLICK_SOURCE_DIR);  // the shipped game
        MetaTest::SetUp();
    }
    TopLayer* barOnStage(int lives, int anchorAgo) {
        WriteData* data = WriteData::instance();
        data->x_HP = lives;
        data->x_HP_second = unsigned(kNow - anchorAgo);
        return topBarOnStage();
    }
};

TEST_F(ClockLives, ADayForwardFillsTheLivesAndKeepsTheAnchorOnWholePeriods) {
    TopLayer* bar = barOnStage(2, 600);  // ten minutes into a period
    WriteData* data = WriteData::instance();
    const unsigned anchor = data->x_HP_second;
    Clock::advance(86400);
    frames(61);  // the next once-a-second check
    EXPECT_EQ(data->x_HP, 5);
    EXPECT_EQ(bar->getHearts()->getValue(), 5);
    // 86 400 s + the 600 s already run = 41 whole periods and 1 500 s of the next one.
    EXPECT_EQ(data->x_HP_second - anchor, 41u * 2100u);
    EXPECT_EQ(countdownOf(bar), "none");
    EXPECT_NE(metatest::readFile(WriteData::savePath()).find("\"x_HP\":5,"), std::string::npos);
}

TEST_F(ClockLives, AnHourBackChangesNothingOnStageUntilTheClockCatchesUp) {
    TopLayer* bar = barOnStage(2, 600);
    WriteData* data = WriteData::instance();
    const unsigned anchor = data->x_HP_second;
    Clock::set(kNow - 3600);
    frames(121);  // two checks with the anchor ahead of the clock's period start
    EXPECT_EQ(data->x_HP, 2);
    EXPECT_EQ(data->x_HP_second, anchor);
    // 3 000 s before the anchor: the countdown reads the whole wait, 2100 + 3000 s.
    EXPECT_EQ(countdownOf(bar), "85:00");
    // Back at the time the period really ends, exactly one life comes.
    Clock::set(kNow - 600 + 2100);
    frames(61);
    EXPECT_EQ(data->x_HP, 3);
    EXPECT_EQ(data->x_HP_second, anchor + 2100u);
}

}  // namespace

