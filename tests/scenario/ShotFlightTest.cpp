/*
 * Follows a shot from the release of the aim to its landing, mostly by stepping the director a
 * frame at a time and reading the scene's step and running bubble. Each test builds a board, fires
 * a bubble at a point on the screen and then checks the flight or the cell it ends in. Where a
 * table of cases calls SetUp again, every case needs a new board, because the expected bubble
 * counts, scores and sound counts start from nothing.
 */
#include <cmath>

#include "ShotScene.h"

namespace {
// Shoot start on the 480 x 800 design screen is (246, 100); the walls are at 24.75 and 455.25.
constexpr float kShootX = 246, kShootY = 100;
// Both values are exact as floats, so the rebound test can use == to tell which wall was hit last.
constexpr float kLeftWall = 24.75f, kRightWall = 455.25f;
// Nine bubbles of colour 3 make no group with a shot of colour 2, so the shot sticks and the board
// goes from 9 to 10.
const std::vector<std::string> kTopRowOfThrees = {"3 3 3 3 3 3 3 3 3"};
}  // namespace

TEST_F(ShotScene, StraightShotFliesUpAndLandsBelowTheTopRow) {
    makeBoard(kTopRowOfThrees);
    fire(BubbleBasic2, {kShootX, 500});
    Director::instance().runFrames(1);  // dispatched: the shooter turns
    EXPECT_NEAR(scene->getStep().x, 0.0f, 1e-4f);
    EXPECT_NEAR(scene->getStep().y, 35.0f, 1e-4f);
    Director::instance().runFrames(1);
    EXPECT_EQ(scene->getRunningBubble(), nullptr);  // nothing flies during the 0.05 s turn
    Director::instance().runFrames(1);              // the third frame since the release
    ASSERT_NE(scene->getRunningBubble(), nullptr);
    EXPECT_TRUE(scene->getIsShoot());
    EXPECT_EQ(scene->getLoadedBubble(), nullptr);
    EXPECT_FLOAT_EQ(scene->getRunningPosition().y, kShootY + 35);  // the first step runs at launch

    // The resting place is copied before the landing, to measure the nudge against and to check
    // that the bubble returns to it.
    const Vec2 hit = board->getBall(1, 5)->position();
    while (scene->getRunningBubble()) Director::instance().runFrames(1);
    // The bubbles around the landing are nudged along the shot's direction and come back.
    EXPECT_GT(board->getBall(1, 5)->numberOfRunningActions(), 0u);
    // Six frames is partway through the nudge. The shot flew straight up, so the bubble must be
    // above its resting place.
    Director::instance().runFrames(6);
    EXPECT_GT(board->getBall(1, 5)->position().y, hit.y);
    ASSERT_TRUE(runTurn());
    // It meets (1, 5) at y = 730 and takes its nearest free neighbour, (2, 5).
    EXPECT_EQ(kindAt(2, 5), 2);
    EXPECT_EQ(board->countAllBalls(), 10u);
    Director::instance().runFrames(30);  // the nudges are over
    EXPECT_EQ(board->getBall(2, 5)->position(), Vec2(252, 708));  // cell centre in whole units
    EXPECT_EQ(board->getBall(1, 5)->position(), hit);
    EXPECT_EQ(countPlays("sound_ballShoot"), 1);
}

TEST_F(ShotScene, ShotsRefusedByAngleOrPlace) {
    struct Case {
        const char* what;
        Vec2 at;
    };
    // The angle is taken from the shooter at (246, 100): aiming at (480, 158) gives atan(58 /
    // 234), about 13.9 degrees, and (480, 170) gives atan(70 / 234), about 16.7, so the smallest
    // allowed angle lies between them.
    const Case cases[] = {
        {"level with the shooter", {300, kShootY}},
        {"below the shooter", {300, 50}},
        {"just above, far left (near 180 degrees)", {0, kShootY + 1}},
        {"just above, far right (near 0 degrees)", {480, kShootY + 1}},
        {"13.9 degrees to the right", {480, 158}},
        {"in the top bar band", {kShootX, 736}},
    };
    makeBoard(kTopRowOfThrees);
    // The cases share one scene on purpose. A refused shot must leave it ready for the next, and
    // the allowed shot at the end shows that the aim was what stopped the others.
    for (const auto& c : cases) {
        fire(BubbleBasic2, c.at);
        // An accepted shot launches on the third frame, so ten frames are enough to see that none
        // did.
        Director::instance().runFrames(10);
        EXPECT_EQ(scene->getRunningBubble(), nullptr) << c.what;
        EXPECT_FALSE(scene->getIsShoot()) << c.what;
        EXPECT_NE(scene->getLoadedBubble(), nullptr) << c.what;
    }
    // 16.7 degrees is allowed.
    fire(BubbleBasic2, {480, 170});
    Director::instance().runFrames(5);
    EXPECT_NE(scene->getRunningBubble(), nullptr);
}

TEST_F(ShotScene, SteelFliesFasterThanOtherKinds) {
    struct Case {
        BubbleType type;
        float speed;
    };
    // The step is already set on the frame that dispatches the touch, so no flight is needed. The
    // aim is slanted, 100 across and 300 up, hence the length of the step is compared and not its
    // y alone.
    for (const Case& c : {Case{BubbleBasic4, 35}, Case{BubbleSteel, 40}, Case{BubbleSteelStrong, 40}}) {
        SetUp();
        makeBoard(kTopRowOfThrees);
        fire(c.type, {kShootX + 100, 400});
        Director::instance().runFrames(1);
        Vec2 step = scene->getStep();
        EXPECT_NEAR(std::hypot(step.x, step.y), c.speed, 1e-3f) << c.type;
    }
}

TEST_F(ShotScene, ReboundsOffBothWallsKeepingTheVerticalSpeed) {
    struct Case {
        const char* what;
        Vec2 aim;
        float firstWall;
    };
    const Case cases[] = {
        {"aimed right", {kShootX + 300, kShootY + 100}, kRightWall},
        {"aimed left", {kShootX - 300, kShootY + 100}, kLeftWall},
    };
    for (const auto& c : cases) {
        SetUp();
        makeBoard(kTopRowOfThrees);
        fire(BubbleBasic2, c.aim);
        // After four frames the shot has made two steps of about 33 units sideways, from 246 to
        // about 312 for the right aim. It is still short of the wall, so the speeds read here are
        // those before any rebound.
        Director::instance().runFrames(4);
        ASSERT_NE(scene->getRunningBubble(), nullptr) << c.what;
        const float vy = scene->getStep().y;
        std::vector<float> walls;  // x of each rebound, in order
        float vx = scene->getStep().x;
        while (scene->getRunningBubble()) {
            Director::instance().runFrames(1);
            // The landing frame leaves no running bubble, so its step and position are not
            // compared.
            if (!scene->getRunningBubble()) break;
            EXPECT_FLOAT_EQ(scene->getStep().y, vy) << c.what;
            // A changed horizontal step marks a rebound. The position read in that same frame must
            // be exactly the wall's x, not a point beyond it.
            if (scene->getStep().x != vx) {
                EXPECT_FLOAT_EQ(scene->getStep().x, -vx) << c.what;
                walls.push_back(scene->getRunningPosition().x);
                vx = scene->getStep().x;
            }
            // Bounds the loop: a shot that kept bouncing without landing would fail here instead
            // of hanging the test.
            ASSERT_LT(walls.size(), 20u) << c.what;
        }
        // Guards walls[0] below and makes sure that both walls were met.
        ASSERT_GE(walls.size(), 2u) << c.what;
        EXPECT_FLOAT_EQ(walls[0], c.firstWall) << c.what;
        for (size_t i = 1; i < walls.size(); ++i)
            EXPECT_FLOAT_EQ(walls[i], walls[i - 1] == kLeftWall ? kRightWall : kLeftWall) << c.what;
        EXPECT_EQ(countPlays("sound_ballRebound"), int(walls.size())) << c.what;
        EXPECT_EQ(board->countAllBalls(), 10u) << c.what;  // and it landed
    }
}

TEST_F(ShotScene, LandsInTheFreeCellNearestToTheShot) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        Vec2 aim;
        Postion cell;
    };
    // The second aim drifts 20 units left for every 400 up, so near y = 730 it is about 31 units
    // left of the start, enough to pass the centre of (1, 5) and land in the other neighbour. In
    // the third case columns 4 to 6 of the top row are empty, so nothing stops the shot before the
    // ceiling.
    const Case cases[] = {
        {"straight up meets (1,5) right of its centre", kTopRowOfThrees, {kShootX, 500}, {2, 5}},
        {"slightly left meets (1,5) left of its centre", kTopRowOfThrees, {kShootX - 20, 500}, {2, 4}},
        {"an empty column: it rises to the ceiling", {"3 3 3 . . . 3 3 3", "3 3 . . . . 3 3 3"},
         {kShootX, 500}, {1, 5}},
    };
    for (const auto& c : cases) {
        SetUp();
        makeBoard(c.rows);
        fire(BubbleBasic2, c.aim);
        ASSERT_TRUE(runTurn()) << c.what;
        EXPECT_EQ(kindAt(c.cell.row, c.cell.column), 2) << c.what;
    }
}

TEST_F(ShotScene, CollectablesAreFlownThrough) {
    struct Case {
        BubbleType collectable;
        int score;
        const char* sound;
        int plays;  // the collection's sound, and the removal's own for water
    };
    const Case cases[] = {
        {BubbleWater, 0, "sound_ballHitEmpty", 2},
        {BubbleStar, 500, "sound_getScore", 1},
        {BubbleScore, 100, "sound_getScore", 1},
    };
    for (const auto& c : cases) {
        SetUp();
        // The four empty cells put the collectable in column 5 of the second row, right in the
        // path of a straight shot.
        makeBoard({"3 3 3 3 3 3 3 3 3", ". . . . " + std::to_string(int(c.collectable))});
        fire(BubbleBasic2, {kShootX, 500});
        ASSERT_TRUE(runTurn()) << c.collectable;
        // The collectable in (2, 5) is gone and the shot went on to stick in its place.
        EXPECT_EQ(kindAt(2, 5), 2) << c.collectable;
        // Nine from the top row and the shot. Had the shot stuck to the collectable instead, there
        // would be 11.
        EXPECT_EQ(board->countAllBalls(), 10u) << c.collectable;
        // The shot bursts nothing, so the score is the collectable's alone.
        EXPECT_EQ(scene->getScoreData().getScore(), c.score) << c.collectable;
        EXPECT_EQ(countPlays(c.sound), c.plays) << c.collectable;
    }
}
