// The home map's chapter buttons, the scroll to the reached chapter, opening a chapter or the
// notice naming the missing stars; the level grid's cards and its start of a level.
#include "MetaFixture.h"

#include "ChapterDataToJson.h"
#include "ChapterLayer.h"
#include "ChapterScene.h"
#include "ChapterStrengthLayer.h"
#include "ExitDialog.h"
#include "GameScene.h"
#include "HomeBackgroundLayer.h"
#include "HomeScene.h"
#include "NotEnoughStarDialog.h"
#include "NumberLabelSprite.h"
#include "PlayerControls.h"
#include "GameTouchLayer.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

using metatest::MetaTest;

namespace {
class ChapterMapTest : public MetaTest {
protected:
    HomeBackgroundLayer* homeOnStage() {
        HomeScene* home = HomeScene::create();
        Director::instance().runWithScene(home);
        frames(1);
        return home->getMapLayer();
    }
};
}  // namespace

TEST_F(ChapterMapTest, ReachedChaptersAreOpenAndOnlyTheActiveOneIsMarked) {
    progressTo(19, 3, 2);   // the furthest level lies in chapter 3
    HomeBackgroundLayer* map = homeOnStage();
    for (int chapter = 1; chapter <= kChapters; ++chapter) {
        SCOPED_TRACE("chapter " + std::to_string(chapter));
        Button* button = map->getChapterButton(chapter);
        ASSERT_NE(button, nullptr);
        const bool reachable = chapter <= 3;
        EXPECT_EQ(button->isBright(), reachable);
        EXPECT_EQ(map->getChapterLabel(chapter)->opacity(), reachable ? 255 : 90);
        EXPECT_EQ(button->childByTag(HomeBackgroundLayer::kMarkerTag) != nullptr, chapter == 3);
    }
    // A locked chapter's tap does nothing: it has no handler.
    map->btnCallBack(map->getChapterButton(5), WidgetTouch::Ended);
    frames(40);
    EXPECT_NE(running<HomeScene>(), nullptr);
    EXPECT_EQ(Session::sharedSession()->getSelectedLargeLevel(), 1);
}

TEST_F(ChapterMapTest, ScrollsToTheActiveChapterOnce) {
    struct Case {
        int level;
        float percent;
    } ends[] = {{1, 100}, {kChapters * kLevelsPerChapter - 3, 0}};
    for (const Case& c : ends) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        restart();
        progressTo(c.level, 3, kChapters);
        HomeBackgroundLayer* map = homeOnStage();
        float percent = -1;
        ASSERT_TRUE(map->targetPercent(WriteData::instance()->getActiveLargeLevelID(), percent));
        EXPECT_FLOAT_EQ(percent, c.percent);
        frames(200);   // the 3 s scroll is over
        EXPECT_NEAR(map->getScrollView()->percentVertical(), c.percent, 0.5f);
    }
}

TEST_F(ChapterMapTest, OpensAChapterWhoseRuleHoldsAndReplacesTheMap) {
    struct Case {
        const char* what;
        int level, stars, openChapter, tapped;
    } cases[] = {
        {"no requirement", 5, 0, 1, 1},
        {"opened once before, stars no longer matter", 19, 0, 3, 3},
        {"enough stars in the chapter before", 19, 3, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        progressTo(c.level, c.stars, c.openChapter);
        HomeBackgroundLayer* map = homeOnStage();
        map->btnCallBack(map->getChapterButton(c.tapped), WidgetTouch::Ended);
        EXPECT_EQ(metatest::openDialog<NotEnoughStarDialog>(), nullptr);
        ASSERT_TRUE(runUntil([] { return running<ChapterScene>() != nullptr; }, 60));
        EXPECT_EQ(running<ChapterScene>()->getChapterLayer()->getChapterId(), c.tapped);
        EXPECT_GE(WriteData::instance()->getOpenLargeID(), c.tapped);
    }
}

TEST_F(ChapterMapTest, MissingStarsShowTheNoticeWhoseCloseShowsThePreviousGrid) {
    // Only the chapter before counts: chapter 1's 27 stars do not help chapter 3, which asks
    // for more than chapter 2's one star a level.
    WriteData* save = progressTo(19, 3, 2);
    for (int id = 10; id <= 18; ++id) save->getsmallChapterInfo(id)->m_maxStarNum = 1;
    const int required = ChapterDataToJson::Instance()->getChapterRequireStarNum(3);
    ASSERT_GT(required, 9);
    HomeBackgroundLayer* map = homeOnStage();
    map->btnCallBack(map->getChapterButton(3), WidgetTouch::Ended);
    NotEnoughStarDialog* notice = metatest::openDialog<NotEnoughStarDialog>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getMessageLabel()->string(),
              "Collect " + std::to_string(required - 9) + " more stars to open this chapter");
    map->btnCallBack(map->getChapterButton(3), WidgetTouch::Ended);   // a second tap: still one
    EXPECT_EQ(metatest::countOpenDialogs<NotEnoughStarDialog>(), 1);
    EXPECT_EQ(WriteData::instance()->getOpenLargeID(), 2);
    notice->closeCallBackHandler(nullptr);
    ASSERT_TRUE(runUntil([] { return running<ChapterScene>() != nullptr; }, 60));
    EXPECT_EQ(running<ChapterScene>()->getChapterLayer()->getChapterId(), 2);
}

TEST_F(ChapterMapTest, GridCardsLockBeyondTheFurthestLevelAndStartWithALifeLeft) {
    progressTo(12, 2, 2);
    Session::sharedSession()->setSelectedLargeLevel(2);
    ChapterScene* scene = ChapterScene::create();
    Director::instance().runWithScene(scene);
    frames(1);
    ChapterLayer* grid = scene->getChapterLayer();
    ASSERT_NE(grid, nullptr);
    for (int id = 10; id <= 18; ++id) {
        SCOPED_TRACE("level " + std::to_string(id));
        ASSERT_NE(grid->getCard(id), nullptr);
        EXPECT_EQ(grid->getCard(id)->isTouchEnabled(), id <= 12);
    }
    // No life left: the tap does nothing.
    WriteData::instance()->x_HP = 0;
    grid->chapterCallBack(grid->getCard(11), WidgetTouch::Ended);
    frames(90);
    EXPECT_EQ(running<GameScene>(), nullptr);
    // One life: the level starts, without boosters, leaving none.
    WriteData::instance()->x_HP = 1;
    StrengthData::sharedStaticData()->addStrengthEffect(StrengthEffect(7), 10);
    grid->chapterCallBack(grid->getCard(11), WidgetTouch::Ended);
    ASSERT_TRUE(runUntil([] { return running<GameScene>() != nullptr; }, 180));
    EXPECT_EQ(WriteData::instance()->x_HP, 0);
    EXPECT_EQ(Session::sharedSession()->getSelectedSmallLevel(), 11);
    EXPECT_TRUE(StrengthData::sharedStaticData()->effects().empty());
    EXPECT_EQ(Director::instance().sceneStackSize(), 2u);   // the chapter scene stays beneath
    EXPECT_EQ(ChapterSceneManager::instance()->getChapterScene(), nullptr);
}

// Quick taps on the grid, as a hurried player makes them: the first card that starts a level is
// the grid's one answer; once the player is back on the grid, it answers again.
TEST_F(ChapterMapTest, QuickTapsOnCardsTakeOneLifeAndStartOneLevel) {
    progressTo(12, 2, 2);
    Session::sharedSession()->setSelectedLargeLevel(2);
    ChapterScene* scene = ChapterScene::create();
    Director::instance().runWithScene(scene);
    frames(20);   // scaled in
    ChapterLayer* grid = scene->getChapterLayer();
    ASSERT_NE(grid, nullptr);
    // A card of the grid on screen (a return to the grid brings a new chapter scene and grid).
    auto tap = [&](int card) {
        ChapterScene* shown = running<ChapterScene>();
        ASSERT_NE(shown, nullptr);
        const Rect box = shown->getChapterLayer()->getCard(card)->worldBoundingBox();
        const Vec2 at{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
        Director::instance().queueTouch(TouchPhase::Began, at);
        frames(1);
        Director::instance().queueTouch(TouchPhase::Ended, at);
        frames(1);
    };
    const int lives = WriteData::instance()->x_HP;
    tap(11);
    tap(11);
    tap(10);
    ASSERT_TRUE(runUntil([] { return running<GameScene>() != nullptr; }, 180));
    frames(120);
    EXPECT_EQ(WriteData::instance()->x_HP, lives - 1);
    EXPECT_EQ(Session::sharedSession()->getSelectedSmallLevel(), 11);
    EXPECT_EQ(Director::instance().sceneStackSize(), 2u) << "one level on the chapter scene";

    ChapterSceneManager::showSelSmallChapter();
    ASSERT_TRUE(runUntil([] { return running<ChapterScene>() != nullptr; }, 60));
    tap(10);
    ASSERT_TRUE(runUntil([] { return running<GameScene>() != nullptr; }, 180));
    EXPECT_EQ(WriteData::instance()->x_HP, lives - 2);
    EXPECT_EQ(Session::sharedSession()->getSelectedSmallLevel(), 10);

    // A replay asked for by the level is the grid's answer too: a card tapped while its life
    // flies off starts nothing more.
    ChapterSceneManager::startGame();
    ASSERT_TRUE(runUntil([] { return running<ChapterScene>() != nullptr; }, 60));
    tap(12);
    ASSERT_TRUE(runUntil([] { return running<GameScene>() != nullptr; }, 180));
    frames(120);
    EXPECT_EQ(WriteData::instance()->x_HP, lives - 3);
    EXPECT_EQ(Session::sharedSession()->getSelectedSmallLevel(), 10);
}

TEST_F(ChapterMapTest, BoosterButtonPicksTheFurthestOpenLevelOfTheChapter) {
    struct Case {
        int furthest, chapter, expected;
    } cases[] = {{12, 2, 12}, {25, 2, 18}, {12, 3, 12}};   // all of chapter 3 locked: the furthest itself
    for (const Case& c : cases) {
        SCOPED_TRACE("chapter " + std::to_string(c.chapter));
        restart();
        progressTo(c.furthest, 1, 3);
        Session::sharedSession()->setSelectedLargeLevel(c.chapter);
        ChapterScene* scene = ChapterScene::create();
        Director::instance().runWithScene(scene);
        frames(1);
        scene->getChapterLayer()->strengthCallBack(nullptr, WidgetTouch::Ended);
        EXPECT_EQ(Session::sharedSession()->getSelectedSmallLevel(), c.expected);
        EXPECT_TRUE(scene->isStrendthWindowShown());
    }
}

// The keys and the game controller play a level started from the grid as they play one started
// any other way: the grid, left open on the chapter scene beneath the level, is no dialog over it.
TEST_F(ChapterMapTest, TheKeysPlayALevelStartedFromTheGrid) {
    progressTo(12, 2, 2);
    WriteData* save = WriteData::instance();
    const PromptData& prompts = Session::sharedSession()->getGameConfig().promptData;
    for (const auto& p : prompts.promptProps) save->addPrompt(p.id, false);
    for (const auto& p : prompts.promptNewBalls) save->addPrompt(p.id, false);
    for (const auto& p : prompts.promptShootBalls) save->addPrompt(p.id, false);
    for (const auto& p : prompts.promptGuides) save->addPrompt(p.id, false);
    Session::sharedSession()->clearPromptData();
    Session::sharedSession()->setSelectedLargeLevel(2);
    Director::instance().runWithScene(ChapterScene::create());
    frames(20);
    const Rect box = running<ChapterScene>()->getChapterLayer()->getCard(10)->worldBoundingBox();
    const Vec2 at{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
    Director::instance().queueTouch(TouchPhase::Began, at);
    frames(1);
    Director::instance().queueTouch(TouchPhase::Ended, at);
    ASSERT_TRUE(runUntil([] {
        GameScene* level = running<GameScene>();
        return level && level->getTouchLayer()->isTouchEnabled();   // "GO"
    }, 600));
    GameScene* level = running<GameScene>();
    PlayerControls keys([](TouchPhase phase, Vec2 to) { Director::instance().queueTouch(phase, to); });
    auto frame = [&] {
        keys.beforeFrame();
        Director::instance().mainLoopStep();
    };
    frames(60);   // the first bubble is loaded
    keys.press(Control::Fire, 1);
    for (int i = 0; i < 6 && !level->getRunningBubble(); ++i) frame();
    EXPECT_NE(level->getRunningBubble(), nullptr) << "Fire shot";
    for (int i = 0; i < 120; ++i) frame();
    keys.press(Control::Pause, 1);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_TRUE(level->getIsPause()) << "Pause paused";
}

// Round after round of levels, left by each of the routes the level's dialogs offer, leave
// nothing behind: a level lies on the one chapter scene it was started from, the grid and the
// home map stand alone, and no dialog of a screen gone by is still listed as open.
TEST_F(ChapterMapTest, RoundsOfLevelsLeaveNoScenesOrDialogsBehind) {
    enum Route { Grid, Replay, Boosters, Next, Home };
    const std::pair<Route, const char*> routes[] = {
        {Grid, "back to the grid"}, {Replay, "replay"}, {Boosters, "the boosters (a lost level)"},
        {Next, "next level"}, {Home, "home"}};
    for (const auto& [route, what] : routes) {
        SCOPED_TRACE(what);
        restart();
        progressTo(12, 2, 2);
        Session::sharedSession()->setSelectedLargeLevel(2);
        Director::instance().runWithScene(ChapterScene::create());
        frames(20);
        // In a level, the chapter scene beneath and its grid; elsewhere, the screen alone.
        auto settled = [](bool inLevel) {
            EXPECT_EQ(Director::instance().sceneStackSize(), inLevel ? 2u : 1u);
            int offStage = 0;
            for (const Dialog* dialog : PopLayerFactory::openDialogs())
                if (!dialog->isRunning()) offStage += dynamic_cast<const ChapterLayer*>(dialog) && inLevel ? 1 : 10;
            EXPECT_LE(offStage, inLevel ? 1 : 0) << "dialogs of screens gone by are listed open";
        };
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            WriteData::instance()->x_HP = WriteData::kMaxHP;
            // Into a level, from wherever the last round ended.
            if (HomeScene* home = running<HomeScene>()) {
                home->getMapLayer()->enterChapterSence(2);
                ASSERT_TRUE(runUntil([] { return running<ChapterScene>() != nullptr; }, 120));
                frames(20);
            }
            GameScene* level = running<GameScene>();
            if (!level) {
                ChapterScene* chapter = running<ChapterScene>();
                ASSERT_NE(chapter, nullptr);
                chapter->hideStrendthWindow();
                ASSERT_TRUE(chapter->startGameConfirm());
                ASSERT_TRUE(runUntil([] { return running<GameScene>() != nullptr; }, 180));
                level = running<GameScene>();
            }
            frames(30);
            settled(true);
            switch (route) {
                case Grid: ChapterSceneManager::showSelSmallChapter(); break;
                case Replay: level->restartCallBack(); break;
                case Boosters: level->failPropCallBack(); break;
                case Next: level->nextCallBack(); break;
                case Home: level->homeCallBack(); break;
            }
            ASSERT_TRUE(runUntil([level] {
                Scene* now = Director::instance().runningScene();
                return now != level && (dynamic_cast<GameScene*>(now) || dynamic_cast<ChapterScene*>(now) ||
                                        dynamic_cast<HomeScene*>(now));
            }, 240));
            frames(30);
            settled(running<GameScene>() != nullptr);
        }
    }
}

// The back key pressed while a level's life flies off (from a card, or the booster dialog's
// start) opens the question on the grid; the level then comes over it. The question is asked
// again over the level, holding it, not left unseen beneath; Cancel lets the level go on.
TEST_F(ChapterMapTest, TheBackKeyWhileALifeFliesOffAsksOverTheLevel) {
    for (bool boosters : {false, true}) {
        SCOPED_TRACE(boosters ? "the booster dialog's start" : "a card");
        restart();
        progressTo(12, 2, 2);
        Session::sharedSession()->setSelectedLargeLevel(2);
        Director::instance().runWithScene(ChapterScene::create());
        frames(20);
        ChapterScene* chapter = running<ChapterScene>();
        ASSERT_NE(chapter, nullptr);
        if (boosters) {
            chapter->showStrendthWindow();
            frames(20);
            chapter->getStrengthLayer()->startGameConfirm();
        } else {
            ASSERT_TRUE(chapter->startGameConfirm());
        }
        frames(2);
        ASSERT_EQ(running<GameScene>(), nullptr) << "the life is still on its way";
        ASSERT_NE(ExitDialog::create(), nullptr);   // the back key
        ASSERT_TRUE(runUntil([] { return running<GameScene>() != nullptr; }, 180));
        frames(2);
        GameScene* level = running<GameScene>();
        ExitDialog* asked = ExitDialog::openDialog();
        ASSERT_NE(asked, nullptr);
        EXPECT_TRUE(asked->isRunning()) << "the question is on the level's stage";
        EXPECT_TRUE(level->getIsPause());
        asked->cancelCallBackHandler(nullptr);
        frames(1);
        EXPECT_FALSE(level->getIsPause());
        EXPECT_EQ(ExitDialog::openDialog(), nullptr);
    }
}
