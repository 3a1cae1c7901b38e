#include "ShotScene.h"
#include "WriteData.h"

namespace {
constexpr float kShootX = 246;
const Vec2 kStraightUp{kShootX, 500};  // meets (1, 5) and sticks in (2, 5)

// Runs the turn and lists the score's increases, one entry per frame that changed it.
std::vector<int> awardsOfTurn(ShotScene& t, GameScene* scene, bool& finished) {
    std::vector<int> awards;
    int last = scene->getScoreData().getScore();
    Director::instance().runFrames(1);
    for (int i = 0; i < 600; ++i) {
        Director::instance().runFrames(1);
        int now = scene->getScoreData().getScore();
        if (now != last) awards.push_back(now - last);
        last = now;
        if (!scene->getIsShoot() && !scene->getRunningBubble() && !scene->getLoadedBubble()) {
            finished = true;
            return awards;
        }
    }
    (void)t;
    finished = false;
    return awards;
}
}  // namespace

TEST_F(ShotScene, GroupsOfThreeOrMoreBurstOneByOneWithTheirAwards) {
    struct Case {
        const char* what;
        std::string topRow;
        std::vector<int> awards;  // one bubble every 0.03 s
        unsigned left;            // bubbles on the board afterwards
    };
    const Case cases[] = {
        {"a pair and the shot: 2 is no group", "3 3 3 3 1 3 3 3 3", {}, 10},
        {"a group of 3", "3 3 3 3 1 1 3 3 3", {100, 100, 100}, 7},
        {"a group of 5", "3 3 3 1 1 1 1 3 3", {100, 100, 100, 200, 300}, 5},
    };
    for (const auto& c : cases) {
        SetUp();
        makeBoard({c.topRow});
        fire(BubbleBasic1, kStraightUp);
        bool finished = false;
        EXPECT_EQ(awardsOfTurn(*this, scene, finished), c.awards) << c.what;
        EXPECT_TRUE(finished) << c.what;
        EXPECT_EQ(board->countAllBalls(), c.left) << c.what;
        EXPECT_EQ(countPlays("sound_ballDispel"), int(c.awards.size())) << c.what;
        EXPECT_EQ(countPlays("sound_ballClack"), 1) << c.what;
        // Display copies of the burst bubbles are gone with the sequence.
        EXPECT_EQ(board->getMarkLayer()->childCount(), 0u) << c.what;
    }
}

TEST_F(ShotScene, BubblesHangingFromTheGroupDropScoringOneHundredMoreEach) {
    // (2,6), (3,7), (4,7), (5,7) hang only from the pair (1,5)-(1,6); the shot completes the group.
    makeBoard({
        ". . . . 1 1 . . .",
        ". . . . . 4 . . .",
        ". . . . . . 4 . .",
        ". . . . . . 4 . .",
        ". . . . . . 4 . .",
    });
    fire(BubbleBasic1, kStraightUp);
    bool finished = false;
    // The drop is scored at once (100 + 200 + 300 + 400), then the group bursts one by one.
    EXPECT_EQ(awardsOfTurn(*this, scene, finished), (std::vector<int>{1000, 100, 100, 100}));
    EXPECT_TRUE(finished);
    EXPECT_EQ(board->countAllBalls(), 0u);
    EXPECT_EQ(board->getLastBallIndex(), 0u);
    EXPECT_EQ(board->getMapBottomToWorld(), 0.0f);
    // The falling copies jump and fade on the mark layer, and are gone after 5 s.
    EXPECT_EQ(board->getMarkLayer()->childCount(), 4u);
    Director::instance().runFrames(5 * 60);
    EXPECT_EQ(board->getMarkLayer()->childCount(), 0u);
}

TEST_F(ShotScene, DroppedCollectablesPayTheirOwnWay) {
    struct Case {
        BubbleType hanging;  // in (2, 6), hanging only from the group
        int score;           // of the whole turn: the group's 300 and the collectable's share
        int gold;
    };
    const Case cases[] = {{BubbleGold, 300, 10}, {BubbleStar, 800, 0}, {BubbleWater, 300, 0}};
    for (const auto& c : cases) {
        SetUp();
        makeBoard({". . . . 1 1 . . .", ". . . . . " + std::to_string(int(c.hanging))});
        const int goldBefore = WriteData::instance()->x_gold;
        fire(BubbleBasic1, kStraightUp);
        ASSERT_TRUE(runTurn()) << c.hanging;
        Director::instance().runFrames(60);  // the coin's 0.9 s flight to the gold icon
        EXPECT_EQ(scene->getScoreData().getScore(), c.score) << c.hanging;
        EXPECT_EQ(WriteData::instance()->x_gold - goldBefore, c.gold) << c.hanging;
        EXPECT_EQ(board->countAllBalls(), 0u) << c.hanging;
    }
}

TEST_F(ShotScene, CombosCountBurstingShotsWithinThreeSeconds) {
    makeBoard({"3 3 3 3 1 1 3 3 3"});
    auto refillPair = [&] {
        board->addBubble(BubbleBasic1, 1, 5);
        board->addBubble(BubbleBasic1, 1, 6);
    };
    struct Step {
        const char* what;
        int clock;        // seconds after the start
        BubbleType shot;
        int combo;        // combo count after the turn
        int scoreGain;    // of the whole turn
        float speed;      // the board's push right after the burst
    };
    const Step steps[] = {
        {"first burst", 0, BubbleBasic1, 1, 300, -0.2f},
        {"2 s later: combo 2 and a 200 bonus", 2, BubbleBasic1, 2, 500, -0.32f},
        {"a shot that bursts nothing resets", 3, BubbleBasic2, 0, 0, 0},
        {"the next burst starts again at 1", 4, BubbleBasic1, 1, 300, -0.26f},
        {"3 s later is too late", 7, BubbleBasic1, 1, 300, -0.2f},
    };
    for (const Step& s : steps) {
        Clock::set(kStartTime + s.clock);
        if (!board->getBall(1, 5)) refillPair();
        if (board->getBall(2, 5)) board->removeBubble(2, 5);
        int before = scene->getScoreData().getScore();
        fire(s.shot, kStraightUp);
        for (int i = 0; i < 60 && !scene->getSpeedLocked(); ++i) Director::instance().runFrames(1);
        if (s.scoreGain > 0) {
            EXPECT_TRUE(scene->getSpeedLocked()) << s.what;
            EXPECT_FLOAT_EQ(scene->getSpeed(), s.speed) << s.what;
        }
        ASSERT_TRUE(runTurn()) << s.what;
        EXPECT_EQ(scene->getComboCount(), s.combo) << s.what;
        EXPECT_EQ(scene->getScoreData().getScore() - before, s.scoreGain) << s.what;
        EXPECT_EQ(countPlays("sound_connect2"), s.combo == 2 ? 1 : 0) << s.what;  // the combo banner
        AudioService::instance().clearRecords();
        Director::instance().runFrames(31);  // the push lasts 0.5 s
        EXPECT_FALSE(scene->getSpeedLocked()) << s.what;
    }
}

TEST_F(ShotScene, BigBurstPlaysTheBigScoreSoundFromTheFourteenthBubble) {
    // Rows 1 and 2 of colour 1 minus (2,5): the shot there joins a group of 18.
    makeBoard({"1 1 1 1 1 1 1 1 1", "1 1 1 1 . 1 1 1 1"});
    fire(BubbleBasic1, kStraightUp);
    ASSERT_TRUE(runTurn());
    EXPECT_EQ(countPlays("sound_ballDispel"), 18);
    EXPECT_EQ(countPlays("sound_getMaxScore"), 18 - 13);
    EXPECT_EQ(countPlays("sound_link5"), 1);  // the chain banner for 12 or more
    EXPECT_EQ(board->countAllBalls(), 0u);
}

namespace {
// A level scene whose flying bubble can be put anywhere, for meetings a flight rarely produces.
class PlacedShotScene : public GameScene {
public:
    static PlacedShotScene* make() { return initAndAutorelease(new PlacedShotScene()); }
    void flyFrom(BubbleType type, Vec2 at) {
        putShootBubble(type);
        runningBubble_ = loadedBubble_;
        loadedBubble_ = nullptr;
        runningPosition_ = at;
        step_ = {0, 0};
        isShoot_ = true;
    }
};
}  // namespace

// A shot whose centre got inside a packed board in one step meets a bubble without a free
// neighbour: it takes the nearest free cell one ring further out, or, with none there either,
// is dropped without touching the board; a bomb too, which blasts nothing then.
TEST_F(ShotScene, AShotInsideAPackedBoardFindsTheNextRingOrIsDropped) {
    struct Case {
        const char* what;
        unsigned fullRows;
        Postion lands;  // (0, 0): nowhere
        BubbleType shot = BubbleBasic2;
    };
    const Case cases[] = {
        {"three full rows: (4,5) below", 3, {4, 5}},
        {"five full rows: no free cell two rings out", 5, {}},
        {"a bomb and no free cell two rings out", 5, {}, BubbleBomb},
    };
    for (const auto& c : cases) {
        Director::instance().reset();
        PlacedShotScene* placed = PlacedShotScene::make();
        ASSERT_NE(placed, nullptr);
        Director::instance().runWithScene(placed);
        Director::instance().runFrames(1);
        GameMainShootLayer* packed = placed->getMainShootLayer();
        packed->setMapRows(c.fullRows);
        for (unsigned r = 1; r <= c.fullRows; ++r)
            for (unsigned col = 1; col <= 9; ++col) packed->addBubble(BubbleBasic3, r, col);
        placed->flyFrom(c.shot, packed->convertToWorldSpace(packed->getAbsolutePostion(2, 5)));
        Director::instance().runFrames(1);
        EXPECT_EQ(placed->getRunningBubble(), nullptr) << c.what;
        unsigned expected = c.fullRows * 9 + (c.lands.isNone() ? 0 : 1);
        EXPECT_EQ(packed->countAllBalls(), expected) << c.what;
        if (!c.lands.isNone()) {
            BubbleSprite* landed = packed->getBall(c.lands);
            ASSERT_NE(landed, nullptr) << c.what;
            EXPECT_EQ(landed->getBubbleType(), c.shot) << c.what;
        }
        EXPECT_NE(packed->getBall(1, 1), nullptr) << c.what << ": the top-left corner stays";
        Director::instance().runFrames(10);
        EXPECT_FALSE(placed->getIsShoot()) << c.what;  // the turn ended either way
    }
}
