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
