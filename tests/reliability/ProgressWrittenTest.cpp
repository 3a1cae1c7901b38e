// What the screens change reaches the save file: the gold of ticked boosters is never lost
// however the booster dialog is left, the life the success dialog's next takes is written, and
// the day's draw is the day the draw was pressed. Each check reads the file, as the next start
// would.
#include <gtest/gtest.h>

#include "../game/MetaFixture.h"
#include "ChapterScene.h"
#include "ChapterStrengthLayer.h"
#include "ExitDialog.h"
#include "GameScene.h"
#include "JsonUtil.h"
#include "LotteryMainLayer.h"
#include "LotteryScene.h"
#include "engine/ui/CheckBox.h"
#include "tests/support/PlayerProcess.h"
#include "tests/support/TextFiles.h"

using metatest::MetaTest;

namespace {

// The save as the next start reads it.
WriteData nextStart() {
    WriteData save;
    JsonUtil::readJsonStr(metatest::readFile(WriteData::savePath()).c_str(), save);
    return save;
}

// Level 8 offers the score booster (item 1) for 300 gold.
constexpr int kLevel = 8;
constexpr int kScoreBooster = 1;

class GoldInFlight : public MetaTest {
protected:
    ChapterStrengthLayer* dialogWith(int gold) {
        progressTo(9, 3, 1);
        WriteData::instance()->x_gold = gold;
        WriteData::instance()->saveInfo();
        Session::sharedSession()->setSelectedSmallLevel(kLevel);
        scene = ChapterScene::create();
        Director::instance().runWithScene(scene);
        frames(1);
        scene->showStrendthWindow();
        frames(30);
        return scene->getStrengthLayer();
    }
    static void tick(ChapterStrengthLayer* dialog) {
        CheckBox* box = dialog->getCheckBox(kScoreBooster);
        ASSERT_NE(box, nullptr);
        box->setSelected(true);
        dialog->checkBoxCallBack(box, CheckBoxEvent::Selected);
    }
    ChapterScene* scene = nullptr;
};

TEST_F(GoldInFlight, TheBackKeyAndOkFromTheBoosterDialogKeepAllTheGold) {
    ChapterStrengthLayer* dialog = dialogWith(500);
    ASSERT_NE(dialog, nullptr);
    tick(dialog);
    EXPECT_EQ(WriteData::instance()->x_gold, 200);  // shown as taken
    EXPECT_EQ(nextStart().x_gold, 500);             // a kill here loses nothing
    WriteData::instance()->addPrompt(77, true);     // nor does any other save meanwhile
    EXPECT_EQ(nextStart().x_gold, 500);
    nativeExitApp();
    ExitDialog* exit = ExitDialog::openDialog();
    ASSERT_NE(exit, nullptr);
    exit->okCallBackHandler(nullptr);
    EXPECT_TRUE(Director::instance().ended());
    EXPECT_EQ(nextStart().x_gold, 500);
}

TEST_F(GoldInFlight, TheStartSpendsTheGoldWithTheLifeAndALaterCloseGivesNothingBack) {
    ChapterStrengthLayer* dialog = dialogWith(500);
    ASSERT_NE(dialog, nullptr);
    tick(dialog);
    dialog->startCallBack(dialog->getStartButton(), WidgetTouch::Began);
    WriteData saved = nextStart();
    EXPECT_EQ(saved.x_gold, 200);
    EXPECT_EQ(saved.x_HP, 4);
    ASSERT_TRUE(runUntil([] { return running<GameScene>() != nullptr; }, 180));
    dialog->close();  // the dialog left behind in the chapter scene
    EXPECT_EQ(WriteData::instance()->x_gold, 200);
    EXPECT_EQ(nextStart().x_gold, 200);
}

TEST_F(GoldInFlight, ADialogGoneWithItsSceneGivesTheGoldBack) {
    ChapterStrengthLayer* dialog = dialogWith(500);
    ASSERT_NE(dialog, nullptr);
    tick(dialog);
    Director::instance().replaceScene(Scene::create());
    frames(3);  // the chapter scene and its dialog are gone
    EXPECT_EQ(WriteData::instance()->x_gold, 500);
    WriteData::instance()->saveInfo();
    EXPECT_EQ(nextStart().x_gold, 500);
}

// The same through the real player and input logs. From the level grid of a player who has won
// levels 1 and 2: the booster button, the 300 gold booster ticked, then either the back key and
// the exit dialog's OK, or Play. Points are in the 480 x 800 design space, y from the bottom.
TEST(GoldInFlightPlayer, TheBackKeyAndOkKeepTheGoldAndPlaySpendsIt) {
    if (!player::built()) GTEST_SKIP() << "the desktop player is not built";
    namespace fs = std::filesystem;
    const fs::path saves = testfiles::makeTempDir("goldplayer");
    ASSERT_FALSE(saves.empty());
    auto start = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"--headless", "--save-dir", saves.string(), "--resources", ORBFLICK_SOURCE_DIR});
        return player::run(args, saves, saves / "player.out");
    };
    for (const char* level : {"1", "2"})
        ASSERT_EQ(start({"--level", level, "--autoplay", "--clock", "1766491200"}).status, 0) << "level " << level;
    const fs::path file = saves / WriteData::kFileName;
    WriteData base;
    ASSERT_TRUE(JsonUtil::readJsonStr(testfiles::readFile(file.string()).c_str(), base));
    base.x_isFirstLaunch = 0;  // the start goes to the level grid
    base.x_gold = 500;
    const std::string baseText = JsonUtil::writeJsonStr(base);
    const std::string toTheTick =
        "orbflick-input 1\nclock 1766491300\n"
        "300 touch began 430 55\n302 touch ended 430 55\n"   // Boosters
        "420 touch began 398 627\n422 touch ended 398 627\n"; // tick the 300 gold booster
    struct Case {
        const char* what;
        std::string then;
        int gold, lives;
        bool leaves;  // the exit dialog ends the run before its log does
    } cases[] = {
        {"back key, OK", "500 back\n560 touch began 360 82\n562 touch ended 360 82\n700 end\n", 500, base.x_HP, true},
        {"Play", "500 touch began 240 50\n502 touch ended 240 50\n700 end\n", 200, base.x_HP - 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testfiles::writeFile(file.string(), baseText);
        testfiles::writeFile((saves / "moves.log").string(), toTheTick + c.then);
        fs::remove(saves / "analytics.log");
        player::Run run = start({"--replay", "moves.log"});
        ASSERT_TRUE(run.exited && run.status == 0) << run.output;
        WriteData next;
        ASSERT_TRUE(JsonUtil::readJsonStr(testfiles::readFile(file.string()).c_str(), next));
        EXPECT_EQ(next.x_gold, c.gold);
        EXPECT_EQ(next.x_HP, c.lives);
        if (c.leaves) {
            EXPECT_NE(testfiles::readFile((saves / "analytics.log").string()).find("\"event\":\"end\""),
                      std::string::npos);
        }
    }
    fs::remove_all(saves);
}

TEST_F(MetaTest, TheLifeTakenByTheSuccessDialogsNextIsSaved) {
    progressTo(3, 3, 1);
    Session::sharedSession()->setSelectedSmallLevel(1);
    GameScene* level = GameScene::create();
    ASSERT_NE(level, nullptr);
    Director::instance().runWithScene(level);
    frames(5);
    ASSERT_EQ(nextStart().x_HP, 5);
    level->nextCallBack();  // what the success dialog's next runs
    ASSERT_TRUE(runUntil([level] { return running<GameScene>() != nullptr && running<GameScene>() != level; }, 240));
    EXPECT_EQ(WriteData::instance()->x_HP, 4);
    EXPECT_EQ(nextStart().x_HP, 4);
}

// A spin pressed three seconds before midnight is credited after it; the draw belongs to the
// day of the press, so the new day's draw is free.
TEST_F(MetaTest, ASpinPressedBeforeMidnightLeavesTheNextDaysDrawFree) {
    constexpr std::int64_t kMidnight = 1'700'092'800;  // 2023-11-16 00:00:00 UTC
    progressTo(3, 3, 1);
    Clock::set(kMidnight - 3);
    Clock::setAdvanceWithFrames(true);
    LotteryScene* lottery = LotteryScene::create();
    Director::instance().runWithScene(lottery);
    frames(1);
    LotteryMainLayer* wheel = lottery->getMainLayer();
    ASSERT_NE(wheel, nullptr);
    ASSERT_FALSE(WriteData::instance()->isTodayLotteryDraw());
    const std::int64_t pressed = Clock::now();
    wheel->lotteryDrawBeginCallBack(nullptr);
    ASSERT_TRUE(wheel->isSpinning());
    ASSERT_TRUE(runUntil([wheel] { return !wheel->isSpinning(); }, 1200));
    ASSERT_GE(Clock::now(), kMidnight) << "credited after midnight";
    EXPECT_EQ(nextStart().x_LastLotteryTime, int(pressed));
    EXPECT_FALSE(WriteData::instance()->isTodayLotteryDraw());
}

}  // namespace
