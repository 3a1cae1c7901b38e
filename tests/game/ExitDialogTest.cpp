// The back key's exit dialog: one at most, pausing a level and letting it go on when cancelled;
// OK ends the analytics session and the engine.
#include "MetaFixture.h"

#include "ExitDialog.h"
#include "GameScene.h"
#include "HomeScene.h"
#include "engine/net/Analytics.h"

using metatest::MetaTest;

TEST_F(MetaTest, BackKeyTwiceInALevelShowsOneDialogAndCancelResumesIt) {
    GameScene* level = GameScene::create();
    ASSERT_NE(level, nullptr);
    Director::instance().runWithScene(level);
    frames(5);
    ASSERT_FALSE(level->getIsPause());
    nativeExitApp();
    EXPECT_TRUE(level->getIsPause());
    ExitDialog* first = ExitDialog::openDialog();
    ASSERT_NE(first, nullptr);
    nativeExitApp();
    EXPECT_EQ(metatest::countOpenDialogs<ExitDialog>(), 1);
    // The dialog is fetched again because the test claims that one is open after the second key
    // press, not that it is the same object as the first.
    ExitDialog* second = ExitDialog::openDialog();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(PopLayerFactory::isPopUp(second));
    frames(1);
    second->cancelCallBackHandler(nullptr);
    // One cancel is enough after two key presses: the pause is a state, not a count of requests.
    EXPECT_FALSE(level->getIsPause());
    // With no dialog open, openDialog answers null.
    EXPECT_EQ(ExitDialog::openDialog(), nullptr);
    EXPECT_EQ(metatest::countOpenDialogs<ExitDialog>(), 0);
    EXPECT_FALSE(Director::instance().ended());
}

TEST_F(MetaTest, ExitConfirmedEndsTheAnalyticsSessionAndTheEngine) {
    Director::instance().runWithScene(HomeScene::create());
    frames(1);
    nativeExitApp();
    ExitDialog* dialog = ExitDialog::openDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->okCallBackHandler(nullptr);
    EXPECT_TRUE(Director::instance().ended());
    EXPECT_EQ(ExitDialog::openDialog(), nullptr);
    // The log is read back from its file, so the end event must have been written out by the time
    // the OK handler returns, not merely buffered.
    const std::string log = metatest::readFile(Analytics::instance().logPath());
    EXPECT_NE(log.find("\"event\":\"end\""), std::string::npos) << log;
    EXPECT_FALSE(Analytics::instance().started());
}
