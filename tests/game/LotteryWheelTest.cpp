// The lottery: the weighted draw over the sectors in id order, the pointer stopping inside the
// drawn sector, the prize credited and the day's draw recorded, the once-a-day rule.
#include "MetaFixture.h"

#include "ExitDialog.h"
#include "GameScene.h"
#include "HomeScene.h"
#include "LeftHandBar.h"
#include "LotteryMainLayer.h"
#include "LotteryScene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"

using metatest::MetaTest;

namespace {
// Builds a prize whose icon name is its kind in digits and whose x follows its id, so prizes 1, 2
// and 3 stand at x 120, 140 and 160.
LotteryData prizeOf(int id, int bubbleType, std::vector<LotteryRate> rates) {
    LotteryData prize;
    prize.id = id;
    prize.bubbleType = bubbleType;
    prize.icon = std::to_string(bubbleType);
    prize.x = 100 + 20 * id;
    prize.y = 100;
    prize.rates = std::move(rates);
    return prize;
}

// Lets a test replace the prize table and puts the configured one back afterwards, because the
// table lives in the shared Session and would otherwise carry over into later tests. The usual
// course is threeSectors(), then wheelOnStage(), then spinToTheEnd(), with the table set before
// the wheel is made.
class LotteryTest : public MetaTest {
protected:
    void SetUp() override {
        MetaTest::SetUp();
        saved = prizes();
    }
    void TearDown() override {
        prizes() = saved;
        MetaTest::TearDown();
    }
    // Hands out a reference into the live configuration, so assigning to the result replaces the
    // table the wheel draws from.
    static std::vector<LotteryData>& prizes() {
        return Session::sharedSession()->getGameConfig().prizes.defaultPrizes;
    }
    LotteryMainLayer* wheelOnStage() {
        LotteryScene* scene = LotteryScene::create();
        Director::instance().runWithScene(scene);
        frames(1);
        return scene->getMainLayer();
    }
    // Three sectors of 90, 90 and 180 degrees; the weights say which is drawn.
    static void threeSectors(int w1, int w2, int w3, int kind2 = 31, int num2 = 2) {
        // A rate holds the sector id, its weight, the amount won and its width in degrees; the
        // three widths add up to 360. With the default arguments sector 2 gives two of prop 31.
        prizes() = {prizeOf(1, 34, {{1, w1, 100, 90}}), prizeOf(2, kind2, {{2, w2, num2, 90}}),
                    prizeOf(3, 30, {{3, w3, 1, 180}})};
    }
    // Presses the draw button and runs the spin to where the pointer stops.
    static bool spinToTheEnd(LotteryMainLayer* wheel) {
        wheel->lotteryDrawBeginCallBack(nullptr);
        // The press did not start a spin, as when today's draw is used up.
        if (!wheel->isSpinning()) return false;
        // The overlay shows once the pointer has stopped, while isSpinning() stays true until the
        // prize is credited, so a caller that wants the credit must wait again.
        return runUntil([wheel] { return wheel->getPrizeOverlay() != nullptr || !wheel->isSpinning(); }, 600);
    }

    std::vector<LotteryData> saved;
};
}  // namespace

TEST_F(LotteryTest, TheSecondOfSectors90_90_180StopsBetween1170And1260Degrees) {
    // All the weight is on sector 2, so it is drawn whatever the seed. It covers 90 to 180
    // degrees, after the 90 of sector 1, and three full turns add 3 * 360 = 1080, which gives 1170
    // to 1260.
    threeSectors(0, 1000, 0);
    for (long seed : {1L, 7L, 4242L, 99999L}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        restart();
        LotteryMainLayer* wheel = wheelOnStage();
        // Seeded just before the spin, so random numbers used while the scene was built do not
        // shift the sequence.
        srand48(seed);
        ASSERT_TRUE(spinToTheEnd(wheel));
        ASSERT_TRUE(wheel->hasPrize());
        EXPECT_EQ(wheel->getPrize().id, 2);
        EXPECT_GE(wheel->getTargetRotation(), 1170.0f);
        EXPECT_LT(wheel->getTargetRotation(), 1260.0f);
        EXPECT_FLOAT_EQ(wheel->getPointer()->rotation(), wheel->getTargetRotation());
        EXPECT_GT(wheel->getTickCount(), 100);   // it slowed down on the way
        EXPECT_EQ(WriteData::instance()->x_LastLotteryTime, 0);   // nothing recorded before the credit
    }
}

TEST_F(LotteryTest, SectorsAreDrawnByWeightInIdOrder) {
    threeSectors(250, 250, 500);
    LotteryMainLayer* wheel = wheelOnStage();
    // The weights make running totals of 250, 500 and 1000, and a number belongs to the first
    // sector whose total exceeds it: 249 is the last of sector 1 and 250 the first of sector 2.
    // The start is the sum of the widths before that sector.
    struct Case {
        int number, sector;
        float start;
    } cases[] = {{0, 1, 0}, {249, 1, 0}, {250, 2, 90}, {499, 2, 90}, {500, 3, 180}, {999, 3, 180}};
    for (const Case& c : cases) {
        LotteryRate sector;
        // An impossible angle, so a start left unset is noticed.
        float start = -1;
        ASSERT_TRUE(wheel->findSector(c.number, sector, start)) << c.number;
        EXPECT_EQ(sector.id, c.sector) << c.number;
        EXPECT_FLOAT_EQ(start, c.start) << c.number;
    }
}

TEST_F(LotteryTest, ANumberBeyondTheWeightsEndsInNoPrizeAndKeepsTheDrawFree) {
    // With no weight at all, whatever number is drawn lies beyond the total.
    threeSectors(0, 0, 0);
    LotteryMainLayer* wheel = wheelOnStage();
    const int gold = WriteData::instance()->x_gold;
    wheel->lotteryDrawBeginCallBack(nullptr);
    frames(10);
    EXPECT_FALSE(wheel->isSpinning());
    EXPECT_EQ(WriteData::instance()->x_gold, gold);
    EXPECT_FALSE(WriteData::instance()->isTodayLotteryDraw());
}

TEST_F(LotteryTest, AGoldPrizeIsCappedAndTheDrawIsRecordedWhenCredited) {
    // Kind 34 is gold here: 99800 + 500 = 100300, which the cap brings down to 99999.
    threeSectors(0, 1000, 0, 34, 500);
    WriteData::instance()->x_gold = 99800;
    LotteryMainLayer* wheel = wheelOnStage();
    ASSERT_TRUE(spinToTheEnd(wheel));
    ASSERT_TRUE(runUntil([wheel] { return !wheel->isSpinning(); }, 400));   // the prize flies, then counts
    EXPECT_EQ(WriteData::instance()->x_gold, 99999);
    EXPECT_EQ(WriteData::instance()->x_LastLotteryTime, int(kNow));
    EXPECT_EQ(wheel->getPrizeOverlay(), nullptr);
    EXPECT_FLOAT_EQ(wheel->getPointer()->rotation(), 0);
    const std::string saved = metatest::readFile(WriteData::savePath());
    EXPECT_NE(saved.find("\"x_gold\":99999,"), std::string::npos);
}

TEST_F(LotteryTest, PropPrizesAddProps) {
    threeSectors(0, 1000, 0, 31, 2);
    LotteryMainLayer* wheel = wheelOnStage();
    const int bombs = WriteData::instance()->getPropNum(31);
    ASSERT_TRUE(spinToTheEnd(wheel));
    ASSERT_TRUE(runUntil([wheel] { return !wheel->isSpinning(); }, 400));
    EXPECT_EQ(WriteData::instance()->getPropNum(31), bombs + 2);
}

// Play tapped while the pointer turns, or while the drawn prize flies to the middle (its
// "Collected!" showing), does not leave the wheel: the prize is credited and the day's draw
// recorded, rather than both dropped and the draw left free to spin again.
TEST_F(LotteryTest, PlayTappedDuringTheSpinWaitsForThePrize) {
    struct Case {
        const char* what;
        bool toTheStop;   // tap once the pointer has stopped and the prize shows, else at once
    } cases[] = {{"while the pointer turns", false}, {"while the prize flies", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        // Without progress the Play button would start level one instead of going to the home map,
        // as the first-launch test below shows.
        progressTo(5, 1, 1);
        threeSectors(0, 1000, 0, 31, 2);
        LotteryMainLayer* wheel = wheelOnStage();
        const int bombs = WriteData::instance()->getPropNum(31);
        if (c.toTheStop) {
            ASSERT_TRUE(spinToTheEnd(wheel));
            ASSERT_NE(wheel->getPrizeOverlay(), nullptr);
        } else {
            wheel->lotteryDrawBeginCallBack(nullptr);
            frames(5);
            ASSERT_TRUE(wheel->isSpinning());
        }
        // Touches take world coordinates, so the tap aims at the centre of the button's first
        // child, whose box is read from the stage.
        const Rect play = wheel->getHomeButton()->children().front()->worldBoundingBox();
        const Vec2 at{play.origin.x + play.size.width / 2, play.origin.y + play.size.height / 2};
        Director::instance().queueTouch(TouchPhase::Began, at);
        frames(1);
        Director::instance().queueTouch(TouchPhase::Ended, at);
        frames(1);
        // Until the wheel has stopped, or the screen has gone.
        ASSERT_TRUE(runUntil([] {
            // The running scene is looked up afresh at each step, because the wheel pointer could
            // dangle if the tap had left the screen.
            LotteryScene* on = running<LotteryScene>();
            return !on || !on->getMainLayer()->isSpinning();
        }, 800));
        ASSERT_NE(running<LotteryScene>(), nullptr);
        frames(60);
        EXPECT_EQ(WriteData::instance()->getPropNum(31), bombs + 2);
        EXPECT_TRUE(WriteData::instance()->isTodayLotteryDraw());
        // Once the prize is in, Play leaves.
        Director::instance().queueTouch(TouchPhase::Began, at);
        frames(1);
        Director::instance().queueTouch(TouchPhase::Ended, at);
        EXPECT_TRUE(runUntil([] { return running<HomeScene>() != nullptr; }, 90));
    }
}

// The back key's question stands the spin still, as it does a level: nothing turns, flies or
// is credited behind its black screen; Cancel lets the spin go on to the prize.
TEST_F(LotteryTest, TheExitQuestionHoldsTheSpin) {
    progressTo(5, 1, 1);
    threeSectors(0, 1000, 0, 31, 2);
    LotteryMainLayer* wheel = wheelOnStage();
    const int bombs = WriteData::instance()->getPropNum(31);
    wheel->lotteryDrawBeginCallBack(nullptr);
    frames(20);
    ASSERT_TRUE(wheel->isSpinning());
    ExitDialog* question = ExitDialog::create();
    ASSERT_NE(question, nullptr);
    frames(1);
    const float turned = wheel->getPointer()->rotation();
    // Ten seconds' worth of frames, so even a slow-moving pointer would show a difference.
    frames(600);
    EXPECT_FLOAT_EQ(wheel->getPointer()->rotation(), turned);
    EXPECT_TRUE(wheel->isSpinning());
    EXPECT_EQ(WriteData::instance()->getPropNum(31), bombs);
    question->cancelCallBackHandler(nullptr);
    ASSERT_TRUE(runUntil([wheel] { return !wheel->isSpinning(); }, 800));
    EXPECT_EQ(WriteData::instance()->getPropNum(31), bombs + 2);
    EXPECT_TRUE(WriteData::instance()->isTodayLotteryDraw());
}

TEST_F(LotteryTest, OneFreeDrawPerLocalDay) {
    threeSectors(0, 1000, 0);
    WriteData::instance()->x_LastLotteryTime = int(kNow);   // drawn today at 10:00
    // From 10:00, 13 h 59 min later is 23:59 on the same day and 14 h later is midnight, the first
    // moment of the next. Going back three days does not free a draw either, although the recorded
    // time then lies in the future.
    struct Case {
        const char* what;
        std::int64_t clock;
        bool spins;
    } cases[] = {
        {"later the same day", kNow + 13 * 3600 + 59 * 60, false},
        {"clock set back before the draw", kNow - 3 * 86400, false},
        {"the next day", kNow + 14 * 3600, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Director::instance().reset();
        Clock::set(c.clock);
        LotteryMainLayer* wheel = wheelOnStage();
        wheel->lotteryDrawBeginCallBack(nullptr);
        EXPECT_EQ(wheel->isSpinning(), c.spins);
    }
}

TEST_F(LotteryTest, TheHomeButtonReturnsToTheSameHomeMap) {
    progressTo(5, 1, 1);
    HomeScene* home = HomeScene::create();
    Director::instance().runWithScene(home);
    frames(1);
    LeftHandBar* bar = nullptr;
    for (Node* child : home->children())
        if (auto* found = dynamic_cast<LeftHandBar*>(child)) bar = found;
    ASSERT_NE(bar, nullptr);
    // The lottery is put on top of the home map, which stays alive below it; that is why the same
    // pointer is expected back and the stack is one scene deep again.
    bar->lotteryCallBack(nullptr);
    ASSERT_TRUE(runUntil([] { return running<LotteryScene>() != nullptr; }, 60));
    running<LotteryScene>()->getMainLayer()->enterHomeCallBack(nullptr);
    ASSERT_TRUE(runUntil([] { return running<HomeScene>() != nullptr; }, 60));
    EXPECT_EQ(running<HomeScene>(), home);
    EXPECT_EQ(Director::instance().sceneStackSize(), 1u);
}

TEST_F(LotteryTest, TheHomeButtonFindsTheHomeMapLeftBelowWhenASecondOneWasReplaced) {
    progressTo(5, 1, 1);
    HomeScene* below = HomeScene::create();
    Director::instance().runWithScene(below);
    frames(1);
    // The stack goes from the first map, to the first and second, to the first with the lottery in
    // place of the second.
    Director::instance().pushScene(HomeScene::create());
    frames(2);
    Director::instance().replaceScene(LotteryScene::create());
    ASSERT_TRUE(runUntil([] { return running<LotteryScene>() != nullptr; }, 60));
    frames(2);  // the replaced home map is gone by now
    // The second map is gone but the first is still on the stack, so the second's departure must
    // not clear the flag; the reset at the end, which drops the first too, does.
    EXPECT_TRUE(Session::sharedSession()->isEnterHome());
    running<LotteryScene>()->getMainLayer()->enterHomeCallBack(nullptr);
    ASSERT_TRUE(runUntil([] { return running<HomeScene>() != nullptr; }, 60));
    EXPECT_EQ(running<HomeScene>(), below);
    EXPECT_EQ(Director::instance().sceneStackSize(), 1u);
    Director::instance().reset();
    EXPECT_FALSE(Session::sharedSession()->isEnterHome());
}

TEST_F(LotteryTest, WithoutAHomeMapTheHomeButtonStartsLevelOneOnTheFirstLaunchElseOpensTheMap) {
    struct Case {
        bool firstLaunch;
        bool levelExpected;
    } cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstLaunch ? "first launch" : "later");
        restart();
        if (!c.firstLaunch) progressTo(5, 1, 1);
        LotteryMainLayer* wheel = wheelOnStage();
        wheel->enterHomeCallBack(nullptr);
        if (c.levelExpected) {
            ASSERT_TRUE(runUntil([] { return running<GameScene>() != nullptr; }, 60));
            // Starting level one costs a life, 5 to 4, while opening the map in the other case
            // leaves all 5.
            EXPECT_EQ(WriteData::instance()->x_HP, 4);
            EXPECT_FALSE(WriteData::instance()->isFirstLaunch());
            EXPECT_EQ(Session::sharedSession()->getSelectedSmallLevel(), 1);
        } else {
            ASSERT_TRUE(runUntil([] { return running<HomeScene>() != nullptr; }, 60));
            EXPECT_EQ(WriteData::instance()->x_HP, 5);
        }
    }
}
