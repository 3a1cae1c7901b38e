// The results of a won level (stars, first-time rewards, the save), the completion percentage,
// the descent speed of a level, the rewards row and the way to the next level.
#include "../scenario/LevelScene.h"

#include <cmath>

#include "ChapterScene.h"
#include "HomeScene.h"
#include "NotEnoughStarDialog.h"
#include "SuccessDialog.h"
#include "engine/scene/Label.h"

using leveltest::LevelScene;

namespace {
struct ResultCase {
    int oldStars;
    int score;
    int todayStars;
    int maxStars;
    int gold;    // paid by this play
    int bombs;   // kind 31
    int steel;   // kind 30
};

// Level 1 of the fixture: two stars above 300 (10 gold, 1 bomb, 2 steel), three above 600
// (20 gold, 5 steel).
const ResultCase kResults[] = {
    {0, 300, 1, 1, 0, 0, 0},    // equal to the two-star score is one star
    {0, 301, 2, 2, 10, 1, 2},
    {0, 600, 2, 2, 10, 1, 2},   // equal to the three-star score is two
    {1, 601, 3, 3, 30, 1, 7},   // both star levels for the first time
    {2, 601, 3, 3, 20, 0, 5},   // only the three-star reward is new
    {2, 150, 1, 2, 0, 0, 0},    // a worse play keeps the best stars
    {3, 700, 3, 3, 0, 0, 0},    // three stars again pay nothing
};
}  // namespace

TEST_F(LevelScene, StarsAndFirstTimeRewardsOfAWonLevel) {
    for (const ResultCase& c : kResults) {
        SCOPED_TRACE(testing::Message() << "old " << c.oldStars << ", score " << c.score);
        SetUp();
        startLevel();
        WriteData* save = WriteData::instance();
        save->getsmallChapterInfo(1)->m_maxStarNum = c.oldStars;
        const int gold = save->x_gold;
        const int bombs = save->getPropNum(31);
        const int steel = save->getPropNum(30);
        setScore(c.score);
        scene->save();

        WriteData stored;
        ASSERT_TRUE(stored.loadInfo());
        const smallChapterInfo* entry = stored.getsmallChapterInfo(1);
        EXPECT_EQ(entry->m_todayStarNum, c.todayStars);
        EXPECT_EQ(entry->m_maxStarNum, c.maxStars);
        EXPECT_EQ(entry->m_curScore, c.score);
        EXPECT_EQ(stored.x_gold - gold, c.gold);
        EXPECT_EQ(stored.getPropNum(31) - bombs, c.bombs);
        EXPECT_EQ(stored.getPropNum(30) - steel, c.steel);
        EXPECT_EQ(Session::sharedSession()->newStarNum, c.todayStars);
        EXPECT_EQ(Session::sharedSession()->oldStarNum, c.oldStars);

        // The rewards row of the success dialog lists what this play paid.
        const SuccessDialog::Rewards row = SuccessDialog::newRewards(c.oldStars, c.todayStars, 1);
        EXPECT_EQ(row.gold, c.gold);
        int rowSteel = 0;
        for (const auto& [kind, count] : row.props)
            if (kind == 30) rowSteel = count;
        EXPECT_EQ(rowSteel, c.todayStars == 3 && c.steel > 0 ? 5 : c.steel) << "three-star count replaces two-star";
        TearDown();
    }
}

TEST_F(LevelScene, RewardsArePaidOnceAndTheBestScoreKept) {
    startLevel();
    setScore(700);
    scene->save();
    const int gold = WriteData::instance()->x_gold;
    EXPECT_EQ(countPlays("sound_bestScore"), 1);

    setScore(650);
    scene->save();
    WriteData stored;
    ASSERT_TRUE(stored.loadInfo());
    EXPECT_EQ(stored.x_gold, gold) << "the second three-star win pays nothing";
    EXPECT_EQ(stored.getsmallChapterInfo(1)->m_maxScore, 700);
    EXPECT_EQ(stored.getsmallChapterInfo(1)->m_curScore, 650);
    EXPECT_EQ(countPlays("sound_bestScore"), 1) << "no new best score";
}

TEST_F(LevelScene, ALevelWithoutASaveEntryStoresNothingButStillShowsTheDialog) {
    Session::sharedSession()->selectedSmallLevel = 9;   // no such level in the fixture game
    startLevel();
    setScore(700);
    scene->keyDeal();
    frames(100);
    EXPECT_TRUE(scene->getIsStop());
    EXPECT_NE(scene->getSuccessDialog(), nullptr);
    EXPECT_EQ(Session::sharedSession()->newStarNum, 0);
    EXPECT_EQ(WriteData::instance()->x_gold, 100);
}

TEST(FlowRules, CompletionPercentage) {
    struct Case {
        unsigned current, total;
        int percent;
    };
    const Case cases[] = {
        {40, 120, 66},    // 33.3 rounded up: 34 left
        {0, 120, 100}, {120, 120, 0}, {1, 120, 99},
        {130, 120, 0},    // more than at the start (spat or split bubbles)
        {0, 0, 100},
        {7, 100, 93}, {14, 100, 86}, {29, 100, 71},   // whole quotients stay whole
        {3, 1000, 99},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameScene::completePercent(c.current, c.total), c.percent) << c.current << " of " << c.total;
}

TEST(FlowRules, BaseDescentSpeed) {
    struct Case {
        int level, last;
        float speed;
    };
    const Case cases[] = {
        {10, 108, 0.35f}, {15, 108, 0.35f}, {108, 108, 0.55f}, {16, 115, 0.352f}, {61, 107, 0.45f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(GameScene::baseSpeedFor(c.level, c.last), c.speed, 1e-5) << "level " << c.level;
}

TEST_F(LevelScene, NextLevelRoutes) {
    WriteData* save = WriteData::instance();
    // Chapter 2 needs 6 stars; chapter 1 holds 4.
    save->getsmallChapterInfo(1)->m_maxStarNum = 1;
    save->getsmallChapterInfo(2)->m_maxStarNum = 1;
    save->getsmallChapterInfo(3)->m_maxStarNum = 2;
    Session::sharedSession()->selectedSmallLevel = 3;
    startLevel();
    frames(1);
    scene->nextCallBack();
    NotEnoughStarDialog* notice = scene->getNotEnoughStarDialog();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(PopLayerFactory::isPopUp(notice));
    EXPECT_NE(notice->getMessageLabel()->string().find('2'), std::string::npos) << notice->getMessageLabel()->string();
    EXPECT_EQ(Session::sharedSession()->getSelectedSmallLevel(), 4);

    notice->closeCallBackHandler(nullptr);
    EXPECT_FALSE(PopLayerFactory::isPopUp(notice));
    EXPECT_EQ(Session::sharedSession()->getSelectedSmallLevel(), 3) << "back to the chapter just played";
    frames(60);
    EXPECT_NE(dynamic_cast<ChapterScene*>(Director::instance().runningScene()), nullptr);
}

TEST_F(LevelScene, NextLevelOpensTheChapterWhenTheStarsSufficeAndPlaysItAtOnce) {
    WriteData* save = WriteData::instance();
    for (int level = 1; level <= 3; ++level) save->getsmallChapterInfo(level)->m_maxStarNum = 2;
    Session::sharedSession()->selectedSmallLevel = 3;
    startLevel();
    frames(1);
    const int lives = save->x_HP;
    scene->nextCallBack();
    EXPECT_EQ(save->getOpenLargeID(), 2);
    ASSERT_TRUE(runUntil([this] { return Director::instance().runningScene() != scene; }, 300));
    auto* next = dynamic_cast<GameScene*>(Director::instance().runningScene());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getLevelId(), 4);
    EXPECT_EQ(save->x_HP, lives - 1);
}

TEST_F(LevelScene, NextAfterTheLastLevelGoesHome) {
    Session::sharedSession()->selectedSmallLevel = 5;
    startLevel();
    frames(1);
    scene->nextCallBack();
    frames(60);
    EXPECT_NE(dynamic_cast<HomeScene*>(Director::instance().runningScene()), nullptr);
}
