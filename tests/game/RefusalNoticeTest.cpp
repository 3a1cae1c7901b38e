// A tap refused for want of a life, gold or the day's free spin says why, from the string table.
#include "MetaFixture.h"

#include "ChapterScene.h"
#include "ChapterStrengthLayer.h"
#include "GameScene.h"
#include "LotteryMainLayer.h"
#include "LotteryScene.h"
#include "Notice.h"
#include "engine/ui/CheckBox.h"

using metatest::MetaTest;

namespace {
// gridOnStage() plays up to level 9, so level 8 counts as already won and can be selected.
constexpr int kLevel = 8;    // offers the score booster (item 1) for 300 gold
constexpr int kScoreBooster = 1;

class RefusalTest : public MetaTest {
protected:
    // No life left, the last one spent 66 s ago: the next comes in 33:54.
    static void noLivesFor66Seconds() {
        // The clock stands at kNow, so the stamp makes 66 s of the wait already gone. The notice
        // wanted is 33:54, which with 1:06 added is a full wait of 35:00.
        WriteData* data = WriteData::instance();
        data->x_HP = 0;
        data->x_HP_second = static_cast<unsigned>(kNow - 66);
    }
    // Levels 1 to 8 are won with three stars and chapter 1 is open. The level is selected before
    // the scene is created, and one frame runs so the grid is on stage when the test calls into
    // it.
    ChapterScene* gridOnStage(int level) {
        progressTo(9, 3, 1);
        Session::sharedSession()->setSelectedSmallLevel(level);
        ChapterScene* scene = ChapterScene::create();
        Director::instance().runWithScene(scene);
        frames(1);
        return scene;
    }
};
}  // namespace

TEST_F(RefusalTest, NoLifeLeftSaysWhenTheNextComes) {
    const std::string want = "No lives left: the next one in 33:54";
    {
        SCOPED_TRACE("a level card of the grid");
        ChapterScene* grid = gridOnStage(3);
        noLivesFor66Seconds();
        grid->startGameConfirm();
        EXPECT_EQ(Notice::shown(), want);
        // The lifetime is in seconds, turned into frames at 60 a second. Two extra frames keep
        // rounding from leaving the notice up.
        frames(int(Notice::kLifetime * 60) + 2);
        EXPECT_EQ(Notice::shown(), "") << "the notice goes by itself";
        EXPECT_EQ(running<GameScene>(), nullptr);
    }
    // Each route starts from a fresh save and no scene. The lives are therefore taken away again
    // in every block, after progressTo() has set up the save.
    restart();
    {
        SCOPED_TRACE("the booster dialog's start");
        ChapterScene* grid = gridOnStage(kLevel);
        grid->showStrendthWindow();
        frames(30);
        ChapterStrengthLayer* dialog = grid->getStrengthLayer();
        ASSERT_NE(dialog, nullptr);
        noLivesFor66Seconds();
        // The handler is called directly with the button and the touch phase, so no touch has to
        // be simulated.
        dialog->startCallBack(dialog->getStartButton(), WidgetTouch::Began);
        EXPECT_EQ(Notice::shown(), want);
        EXPECT_FALSE(dialog->isStarting());
    }
    restart();
    {
        SCOPED_TRACE("a replay from a level (the route every restart takes)");
        progressTo(9, 3, 1);
        noLivesFor66Seconds();
        Session::sharedSession()->setSelectedSmallLevel(3);
        ChapterSceneManager::startGame();
        // This refusal need not come within the call itself, so frames run until a notice shows,
        // at most 120 of them. The wait fails if none appears.
        ASSERT_TRUE(runUntil([] { return !Notice::shown().empty(); }, 120));
        EXPECT_EQ(Notice::shown(), want);
        EXPECT_EQ(running<GameScene>(), nullptr);
    }
}

TEST_F(RefusalTest, ABoosterDearerThanTheGoldHeldSaysSo) {
    ChapterScene* grid = gridOnStage(kLevel);
    // 250 is 50 short of the price of 300. The purchase must be refused as a whole, with the gold
    // still at 250 afterwards.
    WriteData::instance()->x_gold = 250;
    grid->showStrendthWindow();
    frames(30);
    ChapterStrengthLayer* dialog = grid->getStrengthLayer();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->buyPropProcess(kScoreBooster));
    EXPECT_EQ(Notice::shown(), "Not enough gold");
    EXPECT_EQ(WriteData::instance()->x_gold, 250);
}

// The fixture's clock is 10:00 in the day (UTC): the next free spin comes at midnight.
TEST_F(RefusalTest, ASecondSpinOfTheDaySaysWhenTheNextIsFree) {
    // Marks the spin as taken at the fixture's 10:00. Midnight is 14 hours away, so this notice
    // counts hours and minutes, while the one for lives counts minutes and seconds.
    WriteData::instance()->setTodayLotteryDraw(true);
    LotteryScene* scene = LotteryScene::create();
    Director::instance().runWithScene(scene);
    frames(1);
    LotteryMainLayer* wheel = scene->getMainLayer();
    ASSERT_NE(wheel, nullptr);
    wheel->lotteryDrawBeginCallBack(nullptr);
    EXPECT_FALSE(wheel->isSpinning());
    EXPECT_EQ(Notice::shown(), "Today's free spin is taken: the next one in 14:00");
}
