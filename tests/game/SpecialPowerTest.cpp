// The power shots and props: bomb blast radii, the freeze, the steel arrow's flight and range,
// the energy prop and the wave.
#include "SpecialScene.h"

namespace {
const std::string kTopRow = "1 1 1 1 1 1 1 1 1";
}

class PowerScene : public SpecialScene {
protected:
    // The first frame on which the steel shot started fading; -1 if it never did.
    float steelFadeHeight(int maxFrames = 120) {
        Director::instance().runFrames(1);
        for (int i = 0; i < maxFrames; ++i) {
            Director::instance().runFrames(1);
            if (scene->getSteelFading()) return scene->getRunningPosition().y;
            if (!scene->getRunningBubble() && !scene->getLoadedBubble()) return -1;
        }
        return -1;
    }
    // Moves the board down the screen (it hangs 754 units up with its first row by default).
    void lowerBoard(float by) { board->setPosition(0, -by); }
};

TEST_F(PowerScene, TheBombBlastReachesOneTwoOrThreeStepsByItsBooster) {
    // Straight up the bomb meets (1, 5) and explodes in (2, 5), whose occupied neighbours are
    // (1, 5) and (1, 6); the blast spreads along the top row from there.
    struct Case {
        int effect;
        std::string left;
        int points;
    };
    const Case cases[] = {
        {-1, "1 1 1 1 . . 1 1 1", 200},
        {0, "1 1 1 . . . . 1 1", 500},
        {1, "1 1 . . . . . . 1", 1200},
        {2, kTopRow, 0},
        {-2, kTopRow, 0},
    };
    for (const auto& c : cases) {
        restart();
        setEffect(StrengthEffectBomb, c.effect);
        makeBoard({kTopRow});
        fire(BubbleBomb, kStraightUp);
        ASSERT_TRUE(runTurn()) << c.effect;
        EXPECT_EQ(boardRows(2), (std::vector<std::string>{c.left, ". . . . . . . . ."})) << c.effect;
        EXPECT_EQ(scene->getScoreData().getScore(), c.points) << c.effect;
        EXPECT_EQ(countPlays("sound_bomb."), 1) << c.effect;
        EXPECT_EQ(scene->getComboCount(), 0) << c.effect;
    }
}

TEST_F(PowerScene, StonesSurviveTheBlastAndTheKeyEndsIt) {
    // Without a booster the blast list is (1,6), (1,5), (1,7), (1,4).
    makeBoard({"1 1 1 1 28 1 1 1 1"});
    fire(BubbleBomb, kStraightUp);
    ASSERT_TRUE(runTurn());
    EXPECT_EQ(boardRows(1).front(), "1 1 1 . 28 . . 1 1");
    EXPECT_EQ(scene->getScoreData().getScore(), 300);

    // The key third in the list wins the level: the blast scored the two before it (200 of its
    // own) and never reached (1,4); the key rule then gives 100 for the key and 200 ... 700 for
    // the six bubbles left, (1,4) among them.
    restart();
    makeBoard({"1 1 1 3 1 1 40 1 1"});
    fire(BubbleBomb, kStraightUp);
    ASSERT_TRUE(runTurn());
    EXPECT_TRUE(scene->getIsPass());
    EXPECT_EQ(scene->getScoreData().getScore(), 200 + 100 + 2700);
}

TEST_F(PowerScene, IceFreezesTheBoardForSixSecondsAndASecondIceStartsAgain) {
    makeBoard({kTopRow});
    fire(BubbleIce, kStraightUp);
    ASSERT_TRUE(runTurn());
    EXPECT_EQ(kindAt(2, 5), 0) << "the ice bubble does not stick";
    EXPECT_EQ(countPlays("sound_iceUp"), 1);
    ASSERT_TRUE(scene->getIsIce());
    EXPECT_NE(scene->getCenterMarkLayer()->childByTag(10001), nullptr);

    runSeconds(3);
    fire(BubbleIce, kStraightUp);  // about 3.3 s into the first freeze
    ASSERT_TRUE(runTurn());
    runSeconds(3.5f);              // past the first freeze's end
    EXPECT_TRUE(scene->getIsIce());
    EXPECT_NE(scene->getCenterMarkLayer()->childByTag(10001), nullptr);
    runSeconds(2.6f);              // six seconds from the second ice
    EXPECT_FALSE(scene->getIsIce());
    EXPECT_EQ(scene->getCenterMarkLayer()->childByTag(10001), nullptr);
}

TEST_F(PowerScene, TheIceBoosterLengthensTheFreeze) {
    setEffect(StrengthEffectIce, 3);
    makeBoard({kTopRow});
    fire(BubbleIceStrong, kStraightUp);
    ASSERT_TRUE(runTurn());
    runSeconds(8.5f);
    EXPECT_TRUE(scene->getIsIce());
    runSeconds(1);
    EXPECT_FALSE(scene->getIsIce());
}

TEST_F(PowerScene, SteelThatMissesFadesAtTheEndOfItsRangeAndStillScores) {
    // Straight up from y 100 at 40 a frame: 140, 180, ... The board's rows (754 and 708) lie
    // beyond the plain range.
    struct Case {
        const char* what;
        BubbleType kind;
        int effect;
        float fadeAt;  // the first height past the range
        int tips;
    };
    const Case cases[] = {
        {"plain: 550, with the booster tip", BubbleSteel, 0, 580, 1},
        {"boosted, effect 2: 550 + 2 rows = 642, no tip", BubbleSteelStrong, 2, 660, 0},
    };
    for (const auto& c : cases) {
        restart();
        setEffect(StrengthEffectSteel, c.effect);
        makeBoard({kTopRow, ". . . . 2 . . . ."});
        fire(c.kind, kStraightUp);
        EXPECT_FLOAT_EQ(steelFadeHeight(), c.fadeAt) << c.what;
        EXPECT_EQ(steelTips(), c.tips) << c.what;
        ASSERT_TRUE(runTurn()) << c.what;
        EXPECT_EQ(scene->getRunningBubble(), nullptr) << c.what;
        EXPECT_EQ(board->countAllBalls(), 10u) << c.what;
        EXPECT_EQ(scene->getScoreData().getScore(), 100) << c.what;
    }
}

TEST_F(PowerScene, SteelDestroysWhatItTouchesUntilTheTopOfTheMap) {
    struct Case {
        const char* what;
        BubbleType kind;
        int effect;
        float lower;   // how far the board is moved down
    };
    const Case cases[] = {
        {"plain, the board within range", BubbleSteel, 0, 300},
        {"boosted far enough for the board where it hangs", BubbleSteelStrong, 5, 0},
    };
    for (const auto& c : cases) {
        restart();
        setEffect(StrengthEffectSteel, c.effect);
        makeBoard({"1 1 1 . 1 1 . 1 1", ". . . . 2 3 . . ."});
        lowerBoard(c.lower);
        fire(c.kind, kStraightUp);
        EXPECT_FLOAT_EQ(steelFadeHeight(), -1) << c.what;
        ASSERT_TRUE(runTurn()) << c.what;
        // (2,5), (1,5) and (1,6) lie on its way; (2,6), out of its reach, hung from them only
        // and falls when the flight ends.
        EXPECT_EQ(boardRows(2), (std::vector<std::string>{"1 1 1 . . . . 1 1", ". . . . . . . . ."})) << c.what;
        EXPECT_EQ(countPlays("sound_ballHitArrowBombClack"), 3) << c.what;
        // Three destroyed (100 each), the drop of (2,6) (100) and the flight's own 100.
        EXPECT_EQ(scene->getScoreData().getScore(), 500) << c.what;
        EXPECT_EQ(steelTips(), 0) << c.what;
    }
}

TEST_F(PowerScene, AKeyOrABossStopsTheSteelShotOnTheNextFrame) {
    for (const char* stopper : {". . . . 40 . . . .", ". . . . 101 . . . ."}) {
        restart();
        makeBoard({kTopRow, stopper});
        lowerBoard(300);
        fire(BubbleSteel, kStraightUp);
        if (std::string(stopper).find(" 40 ") != std::string::npos) {
            // (2,5), 408 up, is met at 380: the key wins the level at once and the level's
            // frame stops there, the steel bubble with it.
            EXPECT_FLOAT_EQ(steelFadeHeight(), -1) << stopper;
            EXPECT_EQ(steelTips(), 0) << stopper;
            EXPECT_TRUE(scene->getIsPass()) << stopper;
            EXPECT_TRUE(scene->getIsEnd()) << stopper;
        } else {
            // The boss is hit there; the shot ends one frame later, fading with the tip.
            EXPECT_FLOAT_EQ(steelFadeHeight(), 420) << stopper;
            EXPECT_EQ(steelTips(), 1) << stopper;
        }
        ASSERT_TRUE(runTurn()) << stopper;
        // It touched only the stopper; what the hit does to it is the key's or the boss's rule.
        EXPECT_EQ(countPlays("sound_ballHitArrowBombClack"), 1) << stopper;
    }
}

TEST_F(PowerScene, EnergyClearsTheLowestFiveRows) {
    // Twelve rows, one bubble each; lowered so that every row is on screen.
    std::vector<std::string> rows(12, ". . . . 4 . . . .");
    struct Case {
        const char* what;
        unsigned keyRow;  // 0: no key
        int points;       // the clearing's own awards
    };
    const Case cases[] = {
        {"rows 8 to 12 go", 0, 800},
        // The key wins the level; the clearing scored rows 12 and 11 only.
        // The key then gives 100 and the nine rows above it 200 ... 1000.
        {"a key in row 10 ends the clearing", 10, 200 + 100 + 5400},
    };
    for (const auto& c : cases) {
        restart();
        std::vector<std::string> map = rows;
        if (c.keyRow) map[size_t(c.keyRow - 1)] = ". . . . 40 . . . .";
        makeBoard(map, 12);
        lowerBoard(400);
        scene->setIsReady(true);
        scene->deepSeaBomb();
        EXPECT_TRUE(scene->getIsShoot()) << c.what;
        EXPECT_FALSE(scene->getIsFalling()) << c.what;
        EXPECT_EQ(countPlays("sound_electric"), 1) << c.what;
        runSeconds(0.3f);
        EXPECT_EQ(board->countAllBalls(), 12u) << "nothing before 0.4 s: " << c.what;
        runSeconds(0.2f);
        EXPECT_FALSE(scene->getIsShoot()) << c.what;
        EXPECT_TRUE(scene->getIsFalling()) << c.what;
        EXPECT_EQ(scene->getScoreData().getScore(), c.points) << c.what;
        EXPECT_EQ(scene->getIsPass(), c.keyRow != 0) << c.what;
        if (c.keyRow) continue;
        for (unsigned r = 1; r <= 12; ++r) EXPECT_EQ(kindAt(r, 5) != 0, r <= 7) << c.what << " row " << r;
    }
}

TEST_F(PowerScene, PropsThatActAtOnceWaitForAReadyLevelWithoutAFlight) {
    makeBoard({kTopRow});
    // Not ready: nothing.
    scene->setIsReady(false);
    scene->deepSeaBomb();
    scene->waveBall();
    EXPECT_FALSE(scene->getIsShoot());
    EXPECT_EQ(countPlays("sound_electric") + countPlays("sound_waveShoot"), 0);

    scene->setIsReady(true);
    fire(BubbleBasic2, kStraightUp);
    Director::instance().runFrames(6);
    ASSERT_NE(scene->getRunningBubble(), nullptr);
    const float speed = scene->getSpeed();
    scene->waveBall();
    scene->deepSeaBomb();
    EXPECT_FALSE(scene->getSpeedLocked());
    EXPECT_EQ(scene->getSpeed(), speed);
    EXPECT_EQ(countPlays("sound_electric") + countPlays("sound_waveShoot"), 0);
    ASSERT_TRUE(runTurn());
    EXPECT_EQ(board->countAllBalls(), 10u);
}

TEST_F(PowerScene, TheWavePushesTheBoardUpForItsDuration) {
    struct Case {
        int effect;
        float pushEnds;  // seconds after the prop: 0.3 s rise, then (a + 3) * 46 / 8 * 0.04
    };
    for (Case c : {Case{0, 0.99f}, Case{1, 1.22f}}) {
        restart();
        setEffect(StrengthEffectWave, c.effect);
        makeBoard({kTopRow});
        scene->setIsReady(true);
        scene->waveBall();
        EXPECT_TRUE(scene->getSpeedLocked()) << c.effect;
        EXPECT_TRUE(scene->getIsShoot()) << c.effect;
        EXPECT_EQ(countPlays("sound_waveShoot"), 1) << c.effect;
        runSeconds(0.35f);
        EXPECT_FLOAT_EQ(scene->getSpeed(), -8.0f) << c.effect;
        runSeconds(c.pushEnds - 0.35f - 0.05f);
        EXPECT_TRUE(scene->getIsShoot()) << c.effect;
        runSeconds(0.1f);
        EXPECT_FALSE(scene->getIsShoot()) << c.effect;
        EXPECT_FALSE(scene->getSpeedLocked()) << c.effect;
        EXPECT_FLOAT_EQ(scene->getSpeed(), scene->getBaseSpeed()) << c.effect;
        EXPECT_EQ(board->countAllBalls(), 9u) << "the wave removes nothing";
    }
}
