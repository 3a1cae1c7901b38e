/*
 * Checks what a shot that reaches the key does to the score, the gold and the board, and when the
 * key counts as having entered. Boards are built from rows of text around one key bubble. One test
 * fires and steps frames until the level is passed, then waits for the gold and the dialog; the
 * other moves the board by hand and calls keyEntry() directly.
 */
#include "BossScene.h"
#include "Key.h"

namespace {
const Vec2 kStraightUp{246, 500};  // meets (1, 5)

// The key in (1, 5) among 30 other bubbles that leave the shot's way up column 5 free.
std::vector<std::string> keyBoard(const char* lowest) {
    // The fixed rows hold 28 bubbles besides the key, so lowest must add two to reach 30.
    return {
        "3 3 3 3 40 3 3 3 3",
        "4 4 4 . . . 4 4 4",
        "4 4 4 . . . 4 4 4",
        "4 4 . . . . . 4 4",
        "4 4 . . . . . 4 4",
        lowest,
    };
}
}  // namespace

TEST_F(BossScene, TheKeyScoresOneHundredThenEveryBubbleLeftOneRadixMoreThanTheLast) {
    const struct {
        const char* what;
        const char* lowest;
        // For 30 others this is 100 + 49500 = 49600; for 29 it is 100 + 46400 = 46500.
        int award;   // all at once
        int gold;
    } cases[] = {
        // 100, then 200, 300 ... 3100 for the 30 others.
        {"thirty plain bubbles", "4 . . . . . . . 4", 100 + 100 * (2 + 31) * 30 / 2, 0},
        // The gold bubble gives its gold and no points, and takes no step of the count.
        {"twenty-nine and a gold one", "4 . . . . . . . 34", 100 + 100 * (2 + 30) * 29 / 2, 10},
    };
    for (const auto& c : cases) {
        SetUp();
        makeBoard(keyBoard(c.lowest));
        ASSERT_TRUE(board->getISKeyMap()) << c.what;
        Key* key = static_cast<Key*>(board->getKey());
        ASSERT_NE(key, nullptr);
        EXPECT_NE(key->actionByTag(Key::kRotateTag), nullptr) << "the key turns";
        ASSERT_EQ(board->countAllBalls(), 31u);
        const int goldBefore = WriteData::instance()->x_gold;

        fire(BubbleBasic1, kStraightUp);
        // Collects every change of the score frame by frame, so a single entry proves that the
        // whole award came in one frame.
        std::vector<int> awards;
        int last = scene->getScoreData().getScore();
        for (int i = 0; i < 120 && !scene->getIsPass(); ++i) {
            Director::instance().runFrames(1);
            const int now = scene->getScoreData().getScore();
            if (now != last) awards.push_back(now - last);
            last = now;
        }
        EXPECT_EQ(awards, std::vector<int>{c.award}) << c.what;
        EXPECT_TRUE(scene->getIsPass()) << c.what;
        EXPECT_TRUE(scene->getIsEnd()) << c.what;
        EXPECT_FALSE(scene->getIsShoot()) << c.what;
        EXPECT_EQ(board->countAllBalls(), 0u) << c.what;
        EXPECT_EQ(board->getKey(), nullptr) << c.what;
        EXPECT_EQ(countPlays("sound_getKey"), 1) << c.what;
        Director::instance().runFrames(60);
        EXPECT_EQ(WriteData::instance()->x_gold - goldBefore, c.gold) << c.what;
        // The 60 frames above count towards this wait, making 100 since the win.
        Director::instance().runFrames(40);   // the results follow 1.5 s after the win
        EXPECT_NE(scene->getSuccessDialog(), nullptr) << c.what;
    }
}

TEST_F(BossScene, TheKeyEntersOnceWhenItComesIntoView) {
    makeBoard(keyBoard("4 . . . . . . . 4"));
    scene->keyEntry();
    EXPECT_FALSE(scene->getIsKeyEnter());
    const float y = board->getKey()->convertToWorldSpace().y;
    // If the board stood at 0, the key ends one unit below screen height - 70: with height 800 and
    // y 900 the board goes to -171 and the key to 729.
    board->setPosition(0, Session::sharedSession()->getScreenHeight() - 70 - y - 1);
    scene->keyEntry();
    EXPECT_TRUE(scene->getIsKeyEnter());
    EXPECT_FALSE(scene->getIsPause());   // nothing else happens
}
