// The level screen's layers and dialogs on a real level of the fixture game: the warning, the
// head-up display and its leave question, the props bar's counts and wobble, the top bar's HP
// bar, and the pause, success and failure dialogs.
#include "../scenario/LevelScene.h"

#include <algorithm>

#include "ChapterScene.h"
#include "FailDialog.h"
#include "GameBackgroundLayer.h"
#include "GameJumpLayer.h"
#include "GameMarkLayer.h"
#include "NumberLabelSprite.h"
#include "AlertDialog.h"
#include "PauseDialog.h"
#include "SuccessDialog.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"

using leveltest::LevelScene;

TEST_F(LevelScene, WarningStartsOnceAndStopsOnAStillLine) {
    // On a screen of its own: a level would stop the warning while its field is far from the line.
    Scene* screen = Scene::create();
    Director::instance().runWithScene(screen);
    GameBackgroundLayer* background = GameBackgroundLayer::create();
    screen->addChild(background);
    background->setBackgroundForLevel(1);
    background->showWarnLine();
    // A copy of the resting position, taken before the animation starts, to compare with once it
    // has stopped.
    const Vec2 line = background->getWarnLineSprite()->position();
    EXPECT_FLOAT_EQ(line.y, 168.0f);
    const std::size_t layers = background->childCount();

    background->startWarnAnimation();
    background->startWarnAnimation();
    EXPECT_TRUE(background->isWarning());
    EXPECT_EQ(background->childCount(), layers + 1) << "one overlay";
    EXPECT_EQ(countPlays("sound_nearWarningLine"), 1);
    // The first alarm sounds at the start and the next after a second, so 61 frames give 1 + 1 =
    // 2. Had the second start run an animation of its own, the alarms would have doubled.
    frames(61);
    EXPECT_EQ(countPlays("sound_nearWarningLine"), 2) << "one alarm a second, not two";

    background->stopWarnAnimation();
    EXPECT_FALSE(background->isWarning());
    EXPECT_EQ(background->getWarnOverlay(), nullptr);
    EXPECT_EQ(background->childCount(), layers);
    // The line is fetched again because stopping may put a new sprite in place of the animated
    // one. Only the second stop is held to keep the same object.
    Sprite* still = background->getWarnLineSprite();
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->position(), line);
    EXPECT_TRUE(still->isVisible());
    EXPECT_EQ(still->numberOfRunningActions(), 0u);
    // Two alarm periods, long enough for a repeat that survived the stop to be heard.
    frames(120);
    EXPECT_EQ(countPlays("sound_nearWarningLine"), 2) << "the alarm has stopped";
    background->stopWarnAnimation();
    EXPECT_EQ(background->getWarnLineSprite(), still) << "stopping twice changes nothing";
}

TEST_F(LevelScene, TheDisplayShowsTheLevelAndNoScoreUntilOneIsSet) {
    WriteData::instance()->getsmallChapterInfo(1)->m_maxScore = 1200;
    GameMarkLayer* hud = GameMarkLayer::create();
    ASSERT_NE(hud, nullptr);
    // A layer without a score holds -1, which draws no digits. That keeps "no score yet" apart
    // from a score of 0, which draws one.
    EXPECT_EQ(hud->getScoreLabel()->getValue(), -1);
    EXPECT_EQ(hud->getScoreLabel()->childCount(), 0u) << "no digits";
    hud->changeScoreLabel(0);
    EXPECT_EQ(hud->getScoreLabel()->childCount(), 1u) << "the single digit 0";

    startLevel();
    GameMarkLayer* mark = scene->getMarkLayer();
    EXPECT_EQ(mark->getLevelLabel()->getValue(), 1);
    EXPECT_EQ(mark->getScoreLabel()->getValue(), 0);
    EXPECT_EQ(mark->getBestScoreLabel()->getValue(), 1200);
    EXPECT_EQ(mark->getGoldLabel()->getValue(), 100);
    // Only the save is changed, with no call on the layer, so the label can get from 100 to 125
    // only if the change is passed on to it.
    WriteData::instance()->increaseGlod(25, false);
    EXPECT_EQ(mark->getGoldLabel()->getValue(), 125) << "gold changes reach the display";
}

TEST_F(LevelScene, LeavingFromThePauseDialogReportsAndTheQuestionsCloseResumes) {
    StrengthData::sharedStaticData()->strengthItem(2);   // the bomb booster is in effect
    startLevel();
    playUntilGo();
    GameMarkLayer* mark = scene->getMarkLayer();
    mark->pauseCallBack(nullptr);
    ASSERT_TRUE(scene->getIsPause());
    mark->getPauseDialog()->homeCallBackHandler(nullptr);

    EXPECT_FALSE(PopLayerFactory::isPopUp(mark->getPauseDialog()));
    AlertDialog* question = mark->getExitDialog();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(PopLayerFactory::isPopUp(question));
    EXPECT_EQ(question->tag(), GameMarkLayer::kHomeQuestion);
    // Both events are counted while the question is still open: the report goes out with the tap
    // on home, not with the answer. Closing the question afterwards resumes a level already
    // reported as failed.
    EXPECT_EQ(countEvents("levelFail"), 1);
    ASSERT_EQ(countEvents("itemUse"), 1);
    bool reported = false;
    // Each matching line overwrites the result, which is sound because exactly one itemUse event
    // was asserted above. Item and price must stand in that same line.
    for (const std::string& line : Analytics::instance().buffered())
        if (line.find("\"itemUse\"") != std::string::npos)
            reported = line.find("\"item\":\"1001\"") != std::string::npos && line.find("\"price\":200") != std::string::npos;
    EXPECT_TRUE(reported) << "the booster's use under the sale item id, at its price";

    question->closeCallBackHandler(nullptr);
    EXPECT_FALSE(scene->getIsPause()) << "the game goes on";
    EXPECT_FALSE(PopLayerFactory::isPopUp(question));

    // Restart from the pause dialog asks the other question; quitting starts the level anew.
    mark->pauseCallBack(nullptr);
    mark->getPauseDialog()->restartCallBackHandler(nullptr);
    ASSERT_EQ(mark->getExitDialog()->tag(), GameMarkLayer::kRestartQuestion);
    // Read while the question is still open, so the life counted below is spent by the answer and
    // the restart it leads to, not by asking.
    const int lives = WriteData::instance()->x_HP;
    mark->getExitDialog()->positiveCallBackHandler(nullptr);
    // Through the chapter screen, which starts the level again at once.
    ASSERT_TRUE(runUntil([] { return dynamic_cast<ChapterScene*>(Director::instance().runningScene()) != nullptr; }, 300));
    // Waiting for the chapter screen first matters: the old level is a GameScene too, so this wait
    // alone could succeed before anything had restarted.
    ASSERT_TRUE(runUntil([] { return dynamic_cast<GameScene*>(Director::instance().runningScene()) != nullptr; }, 300));
    EXPECT_EQ(WriteData::instance()->x_HP, lives - 1) << "a restart spends a life";
}

TEST_F(LevelScene, PauseDialogMusicSwitch) {
    // Set before the dialog is created, because the switch takes its starting position from the
    // flag: index 0 is off, 1 is on.
    WriteData::instance()->x_musicFlag = 0;
    startLevel();
    PauseDialog* dialog = PauseDialog::create();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->getMusicToggle(), nullptr);
    EXPECT_EQ(dialog->getMusicToggle()->selectedIndex(), 0u) << "music off: the switch starts off";
    AudioService::instance().useRecorder();
    dialog->getMusicToggle()->activate();
    EXPECT_EQ(dialog->getMusicToggle()->selectedIndex(), 1u);
    int started = 0;
    // The record holds sound effects as well, so only the operations that start music are counted.
    for (const AudioRecord& r : AudioService::instance().plays())
        if (r.op == AudioRecord::Op::PlayMusic) ++started;
    EXPECT_EQ(started, 1) << "no music was loaded: the level music starts";
    // A fresh object loaded from storage shows that the tap saved the flag, and did not just
    // change the instance in memory.
    WriteData stored;
    ASSERT_TRUE(stored.loadInfo());
    EXPECT_EQ(stored.x_musicFlag, 1);

    dialog->setPercent(66);
    EXPECT_EQ(dialog->getPercentLabel()->string(), "66%");
}

// The home and restart buttons show their pictures on the middle of their round plates.
TEST_F(LevelScene, PauseDialogButtonPicturesSitOnTheirPlates) {
    startLevel();
    PauseDialog* dialog = PauseDialog::create();
    ASSERT_NE(dialog, nullptr);
    // The count guards the loop below, which would pass without checking anything if the panel
    // held no such buttons.
    int pictures = 0;
    for (Node* child : dialog->getPanel()->children())
        if (auto* menu = dynamic_cast<Menu*>(child))
            for (Node* item : menu->children())
                for (Node* picture : item->children()) {
                    auto* button = dynamic_cast<ImageItem*>(item);
                    // A button's own normal and selected images are its plate, not the picture on
                    // it, so they are left out.
                    if (button && (picture == button->normalImage() || picture == button->selectedImage())) continue;
                    // Both boxes are taken in world coordinates, since plate and picture have
                    // different parents. The centres may differ by up to 6 units each way.
                    const Rect plate = item->worldBoundingBox();
                    const Rect icon = picture->worldBoundingBox();
                    EXPECT_NEAR(icon.midX(), plate.midX(), 6) << "picture of the button at x " << plate.midX();
                    EXPECT_NEAR(icon.midY(), plate.midY(), 6) << "picture of the button at x " << plate.midX();
                    ++pictures;
                }
    EXPECT_EQ(pictures, 2) << "home and restart";
}

namespace {
// A callback target for the dialogs, which take an object and one of its member functions. The two
// counters tell which button got through and how often.
struct Taps : Ref {
    int home = 0, prop = 0;
    void onHome() { ++home; }
    void onProp() { ++prop; }
};
}  // namespace

TEST_F(LevelScene, FailDialogAnswersOneTapOfEitherButton) {
    startLevel();
    Taps taps;
    FailDialog* dialog = FailDialog::create();
    ASSERT_NE(dialog, nullptr);
    dialog->setPropCallFunc(&taps, &Taps::onProp);
    dialog->setHomeCallFunc(&taps, &Taps::onHome);
    PopLayerFactory::addPopUp(scene, dialog);
    // The handlers are called directly, past the menu and its enabled state, so the handler itself
    // must refuse the second call; a disabled menu alone would not pass this test.
    dialog->propCallBackHandler(nullptr);
    dialog->propCallBackHandler(nullptr);
    dialog->homeCallBackHandler(nullptr);
    EXPECT_EQ(taps.prop, 1);
    EXPECT_EQ(taps.home, 0) << "the boosters are on their way: the close button does nothing more";
    EXPECT_FALSE(dialog->getActionMenu()->isEnabled());

    // The first dialog has used up its one answer, so the close button needs a new one. The
    // counters carry on: prop stays at the 1 it got from the first dialog.
    FailDialog* second = FailDialog::create();
    ASSERT_NE(second, nullptr);
    second->setPropCallFunc(&taps, &Taps::onProp);
    second->setHomeCallFunc(&taps, &Taps::onHome);
    PopLayerFactory::addPopUp(scene, second);
    second->homeCallBackHandler(nullptr);
    second->propCallBackHandler(nullptr);
    EXPECT_EQ(taps.home, 1);
    EXPECT_EQ(taps.prop, 1);
    EXPECT_FALSE(PopLayerFactory::isPopUp(second)) << "the close button takes the dialog down";
}

// Every button of a dialog shares the dialog's one answer: a double tap, or a tap on a second
// button while the first one's effect is under way, does nothing.
TEST_F(LevelScene, TheSuccessAndPauseDialogsAnswerTheFirstTapOnly) {
    startLevel();
    // One string keeps the order and the number of calls, so a single comparison rules out a
    // repeat as well as a wrong button.
    struct Answers : Ref {
        std::string log;
        void home() { log += "home "; }
        void next() { log += "next "; }
        void replay() { log += "replay "; }
    } answers;
    SuccessDialog* success = SuccessDialog::create();
    ASSERT_NE(success, nullptr);
    success->setHomeCallFunc(&answers, &Answers::home);
    success->setNextCallFunc(&answers, &Answers::next);
    success->setRestartCallFunc(&answers, &Answers::replay);
    PopLayerFactory::addPopUp(scene, success);
    success->nextCallBackHandler(nullptr);
    success->nextCallBackHandler(nullptr);
    success->homeCallBackHandler(nullptr);
    success->restartCallBackHandler(nullptr);
    EXPECT_EQ(answers.log, "next ") << "a double tap on next skips no level";

    answers.log.clear();
    PauseDialog* pause = PauseDialog::create();
    ASSERT_NE(pause, nullptr);
    pause->setHomeCallFunc(&answers, &Answers::home);
    pause->setRestartCallFunc(&answers, &Answers::replay);
    PopLayerFactory::addPopUp(scene, pause);
    pause->restartCallBackHandler(nullptr);
    pause->homeCallBackHandler(nullptr);
    pause->closeCallBackHandler(nullptr);
    EXPECT_EQ(answers.log, "replay ");
    EXPECT_TRUE(PopLayerFactory::isPopUp(pause)) << "play after replay does not take the dialog away";
}

TEST_F(LevelScene, SuccessBannerOfTheLastLevelAndAPlayWithoutStars) {
    const int last = ChapterDataToJson::Instance()->getLastSmallID();
    ASSERT_EQ(last, 5);
    WriteData::instance()->getsmallChapterInfo(last)->m_todayStarNum = 3;
    // The value at which the count-up below must end, stored before the dialog is created.
    WriteData::instance()->getsmallChapterInfo(last)->m_curScore = 950;
    Session::sharedSession()->selectedSmallLevel = last;
    startLevel();
    SuccessDialog* dialog = SuccessDialog::create();
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(dialog->getPassFrame(), "through3.png");
    PopLayerFactory::addPopUp(scene, dialog);
    // 100 ticks of 950 x tick / 100: every tick adds 9 or 10 points.
    int shown = dialog->getScoreLabel()->getValue();
    int ticks = 0;
    while (shown < 950 && ticks < 300) {
        const int before = dialog->getTick();
        frames(1);
        const int now = dialog->getScoreLabel()->getValue();
        // A frame may advance the count by no tick or by several, so the bounds scale with the
        // ticks passed. One tick is worth 9.5 points: tick 1 shows 9 and tick 2 shows 19, steps of
        // 9 and 10.
        const int steps = dialog->getTick() - before;
        if (steps > 0) {
            EXPECT_GE(now - shown, 9 * steps);
            EXPECT_LE(now - shown, 10 * steps);
        }
        shown = now;
        ticks += steps;
    }
    EXPECT_EQ(shown, 950);
    EXPECT_EQ(ticks, 100);

    // A play without stars (no record): the count-up ends and nothing follows.
    Session::sharedSession()->selectedSmallLevel = 9;
    // Level 9 lies past the fixture's last level, 5. The dialog must still be created, with 0
    // stars, instead of failing on the absent record.
    SuccessDialog* bare = SuccessDialog::create();
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getStarCount(), 0);
    PopLayerFactory::addPopUp(scene, bare);
    frames(400);
    EXPECT_FALSE(bare->getHalo()->isVisible());
    EXPECT_TRUE(bare->getShakeNodes().empty());
}

TEST_F(LevelScene, PropsBarCountsAndWobble) {
    WriteData* save = WriteData::instance();
    // Both props are unlocked before the level starts: 31 fills slot 0 with a count of 12, and 36
    // fills slot 2 with a count of 0.
    save->activeProp(31, 12, false);
    save->activeProp(36, 0, false);
    startLevel();
    GameJumpLayer* bar = scene->getPropsBar();
    const std::vector<PropNum>& props = bar->getProps();
    EXPECT_EQ(props[0].countLabel->string(), "N") << "ten or more";
    EXPECT_EQ(props[2].countLabel->string(), "0");
    EXPECT_EQ(props[4].kind, BubbleIce);
    // The slot's position is carried by a node two levels above the icon, hence the two parent
    // steps.
    EXPECT_EQ(props[4].propIcon->parent()->parent()->position(), GameJumpLayer::iconPosition(300, 45))
        << "a fifth slot's icon keeps the same offset";

    bar->showPropLight();
    // The second call must not add props that already wobble: slots 0 and 2 give a count of 2, not
    // 4.
    bar->showPropLight();
    EXPECT_EQ(bar->getRotatingCount(), 2u);
    EXPECT_NE(props[0].propIcon->actionByTag(GameJumpLayer::kWobbleTag), nullptr);
    EXPECT_EQ(props[1].propIcon->actionByTag(GameJumpLayer::kWobbleTag), nullptr) << "locked props stay still";
    save->activeProp(30, 1, false);   // another prop unlocked meanwhile
    // Calling again picks up the newly unlocked slot 1 and keeps the two already running, so the
    // count goes from 2 to 3.
    bar->showPropLight();
    EXPECT_EQ(bar->getRotatingCount(), 3u);
    EXPECT_NE(props[1].propIcon->actionByTag(GameJumpLayer::kWobbleTag), nullptr);
    // Ten frames let the wobble get going, so the rotation check below would catch a stop that
    // removed the actions but left an icon tilted.
    frames(10);
    bar->stopAllRotateProps();
    EXPECT_EQ(bar->getRotatingCount(), 0u);
    for (const PropNum& slot : props) {
        EXPECT_EQ(slot.propIcon->actionByTag(GameJumpLayer::kWobbleTag), nullptr);
        EXPECT_FLOAT_EQ(slot.propIcon->rotation(), 0);
    }

    // Tapping a prop owned 0 times spends nothing.
    const int clicks = countPlays("sound_menu1");
    playUntilGo();
    // The slot's place is known in the panel's coordinates and is converted to world ones for the
    // tap. A refused tap makes no click sound, which the unchanged count shows.
    tap(bar->getPanelLayer()->convertToWorldSpace({370, 45}));
    EXPECT_EQ(countPlays("sound_menu1"), clicks);
    EXPECT_EQ(save->getPropNum(36), 0);
}

// Nothing of the bar drawn after the prop slots (the cannon, its plate) may cover a slot's
// picture: the slots next to the cannon stay whole and readable.
TEST_F(LevelScene, NothingCoversAPropSlot) {
    startLevel();
    GameJumpLayer* bar = scene->getPropsBar();
    const std::vector<Node*>& drawn = bar->children();
    auto panelAt = std::find(drawn.begin(), drawn.end(), bar->getPanelLayer());
    // The loop below starts one past the panel, so it needs the panel to be found: stepping past
    // the end of the list would be undefined.
    ASSERT_NE(panelAt, drawn.end());
    for (const PropNum& slot : bar->getProps()) {
        const Rect icon = slot.propIcon->worldBoundingBox();
        // Children are taken in drawing order, so those after the panel lie on top of it and its
        // slots.
        for (auto above = panelAt + 1; above != drawn.end(); ++above)
            EXPECT_FALSE((*above)->worldBoundingBox().intersects(icon))
                << "slot of kind " << int(slot.kind) << " is drawn under another part of the bar";
    }
}

TEST_F(LevelScene, BossHpBar) {
    GameMainShootLayer* layer = GameMainShootLayer::create();
    ASSERT_NE(layer, nullptr);
    layer->setMapRows(5);
    // The boss bubble goes in before the top bar is added: it is what makes this a boss map, and
    // the HP bar is looked for only after that.
    ASSERT_NE(layer->addBubble(BubbleBoss1, 1, 5), nullptr);
    ASSERT_TRUE(layer->getISBossMap());
    layer->addTopBar();
    ProgressBar* hp = layer->getBossHpBar();
    ASSERT_NE(hp, nullptr);
    scene = GameScene::create();
    Director::instance().runWithScene(scene);
    // The layer must be part of the running scene for the frames below to move its bar.
    scene->addChild(layer);
    frames(70);
    EXPECT_FLOAT_EQ(hp->percentage(), 100.0f) << "the bar fills in 1 s";
    // 37 of 120 is 37 x 100 / 120 = 30.83 percent. With rounding up, even 1 HP of 120, or 0.83
    // percent, shows as 1 and not as an empty bar.
    layer->updateBossHp(37, 120);
    frames(70);
    EXPECT_FLOAT_EQ(hp->percentage(), 31.0f) << "30.83 rounded up";
}

TEST(FlowRules, CannonLightFrames) {
    // Kinds 1 and 8 use their own number as the frame, the black stone has 35, and the bomb shares
    // frame 9 with kind 9. The function is static, so no level is needed.
    const std::pair<BubbleType, int> cases[] = {
        {BubbleType(1), 1}, {BubbleType(8), 8}, {BubbleBlackStone, 35}, {BubbleType(9), 9}, {BubbleBomb, 9},
    };
    for (const auto& [kind, frame] : cases) EXPECT_EQ(GameJumpLayer::lightFrameNumber(kind), frame) << int(kind);
}

TEST_F(LevelScene, TheCannonFollowsTheAimAndShowsTheLoadedColour) {
    startLevel();
    GameJumpLayer* bar = scene->getPropsBar();
    EXPECT_FALSE(bar->getLightSprite()->isVisible()) << "dark until a bubble is loaded";
    playUntilGo();
    ASSERT_TRUE(runUntil([bar] { return bar->getLightSprite()->isVisible(); }, 60));

    const Vec2 aim{400, 500};
    Director::instance().queueTouch(TouchPhase::Began, {300, 400});
    frames(1);
    // The touch begins elsewhere and then moves, so the angle checked below shows the cannon
    // following the drag and not just the first contact. A frame between the phases lets each be
    // handled by itself.
    Director::instance().queueTouch(TouchPhase::Moved, aim);
    frames(1);
    // The expected angle comes from the game's own function, so this checks that cannon and aim
    // agree, not that the formula is right.
    const float angle = GameScene::getPointerAngle(scene->getShootStartX(), scene->getShootStartY(), aim.x, aim.y);
    EXPECT_FLOAT_EQ(bar->getGunSprite()->rotation(), angle);
    Director::instance().queueTouch(TouchPhase::Ended, aim);
    ASSERT_TRUE(runUntil([this] { return scene->getIsShoot(); }, 30));
    EXPECT_FALSE(bar->getLightSprite()->isVisible()) << "the loaded bubble has left";
    // Both conditions are needed: the shot must be over and the next bubble loaded before the
    // cannon is expected upright.
    ASSERT_TRUE(runUntil([this, bar] { return !scene->getIsShoot() && bar->getLightSprite()->isVisible(); }, 300));
    frames(10);
    EXPECT_FLOAT_EQ(bar->getGunSprite()->rotation(), 0) << "upright again for the next bubble";
}

TEST_F(LevelScene, TheRewardsRowListsOnlyWhatThisPlayReachedFirst) {
    // Each reward takes two elements, and 2 are there even when nothing new was reached. Going
    // from 0 to 2 stars adds gold, bombs and steel: 2 + 2 + 4 = 8. From 1 to 3 both payouts apply,
    // yet the row again has 8, so gold and steel, paid by both, are listed once.
    struct Case {
        int oldStars, newStars;
        std::size_t elements;   // icons and labels in the row
    };
    // Level 1: two stars pay gold, bombs and steel; three stars gold and steel.
    const Case cases[] = {{2, 2, 2}, {0, 2, 2 + 2 + 4}, {2, 3, 2 + 2 + 2}, {1, 3, 2 + 2 + 4}};
    startLevel();
    for (const Case& c : cases) {
        // Both star counts are set before the dialog is created, and each case gets a dialog of
        // its own, so no row carries over to the next.
        Session::sharedSession()->oldStarNum = c.oldStars;
        Session::sharedSession()->newStarNum = c.newStars;
        SuccessDialog* dialog = SuccessDialog::create();
        ASSERT_NE(dialog, nullptr);
        Sprite* plate = dialog->getRewardPlate();
        // The plate may have children of its own. The row is added as exactly one more, which
        // makes it the last child.
        const std::size_t before = plate->childCount();
        dialog->addPersets();
        ASSERT_EQ(plate->childCount(), before + 1);
        EXPECT_EQ(plate->children().back()->childCount(), c.elements) << c.oldStars << " -> " << c.newStars;
    }
}

TEST_F(LevelScene, APropUnlockedDuringTheLevelGetsItsGuideArrowOnce) {
    startLevel();
    playUntilGo();
    ASSERT_FALSE(scene->isGuideShowing());
    WriteData* save = WriteData::instance();
    save->addPropNum(31, 1, false);   // a count change of a locked prop introduces nothing
    EXPECT_FALSE(scene->isGuideShowing());

    save->activeProp(31, 1, false);
    EXPECT_TRUE(scene->isGuideShowing());
    EXPECT_EQ(scene->getGuideId(), 24) << "the bomb's guide";
    EXPECT_FALSE(scene->getPropsBar()->getProps()[0].lockSprite->isVisible());
    // Unlocking adds to the count and does not replace it: the 1 given while the prop was locked
    // plus the 1 that came with the unlock.
    EXPECT_EQ(scene->getPropsBar()->getProps()[0].count, 2);

    save->addPropNum(31, 1, false);
    EXPECT_TRUE(scene->isGuideShowing()) << "a later change asks for no second arrow";
    EXPECT_EQ(scene->getGuideId(), 24);
    EXPECT_EQ(scene->getPropsBar()->getProps()[0].count, 3);
}
