// The top bar credits whole refill periods of 2100 s when it is made and once a second while it
// is on stage, shows the countdown to the next life, and follows gold and lives changes.
#include "MetaFixture.h"

#include "NumberLabelSprite.h"
#include "StarLabelSprite.h"
#include "TopLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

using metatest::MetaTest;

namespace {
class LivesTest : public MetaTest {};
}  // namespace

TEST_F(LivesTest, CreditsWholePeriodsSinceTheAnchorWhenMade) {
    struct Case {
        const char* what;
        int lives;
        int anchorAgo;   // seconds the anchor lies in the past (negative: in the future)
        int livesAfter;
        int anchorMovedBy;
        const char* countdown;
    } cases[] = {
        {"80 minutes: two periods and ten minutes", 2, 4800, 4, 4200, "25:00"},
        {"full lives: the anchor still moves on", 5, 4800, 5, 4200, "none"},
        {"capped at five", 3, 5 * 2100, 5, 5 * 2100, "none"},
        {"clock set back less than a period", 3, -600, 3, 0, "45:00"},
        {"set back two periods: lives may not go below 0", 1, -4300, 1, -4200, "36:40"},
        {"set back one period takes a life", 3, -2200, 2, -2100, "36:40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        WriteData* data = WriteData::instance();
        data->x_HP = c.lives;
        const unsigned anchor = unsigned(kNow - c.anchorAgo);
        data->x_HP_second = anchor;
        TopLayer* bar = topBarOnStage();
        EXPECT_EQ(data->x_HP, c.livesAfter);
        EXPECT_EQ(int(data->x_HP_second - anchor), c.anchorMovedBy);
        EXPECT_EQ(bar->getHearts()->getValue(), c.livesAfter);
        frames(60);
        EXPECT_EQ(countdownOf(bar), c.countdown);
        // A credit that changed the lives is saved at once.
        if (c.livesAfter != c.lives) {
            const std::string saved = metatest::readFile(WriteData::savePath());
            EXPECT_NE(saved.find("\"x_HP\":" + std::to_string(c.livesAfter) + ","), std::string::npos) << saved;
        }
    }
}

TEST_F(LivesTest, TicksOnStageAndCountsDown) {
    WriteData* data = freshInstall();
    data->x_HP = 3;
    data->x_HP_second = unsigned(kNow - 2000);
    TopLayer* bar = topBarOnStage();
    frames(60);
    EXPECT_EQ(countdownOf(bar), "01:40");
    Clock::advance(99);
    frames(60);
    EXPECT_EQ(countdownOf(bar), "00:01");
    EXPECT_EQ(data->x_HP, 3);
    Clock::advance(1);   // the period is over: a life, and the next period starts
    frames(60);
    EXPECT_EQ(data->x_HP, 4);
    EXPECT_EQ(data->x_HP_second, unsigned(kNow + 100));
    EXPECT_EQ(countdownOf(bar), "35:00");
    EXPECT_EQ(bar->getHearts()->getValue(), 4);   // through the lives event
    Clock::advance(2 * 2100 + 30);   // off for a while: both periods at once, capped at five
    frames(60);
    EXPECT_EQ(data->x_HP, 5);
    EXPECT_EQ(countdownOf(bar), "none");
}

TEST_F(LivesTest, GoldChangesFromAnywhereReachEveryBar) {
    WriteData* data = freshInstall();
    TopLayer* first = topBarOnStage();
    TopLayer* second = TopLayer::create();
    Director::instance().runningScene()->addChild(second);
    data->increaseGlod(250, false);
    EXPECT_EQ(first->getGoldLabel()->getValue(), data->x_gold);
    EXPECT_EQ(second->getGoldLabel()->getValue(), data->x_gold);
    data->deductGlod(300, false);
    EXPECT_EQ(first->getGoldLabel()->getValue(), 50);
}

TEST(TopLayerCountdown, FormatsMinutesAndSeconds) {
    EXPECT_EQ(TopLayer::countdownText(2100), "35:00");
    EXPECT_EQ(TopLayer::countdownText(61), "01:01");
    EXPECT_EQ(TopLayer::countdownText(2700), "45:00");
}
