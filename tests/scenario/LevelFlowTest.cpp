// Whole levels of the fixture game played headless: the rise, the countdown, shots, winning with
// the results saved and the success dialog, losing at the fail line, pausing, and the props bar.
#include <cmath>

#include "BubbleTypeUtil.h"
#include "GameBackgroundLayer.h"
#include "GameJumpLayer.h"
#include "GameMarkLayer.h"
#include "FailDialog.h"
#include "LevelScene.h"
#include "NumberLabelSprite.h"
#include "PauseDialog.h"
#include "SuccessDialog.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

using leveltest::LevelScene;

namespace {
constexpr Vec2 kAimUp{246, 600};   // straight above the shooter
}

// The steps build on each other in one run: rise, countdown, first descent, two shots, win, saved
// results, dialog. A change in the timing of an early step therefore shifts every check that
// follows it.
TEST_F(LevelScene, AWholeLevelFromTheRiseToTheSuccessDialog) {
    startLevel();
    const float lowered = board->position().y;
    EXPECT_FLOAT_EQ(lowered, -board->getStartY()) << "the map top starts at the bottom edge of the screen";
    EXPECT_LT(board->getAbsolutePostion(1, 1).y + lowered, 0) << "the top row is out of sight";
    frames(1);
    EXPECT_FLOAT_EQ(board->position().y, lowered + 18);
    EXPECT_FALSE(scene->getIsReady());

    // Starts at 1 because the single frame above has already taken one step. The comma expression
    // adds one at each check that finds the level not ready, and still yields false so that the
    // run goes on.
    int rising = 1;
    ASSERT_TRUE(runUntil([&] { return scene->getIsReady() || (++rising, false); }));
    // With a start height of 600, for example, the rise takes ceil(600 / 18) = 34 steps and ends
    // at -600 + 612 = 12. That lies within the 0 to 18 checked below, and the 612 travelled is a
    // whole number of steps.
    EXPECT_EQ(rising, int(std::ceil(board->getStartY() / 18)) + 1) << "steps of 18 up, then ready";
    const float placed = board->position().y;
    EXPECT_GE(placed, 0);
    EXPECT_LT(placed, 18) << "the rise stops at the first step that reaches its place";
    EXPECT_NEAR(std::fmod(placed - lowered, 18.0f), 0.0f, 1e-3);
    EXPECT_EQ(countPlays("sound_readyGo"), 1);
    EXPECT_FALSE(scene->getIsFalling()) << "the board waits for GO";
    ASSERT_NE(scene->getPrepareBubble(), nullptr);

    int countdown = 0;
    ASSERT_TRUE(runUntil([&] { return scene->getIsFalling() || (++countdown, false); }));
    // At 60 frames a second, 0.8 s is 48 frames; the tolerance of 2 absorbs the frames on which
    // the wait starts and ends.
    EXPECT_NEAR(countdown, 48, 2) << "GO comes 0.8 s after ready";
    playUntilGo();
    EXPECT_TRUE(scene->getBackgroundLayer()->isWarnLineShown());
    const float before = board->position().y;
    frames(1);
    EXPECT_FLOAT_EQ(scene->getSpeed(), 10.0f) << "far above the begin line the board rushes down";
    // The speed is not the distance per frame: at speed 10 the board drops 5 in one frame, half
    // the value.
    EXPECT_FLOAT_EQ(board->position().y, before - 5.0f);

    for (int shot = 0; shot < 2; ++shot) {
        tap(kAimUp);
        // A tap does not set the shot flying at once, so the start of the flight is awaited first.
        // Waiting only for its end could succeed before the shot had left.
        ASSERT_TRUE(runUntil([this] { return scene->getIsShoot(); }, 30)) << "shot " << shot;
        ASSERT_TRUE(runUntil([this] { return !scene->getIsShoot() && scene->getLoadedBubble(); }, 300));
    }

    scene->keyDeal();
    // Has to follow keyDeal(), so that points given there are overwritten, and come before the
    // results are stored 1.5 s later.
    setScore(700);   // the results are checked for a known score, whatever the board gave
    EXPECT_TRUE(scene->getIsPass());
    EXPECT_TRUE(scene->getIsEnd());
    EXPECT_EQ(board->countAllBalls(), 0u);
    // The wait is 90 frames: 88 stop just short of it, and the 3 more below make 91, just past it.
    // Together they pin the delay from both sides.
    frames(88);
    EXPECT_FALSE(scene->getIsStop()) << "the results wait 1.5 s";
    EXPECT_EQ(scene->getSuccessDialog(), nullptr);
    frames(3);
    EXPECT_TRUE(scene->getIsStop());
    EXPECT_EQ(countPlays("sound_success"), 1);

    // A separate object filled by loadInfo() shows what was really stored, where
    // WriteData::instance() would show only the values held in memory.
    WriteData stored;
    ASSERT_TRUE(stored.loadInfo());
    const smallChapterInfo* entry = stored.getsmallChapterInfo(1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->m_curScore, 700);
    EXPECT_EQ(entry->m_maxScore, 700);
    EXPECT_EQ(entry->m_todayStarNum, 3);
    EXPECT_EQ(entry->m_maxStarNum, 3);
    EXPECT_EQ(stored.x_gold, 100 + 10 + 20) << "two-star and three-star gold on the first three stars";
    EXPECT_EQ(stored.getPropNum(31), 1);
    EXPECT_EQ(stored.getPropNum(30), 2 + 5);
    // Entering costs one life, 5 to 4, and the win gives it back. The lost level in the next test
    // stays at 4.
    EXPECT_EQ(stored.x_HP, 5) << "the life spent to enter comes back";
    EXPECT_EQ(stored.x_maxFinishSmallLevelID, 1);
    EXPECT_EQ(stored.x_maxActiveLevelID, 2) << "the next level is unlocked";
    EXPECT_EQ(scene->getMarkLayer()->getGoldLabel()->getValue(), 130);

    SuccessDialog* dialog = scene->getSuccessDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(PopLayerFactory::isPopUp(dialog));
    EXPECT_FALSE(scene->getPropsBar()->getLightSprite()->isVisible());
    EXPECT_EQ(countEvents("levelStart"), 1);
    EXPECT_EQ(countEvents("levelFinish"), 1);
    EXPECT_EQ(countEvents("levelFail"), 0);

    // Count-up, three stars, then the ending: banner and three buttons take turns to sway.
    ASSERT_TRUE(runUntil([dialog] { return dialog->getShakeNodes().size() == 4; }, 600));
    // These values are read only once all four nodes sway, the last stage of the dialog; earlier
    // the label could still be counting up.
    EXPECT_EQ(dialog->getScoreLabel()->getValue(), 700);
    EXPECT_EQ(dialog->getStarCount(), 3);
    EXPECT_EQ(dialog->getTick(), 3);
    EXPECT_STREQ(dialog->getPassFrame(), "pass3.png");
    EXPECT_EQ(countPlays("sound_addStar"), 3);
    EXPECT_TRUE(dialog->getHalo()->isVisible());
}

TEST_F(LevelScene, TheLevelIsLostAtTheFailLineOnlyWhenNoShotFlies) {
    startLevel();
    playUntilGo();
    const float fail = scene->getFailMarkLine();

    // Close to the line: the warning runs and the unlocked props wobble, nothing is lost yet.
    WriteData::instance()->activeProp(31, 1, false);
    // 40 above the line leaves room for the two frames of descent, so the warning state is reached
    // without crossing the line.
    putLowestAt(fail + 40);
    frames(2);
    EXPECT_TRUE(scene->getBackgroundLayer()->isWarning());
    EXPECT_EQ(scene->getPropsBar()->getRotatingCount(), 1u);
    EXPECT_FLOAT_EQ(scene->getSpeed(), scene->getBaseSpeed() * 0.25f) << "near the fail line it creeps";
    EXPECT_FALSE(scene->getIsEnd());

    // A kind that is nowhere on the board cannot burst anything: the shot cannot save the level.
    ASSERT_NE(scene->putShootBubble(BubbleType(8)), nullptr);
    tap(kAimUp);
    ASSERT_TRUE(runUntil([this] { return scene->getIsShoot(); }, 30));
    // The shot must already be flying when the board is put past the line; with no flight to wait
    // for, the level would be lost at once.
    putLowestAt(fail - 1);
    frames(1);
    EXPECT_FALSE(scene->getIsEnd()) << "a shot in flight may still save the level";
    EXPECT_EQ(countEvents("levelFail"), 0);

    ASSERT_TRUE(runUntil([this] { return scene->getIsEnd(); }, 300));
    EXPECT_FALSE(scene->getIsShoot());
    EXPECT_FALSE(scene->getIsPause()) << "a lost level is over, not held: its result still plays";
    EXPECT_FALSE(scene->getIsPass());
    EXPECT_FALSE(scene->getBackgroundLayer()->isWarning());
    EXPECT_EQ(scene->getPropsBar()->getRotatingCount(), 0u);
    EXPECT_EQ(countPlays("sound_failure"), 1);
    EXPECT_EQ(countEvents("levelFail"), 1);
    // The size is asserted, not just expected, because front() on an empty list is undefined.
    ASSERT_EQ(PopLayerFactory::openDialogs().size(), 1u);
    EXPECT_NE(dynamic_cast<FailDialog*>(PopLayerFactory::openDialogs().front()), nullptr);

    WriteData& save = *WriteData::instance();
    EXPECT_EQ(save.getsmallChapterInfo(1)->m_maxStarNum, 0) << "a lost level stores nothing";
    EXPECT_EQ(save.x_HP, 4);
    const float frozen = board->position().y;
    // getIsPause() was false above, so the flag that marks a held level is not what explains this
    // stillness.
    frames(30);
    EXPECT_FLOAT_EQ(board->position().y, frozen) << "the scene stays paused under the dialog";
}

TEST_F(LevelScene, PauseFreezesDescentAndFlight) {
    startLevel();
    playUntilGo();
    tap(kAimUp);
    ASSERT_TRUE(runUntil([this] { return scene->getRunningBubble() != nullptr; }, 30));

    // The head-up display's pause button.
    Sprite* title = scene->getMarkLayer()->getTitleSprite();
    ASSERT_NE(title, nullptr);
    const Size t = title->contentSize();
    // The button is found from the title's own size, 30 in from the right edge and 8 above the
    // middle. A title 400 by 60 gives the local point (370, 38), which is then converted for the
    // tap.
    const Vec2 pauseButton = title->convertToWorldSpace({t.width - 30, t.height / 2 + 8});
    // Taken as a baseline, so clicks played earlier in the level do not count.
    const int clicks = countPlays("sound_menu1");
    tap(pauseButton);
    ASSERT_TRUE(scene->getIsPause());
    PauseDialog* dialog = scene->getMarkLayer()->getPauseDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(PopLayerFactory::isPopUp(dialog));
    EXPECT_EQ(countPlays("sound_menu1"), clicks + 1);
    EXPECT_EQ(dialog->getPercentLabel()->string(), std::to_string(scene->getCompletePercent()) + "%");

    const float boardY = board->position().y;
    // Both positions are copied before the wait, since the live bubble would otherwise be compared
    // with itself.
    const Vec2 shot = scene->getRunningBubble()->position();
    frames(60);
    EXPECT_FLOAT_EQ(board->position().y, boardY);
    EXPECT_EQ(scene->getRunningBubble()->position(), shot);

    // The handler is called directly because a tap would go to the dialog on top and never reach
    // the button. The unchanged click count below shows that the second call is turned away before
    // the sound.
    scene->getMarkLayer()->pauseCallBack(nullptr);
    EXPECT_EQ(PopLayerFactory::openDialogs().size(), 1u) << "a second tap opens no second dialog";
    EXPECT_EQ(countPlays("sound_menu1"), clicks + 1);

    dialog->closeCallBackHandler(nullptr);
    // Checked before any frame runs: closing lifts the pause at once, not at the end of an
    // animation.
    EXPECT_FALSE(scene->getIsPause());
    frames(1);
    EXPECT_LT(board->position().y, boardY);
}

TEST_F(LevelScene, ThePropsBarRefusesPropsDuringTheCountdownAndDuringAFlight) {
    WriteData::instance()->activeProp(31, 2, false);
    startLevel();
    GameJumpLayer* bar = scene->getPropsBar();
    ASSERT_EQ(bar->getProps().size(), 5u);
    EXPECT_EQ(bar->getProps()[0].kind, BubbleBomb);
    EXPECT_EQ(bar->getProps()[0].count, 2);
    EXPECT_FALSE(bar->getProps()[0].lockSprite->isVisible());
    EXPECT_TRUE(bar->getProps()[1].lockSprite->isVisible()) << "steel is still locked";
    const Vec2 bombSlot = bar->getPanelLayer()->convertToWorldSpace({40, 45});

    // One frame in, the board is still rising, so the level is not ready yet.
    frames(1);
    ASSERT_FALSE(scene->getIsReady());
    tap(bombSlot);
    // Each refusal is checked twice: the sound shows that the tap reached the bar, the unchanged
    // stock that nothing was spent.
    EXPECT_EQ(countPlays("sound_menuCannotClick"), 1) << "during the countdown";
    EXPECT_EQ(WriteData::instance()->getPropNum(31), 2);

    playUntilGo();
    tap(kAimUp);
    ASSERT_TRUE(runUntil([this] { return scene->getIsShoot(); }, 30));
    tap(bombSlot);
    EXPECT_EQ(countPlays("sound_menuCannotClick"), 2) << "during a flight";
    EXPECT_EQ(WriteData::instance()->getPropNum(31), 2);

    // Both conditions matter, since the prop takes the place of the loaded bubble: the flight must
    // be over and the next bubble in place.
    ASSERT_TRUE(runUntil([this] { return !scene->getIsShoot() && scene->getLoadedBubble(); }, 300));
    tap(bombSlot);
    EXPECT_EQ(WriteData::instance()->getPropNum(31), 1);
    EXPECT_EQ(bar->getProps()[0].count, 1);
    ASSERT_NE(scene->getLoadedBubble(), nullptr);
    EXPECT_TRUE(BubbleTypeUtil::isBomb(scene->getLoadedBubble()->getBubbleType()));

    // The same tap that has just spent a bomb, 2 to 1, must now leave the stock at 1, since
    // another bomb would change nothing.
    tap(bombSlot);
    EXPECT_EQ(WriteData::instance()->getPropNum(31), 1) << "a bomb is loaded already";
}
