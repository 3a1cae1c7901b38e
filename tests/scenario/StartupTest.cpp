// The game from its launch: the splash routes to level 1 on the first launch and to the level
// grid of the right chapter afterwards; the back key is ignored on the splash.
#include <memory>

#include "../game/MetaFixture.h"

#include "ChapterLayer.h"
#include "ChapterScene.h"
#include "ExitDialog.h"
#include "GameApplication.h"
#include "GameScene.h"
#include "HostBridge.h"

using metatest::MetaTest;

namespace {
class StartupTest : public MetaTest {
protected:
    // The game launches once the fixture has read the shipped content and made a fresh save,
    // as a start of the player finds them (not with what an earlier test left).
    void SetUp() override {
        MetaTest::SetUp();
        if (!HasFatalFailure()) app = std::make_unique<GameApplication>();
    }
    void TearDown() override {
        app.reset();
        HostBridge::setExitHandler(nullptr);
        MetaTest::TearDown();
    }
    std::unique_ptr<GameApplication> app;
};
}  // namespace

TEST_F(StartupTest, FirstLaunchOpensLevelOneWithALifeTakenAndTheFlagSaved) {
    ASSERT_TRUE(app && app->launched());
    frames(30);   // half a second: still the splash
    EXPECT_EQ(running<GameScene>(), nullptr);
    ASSERT_TRUE(runUntil([] { return running<GameScene>() != nullptr; }, 60));
    EXPECT_EQ(Session::sharedSession()->getSelectedSmallLevel(), 1);
    EXPECT_EQ(Session::sharedSession()->getSelectedLargeLevel(), 1);
    EXPECT_EQ(Director::instance().sceneStackSize(), 1u);   // no chapter scene beneath
    WriteData* data = WriteData::instance();
    EXPECT_EQ(data->x_HP, 4);
    EXPECT_FALSE(data->isFirstLaunch());
    ASSERT_TRUE(WriteData::flushSaves());   // the game's writer thread has handed the file over
    const std::string saved = metatest::readFile(WriteData::savePath());
    EXPECT_NE(saved.find("\"x_isFirstLaunch\":0"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"x_HP\":4"), std::string::npos) << saved;
    EXPECT_GE(countRecords(AudioRecord::Op::PlayMusic, "music_gamebground.mp3"), 1);
}

// A later launch opens the grid of the furthest unlocked level's chapter, or of the chapter
// before it when that one may not be entered yet.
TEST_F(StartupTest, LaterLaunchOpensTheGridOfTheRightChapter) {
    struct Case {
        int level, stars, openChapter, expectedChapter;
    } cases[] = {
        {1, 0, 1, 1},    // nothing won yet
        {14, 3, 2, 2},   // chapter 2 opened before
        {19, 3, 2, 3},   // chapter 3 asks for 11 stars; chapter 2 holds 27
        {19, 1, 2, 2},   // chapter 2 holds 9 of the 11 chapter 3 asks for
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", " + std::to_string(c.stars) + " stars");
        restart();
        progressTo(c.level, c.stars, c.openChapter);
        ASSERT_TRUE(app && app->launched());
        ASSERT_TRUE(runUntil([] { return running<ChapterScene>() != nullptr; }, 180));
        ChapterScene* scene = running<ChapterScene>();
        ASSERT_NE(scene->getChapterLayer(), nullptr);
        EXPECT_TRUE(scene->isGridShown());
        EXPECT_EQ(scene->getChapterLayer()->getChapterId(), c.expectedChapter);
        EXPECT_EQ(WriteData::instance()->x_HP, 5);   // no life taken
    }
}

TEST_F(StartupTest, BackKeyOnTheSplashDoesNothing) {
    ASSERT_TRUE(app && app->launched());
    frames(2);
    EXPECT_TRUE(HostBridge::requestExit());   // the game's handler is set ...
    frames(1);
    EXPECT_EQ(ExitDialog::openDialog(), nullptr);   // ... and it shows nothing here
    EXPECT_TRUE(PopLayerFactory::openDialogs().empty());
    EXPECT_FALSE(Director::instance().ended());
}

// Background pauses the frame loop and the music, also music switched off; the foreground
// resumes the music only while it is switched on.
TEST_F(StartupTest, BackgroundPausesAndForegroundResumesOnlyMusicSwitchedOn) {
    struct Case {
        char musicFlag;
        int resumes;
    } cases[] = {{1, 1}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.musicFlag ? "music on" : "music off");
        restart();
        ASSERT_TRUE(app && app->launched());
        frames(2);
        WriteData::instance()->x_musicFlag = c.musicFlag;
        AudioService::instance().clearRecords();
        app->enteredBackground();
        EXPECT_TRUE(Director::instance().isPaused());
        EXPECT_EQ(countRecords(AudioRecord::Op::PauseMusic), 1);
        app->enteringForeground();
        EXPECT_FALSE(Director::instance().isPaused());
        EXPECT_EQ(countRecords(AudioRecord::Op::ResumeMusic), c.resumes);
    }
}
