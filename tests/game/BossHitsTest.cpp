#include "BossScene.h"

namespace {
const Vec2 kStraightUp{246, 500};
}  // namespace

// A bomb whose blast reaches the boss, and a steel shot whose first hit is the boss, each cost it
// one hit point; neither shot sticks, and the steel goes no further.
TEST_F(BossScene, BlastsAndSteelHitTheBossOnce) {
    const struct {
        const char* what;
        BubbleType shot;
        std::vector<std::string> rows;
        float lower;
        int sticking;   // bubbles of the shot's kind left on the board
    } cases[] = {
        {"a bomb beside the boss", BubbleBomb, {"3 3 3 3 101 3 3 3 3"}, 0, 0},
        {"steel meeting the boss first", BubbleSteel, {"3 3 3 3 3 3 3 3 3", ". . . . 101 . . . ."}, 300, 0},
    };
    for (const auto& c : cases) {
        SetUp();
        boss().hp = 5;
        boss().spitBallIntervalTime = 100;
        boss().passiveSkills = {{0, 0, {2}}};   // the hit spits nothing
        makeBoard(c.rows);
        board->setPosition(0, -c.lower);
        const unsigned before = board->countAllBalls();
        fire(c.shot, kStraightUp);
        ASSERT_TRUE(runTurn()) << c.what;
        ASSERT_NE(scene->getBoss(), nullptr) << c.what;
        EXPECT_EQ(scene->getBoss()->getCurrentHP(), 4) << c.what;
        EXPECT_EQ(countKind(c.shot), c.sticking) << c.what;
        EXPECT_LT(board->countAllBalls(), before + 1) << c.what;
        EXPECT_FALSE(scene->getIsPass()) << c.what;
    }
}

// The energy prop clears the lowest five rows; a boss among them loses one hit point and stays.
TEST_F(BossScene, TheEnergyPropHitsABossInItsRows) {
    boss().hp = 5;
    boss().spitBallIntervalTime = 100;
    boss().passiveSkills = {{0, 0, {2}}};
    std::vector<std::string> rows(8, ". . . . 4 . . . .");
    rows[6] = ". . . . 101 . . . .";
    makeBoard(rows, 8);
    board->setPosition(0, -200);   // every row on screen
    scene->deepSeaBomb();
    seconds(0.5f);
    ASSERT_NE(scene->getBoss(), nullptr);
    EXPECT_EQ(scene->getBoss()->getCurrentHP(), 4);
    EXPECT_EQ(board->getBoss()->getIndexRow(), 7u);
    EXPECT_FALSE(scene->getIsPass());
}

// Once the boss is beaten the win is on its way: a tap fires nothing. And should a landing still
// be in its pause when the goal is taken (here the win called at once), it is dropped, not
// finished on the bubbles the win has just taken away.
TEST_F(BossScene, AfterTheGoalIsTakenNoShotLeavesAndAPendingLandingIsDropped) {
    boss().hp = 1;
    boss().spitBallIntervalTime = 100;
    boss().passiveSkills = {{0, 0, {2}}};
    makeBoard({"3 3 3 . 101 . . . 3"});
    board->addTopBar();
    scene->startupBoss();
    fire(BubbleBasic1, kStraightUp);
    ASSERT_TRUE(runTurn());
    ASSERT_TRUE(scene->getIsPass());
    fire(BubbleBasic2, Vec2{60, 500});
    Director::instance().runFrames(10);
    EXPECT_EQ(scene->getRunningBubble(), nullptr) << "no shot after the last hit";
    EXPECT_NE(scene->getLoadedBubble(), nullptr);
    seconds(1.5f);
    EXPECT_EQ(board->countAllBalls(), 0u);
    EXPECT_TRUE(scene->getIsEnd());

    SetUp();
    makeBoard({"2 2 2 2 2 2 2 2 40"});
    board->setPosition(0, -100);
    fire(BubbleBasic2, kStraightUp);
    for (int i = 0; i < 30 && !scene->getRunningBubble(); ++i) Director::instance().runFrames(1);
    ASSERT_NE(scene->getRunningBubble(), nullptr) << "the shot has left";
    for (int i = 0; i < 120 && scene->getRunningBubble(); ++i) Director::instance().runFrames(1);
    ASSERT_EQ(scene->getRunningBubble(), nullptr) << "the shot has landed";
    ASSERT_GT(board->countAllBalls(), 1u) << "its burst is still to come";
    scene->keyDeal();
    seconds(1.0f);
    EXPECT_EQ(board->countAllBalls(), 0u);
    EXPECT_TRUE(scene->getIsEnd());
}
