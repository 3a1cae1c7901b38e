// The special kinds on the board and from the supply: colourful and rainbow shots, the split,
// dye and question bubbles' reactions to a landing next to them, the down bubble, black stone.
#include <set>

#include "BossScene.h"
#include "SpecialBubbleRules.h"
#include "SpecialScene.h"

namespace {
const std::string kEmptyRow = ". . . . . . . . .";
}

class BoardScene : public SpecialScene {
protected:
    struct Shot {
        const char* what;
        std::vector<std::string> board;
        BubbleType kind;
        std::vector<std::string> after;
        int points;
        float lower = 0;  // the board moved down so that its first row is on screen
    };

    // Fires the case's shot straight up (it meets (1, 5) and lands in (2, 5)) and checks the
    // board and the score when the turn is over.
    void play(const Shot& c) {
        restart();
        makeBoard(c.board);
        board->setPosition(0, -c.lower);
        fire(c.kind, kStraightUp);
        ASSERT_TRUE(runTurn()) << c.what;
        EXPECT_EQ(boardRows(unsigned(c.after.size())), c.after) << c.what;
        EXPECT_EQ(scene->getScoreData().getScore(), c.points) << c.what;
    }
};

TEST_F(BoardScene, TheColourfulShotBurstsPairsAndGroupsAroundIt) {
    // The top row has no two neighbours of one colour; the shot's neighbours are (1,6), (1,5),
    // (2,4), (2,6), (3,6) and (3,5).
    const std::string top = "1 2 3 5 6 7 8 1 2";
    const Shot cases[] = {
        {"two colour-4 neighbours that touch nothing else of 4: three burst",
         {top, ". . . 4 . 4 . . ."}, BubbleColourful, {top, kEmptyRow}, 300},
        {"a colour group of two beside it: three burst",
         {top, ". . . . . 4 4 . ."}, BubbleColourful, {top, kEmptyRow}, 300},
        {"one 4 and one 3 beside it: nothing bursts and it stays",
         {top, ". . . 4 . 3 . . ."}, BubbleColourful, {top, ". . . 4 25 3 . . ."}, 0},
        // The colourful neighbour (2,6) takes in its neighbours (1,7) and (1,6), and then every
        // eligible neighbour of the shot joins: (1,5). Five in all.
        {"a colourful neighbour gathers every colour",
         {top, ". . . . . 25 . . ."}, BubbleColourful, {"1 2 3 5 . . . 1 2", kEmptyRow}, 800},
        // Wood, stone, question and black stone are never gathered.
        {"inert neighbours are never gathered",
         {"27 27 27 27 28 35 27 27 27", ". . . . . 35 . . ."}, BubbleColourful,
         {"27 27 27 27 28 35 27 27 27", ". . . . 25 35 . . ."}, 0},
        // Nor is a boss: it stays on the board to be beaten by hits.
        {"a boss beside a colourful neighbour stays",
         {"1 2 3 5 6 101 8 1 2", ". . . . . 25 . . ."}, BubbleColourful, {"1 2 3 5 . 101 . 1 2", kEmptyRow}, 500},
    };
    registerGoalFrames();
    for (const auto& c : cases) {
        play(c);
        EXPECT_EQ(countPlays("sound_ballMagicCome"), 1) << c.what;
    }
}

TEST_F(BoardScene, TheRainbowShotBurstsEveryVisibleBubbleOfTheKindItHits) {
    const Shot cases[] = {
        // It hits (1,5), colour 3: every colour-3 bubble on screen bursts, not the colour-3
        // split bubble (11), and the rainbow itself.
        {"exact kind only", {"3 3 1 4 3 4 3 2 11", "3 . . . . . . . ."}, BubbleRainbow,
         {". . 1 4 . 4 . 2 11", kEmptyRow}, 1200, 100},
        {"wood hit: all visible wood", {"27 27 1 1 27 1 1 27 27"}, BubbleRainbow, {". . 1 1 . 1 1 . .", kEmptyRow},
         1200, 100},
        // Row 1 is above the top bar where the board hangs: only what is on screen goes.
        {"off-screen bubbles stay", {"3 3 1 4 3 4 3 2 2", "3 . . . . . . . ."}, BubbleRainbow,
         {"3 3 1 4 3 4 3 2 2", kEmptyRow}, 200, 0},
        {"the second rainbow kind alike", {"3 3 1 4 3 4 3 2 2"}, BubbleRainbowStrong,
         {". . 1 4 . 4 . 2 2", kEmptyRow}, 800, 100},
        // A gap above the shooter: it reaches the ceiling, sticks in (1,5) and bursts alone.
        {"ceiling: only itself", {"3 3 3 . . . 3 3 3"}, BubbleRainbow, {"3 3 3 . . . 3 3 3", kEmptyRow}, 100},
    };
    for (const auto& c : cases) play(c);
}

TEST_F(BoardScene, SplitDyeAndQuestionNeighboursReactToALanding) {
    const Shot cases[] = {
        // The split bubble of colour 2 at (1,6) has three empty neighbours besides the landed
        // bubble: (1,5), (1,7), (2,6). Four colour-2 bubbles.
        {"split with three empty neighbours", {"1 1 1 1 . 10 . 1 1"}, BubbleBasic1,
         {"1 1 1 1 2 2 2 1 1", ". . . . 1 2 . . ."}, 0},
        {"split with no empty neighbour only turns plain", {"1 1 1 1 1 10 1 1 1", ". . . . . 3 . . ."},
         BubbleBasic4, {"1 1 1 1 1 2 1 1 1", ". . . . 4 3 . . ."}, 0},
        // The dye bubble of colour 5 at (1,6): its stone and gold neighbours stay, the landed
        // colour-1 bubble and (2,6) turn 5. No points.
        {"dye paints the dyeable", {"2 2 2 2 28 21 34 2 2", ". . . . . 1 . . ."}, BubbleBasic1,
         {"2 2 2 2 28 5 34 2 2", ". . . . 5 5 . . ."}, 0},
        {"dye leaves wood and the key", {"2 2 2 2 27 21 40 2 2"}, BubbleBasic1,
         {"2 2 2 2 27 5 40 2 2", ". . . . 5 . . . ."}, 0},
    };
    for (const auto& c : cases) play(c);
    EXPECT_EQ(countPlays("sound_ballHitdye"), 1);
}

TEST_F(BoardScene, AQuestionBubbleBecomesAColourOnScreenAndScores) {
    // Colours 3 and 7 are on screen; the question bubble at (1,6) reacts to the landing.
    std::set<int> became;
    for (long seed = 1; seed <= 12; ++seed) {
        restart();
        makeBoard({"3 3 3 7 7 32 7 7 3"});
        board->setPosition(0, -100);
        fire(BubbleBasic3, kStraightUp);
        srand48(seed);
        ASSERT_TRUE(runTurn());
        became.insert(kindAt(1, 6));
        EXPECT_EQ(scene->getScoreData().getScore(), 100) << seed;
    }
    EXPECT_EQ(became, (std::set<int>{3, 7}));
}

TEST(SpecialRules, QuestionKindsComeFromTheColoursOnScreenOrAnyColour) {
    struct Case {
        std::vector<BubbleType> visible;
        float x;
        int kind;
    };
    const std::vector<BubbleType> threeSeven = {BubbleBasic3, BubbleBasic7};
    const Case cases[] = {
        {threeSeven, 0.0f, 3}, {threeSeven, 0.49f, 3}, {threeSeven, 0.5f, 7}, {threeSeven, 1.0f, 7},
        {{}, 0.0f, 1},         {{}, 0.125f, 2},        {{}, 0.99f, 8},        {{}, 1.0f, 8},
    };
    for (const auto& c : cases) EXPECT_EQ(int(SpecialBubbleRules::questionKind(c.visible, c.x)), c.kind) << c.x;
}

TEST_F(BoardScene, TheDownBubbleDropsTheBoardForAboutASecond) {
    makeBoard({"1 1 1 1 41 1 1 1 1"});
    fire(BubbleBasic2, kStraightUp);
    ASSERT_TRUE(runTurn());
    EXPECT_EQ(kindAt(1, 5), 0);
    EXPECT_EQ(kindAt(2, 5), 0) << "the shot does not stick";
    EXPECT_EQ(scene->getScoreData().getScore(), 100);
    EXPECT_EQ(countPlays("sound_ballHitDown"), 1);
    EXPECT_FLOAT_EQ(scene->getSpeed(), 5.0f);
    EXPECT_FALSE(scene->getDropControl());
    ASSERT_NE(board->childByTag(106), nullptr);
    runSeconds(0.85f);
    EXPECT_FALSE(scene->getDropControl());
    runSeconds(0.15f);  // 0.9936 s from the hit: the descent rule sets the speed again
    EXPECT_TRUE(scene->getDropControl());
    EXPECT_NE(scene->getSpeed(), 5.0f);
    EXPECT_EQ(board->childByTag(106), nullptr);
}

TEST_F(BoardScene, BlackStoneSticksWithoutBursting) {
    const Shot blackOnBlack = {"three black stones in a row stay", {"35 35 35 35 35 35 35 35 35"}, BubbleBlackStone,
                               {"35 35 35 35 35 35 35 35 35", ". . . . 35 . . . ."}, 0};
    play(blackOnBlack);
    EXPECT_EQ(countPlays("sound_ballHitBlack"), 1);
}

TEST_F(BoardScene, ADownBubbleHitDuringAFreezeDoesNotMoveTheBoard) {
    // Every bubble is a down bubble, so any meeting hits one.
    makeBoard({"41 41 41 41 41 41 41 41 41"});
    // The supply refills the shooter here, so a turn is over once nothing flies.
    auto flightOver = [this] {
        int frames = 0;
        for (; !scene->getIsShoot(); Director::instance().runFrames(1))
            if (++frames > 60) return false;  // never launched
        for (; scene->getIsShoot() || scene->getRunningBubble(); Director::instance().runFrames(1))
            if (++frames > 600) return false;
        return true;
    };
    // Let the level run its ready phase, so that the board descends; no prompt or tutorial guide
    // of the configuration stops it.
    Session::sharedSession()->getGameConfig().promptData = PromptData{};
    scene->setIsReady(false);
    runSeconds(1.2f);
    ASSERT_TRUE(scene->getIsFalling());
    fire(BubbleIce, kStraightUp);
    ASSERT_TRUE(flightOver());
    ASSERT_TRUE(scene->getIsIce());
    const float frozenAt = board->position().y;

    fire(BubbleBasic2, kStraightUp);
    ASSERT_TRUE(flightOver());
    EXPECT_EQ(board->countAllBalls(), 8u) << "one down bubble was hit";
    EXPECT_FLOAT_EQ(scene->getSpeed(), 5.0f);
    runSeconds(1.2f);  // the down effect is over, the freeze is not
    EXPECT_TRUE(scene->getDropControl());
    EXPECT_TRUE(scene->getIsIce());
    EXPECT_FLOAT_EQ(board->position().y, frozenAt);
}
