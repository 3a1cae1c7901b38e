#include "BossScene.h"
#include "GameMarkLayer.h"
#include "PauseDialog.h"
#include "engine/base/Log.h"
#include "engine/scene/ProgressBar.h"

namespace {
const Vec2 kStraightUp{246, 500};  // meets (1, 5)

// Kinds of the cells (row, columns 1..9) as a row string like the boards are drawn.
std::string rowOf(GameMainShootLayer* board, unsigned row) {
    std::string out;
    for (unsigned c = 1; c <= 9; ++c) {
        BubbleSprite* b = board->getBall(row, c);
        if (!out.empty()) out += ' ';
        out += b ? std::to_string(int(b->getBubbleType())) : ".";
    }
    return out;
}
}  // namespace

// ---- the boss's own draws ----

TEST(BossDraws, RateBallsTakeTheFirstThresholdAboveTheDraw) {
    const std::vector<RateBall> table = {{4, 50}, {6, 100}};
    const struct {
        int draw;
        BubbleType kind;
    } cases[] = {{0, BubbleBasic4}, {49, BubbleBasic4}, {50, BubbleBasic6}, {99, BubbleBasic6}};
    for (const auto& c : cases) EXPECT_EQ(Boss::pickRateBall(table, c.draw), c.kind) << "draw " << c.draw;
    // A table whose last threshold is below 100 leaves the high draws without a kind.
    EXPECT_EQ(Boss::pickRateBall({{4, 50}, {6, 90}}, 95), BubbleNone);
    EXPECT_EQ(Boss::pickRateBall({}, 0), BubbleNone);
}

TEST(BossDraws, APickFromBallsNeverTakesTheLastKindOfSeveral) {
    const std::vector<int> balls = {2, 3, 5};
    const struct {
        float x;
        BubbleType kind;
    } cases[] = {{0.0f, BubbleBasic2}, {0.49f, BubbleBasic2}, {0.5f, BubbleBasic3}, {0.9999f, BubbleBasic3}};
    for (const auto& c : cases) EXPECT_EQ(Boss::pickBall(balls, c.x), c.kind) << "x " << c.x;
    EXPECT_EQ(Boss::pickBall({7}, 0.99f), BubbleBasic7);   // a single kind is always taken
    EXPECT_EQ(Boss::pickBall({}, 0.5f), BubbleNone);
}

TEST(BossDraws, CreationTakesTheChapterRecordAndABadTableSpitsNothing) {
    Director::instance().reset();
    registerGoalFrames();
    BossData& data = testBossData(78);
    data = BossData{};
    data.hp = 4;
    data.money = 2;
    data.rateBalls = {{4, 50}, {6, 90}};
    data.passiveSkills = {{3, 9, {2, 3, 5}}};
    data.greatSkills = {{10, 3, {2}}, {20, 5, {3}}};

    Boss* boss = Boss::create(BubbleBoss1, 78, 100, 200, 1, 5);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->getBossData(), &data);   // the record itself, not a copy
    EXPECT_EQ(boss->getCurrentHP(), 4);
    EXPECT_EQ(boss->position(), Vec2(100, 200));
    EXPECT_EQ(boss->getIndexColumn(), 5u);

    // Passive batches are spitBallMinNum picks that never hold the list's last kind.
    srand48(11);
    for (int i = 0; i < 200; ++i) {
        std::vector<BubbleType> batch = boss->spitPassiveSkillBall();
        ASSERT_EQ(batch.size(), 3u);
        for (BubbleType k : batch) ASSERT_TRUE(k == BubbleBasic2 || k == BubbleBasic3) << int(k);
    }
    EXPECT_EQ(boss->spitMoneySkillBall(), std::vector<BubbleType>(2, BubbleGold));

    // Draws of 90..99 find no entry: the error line, and no kind.
    int failures = 0;
    logCaptureBegin();
    for (int i = 0; i < 200; ++i)
        if (boss->randomSpitBall() == BubbleNone) ++failures;
    std::vector<std::string> lines = logCaptureEnd();
    EXPECT_GT(failures, 0);
    EXPECT_EQ(int(std::count(lines.begin(), lines.end(), " can't random spit ball ,please check the Array")), failures);

    // Great skills in list order, each used once by this boss; the record keeps its list.
    EXPECT_FLOAT_EQ(boss->getNextGreatSkillTime(), 10);
    EXPECT_EQ(boss->spitGreatSkillBall(), std::vector<BubbleType>(3, BubbleBasic2));
    EXPECT_FLOAT_EQ(boss->getNextGreatSkillTime(), 20);
    EXPECT_EQ(boss->spitGreatSkillBall(), std::vector<BubbleType>(5, BubbleBasic3));
    EXPECT_FALSE(boss->isSkillEnd());
    EXPECT_FLOAT_EQ(boss->getNextGreatSkillTime(), 0);
    EXPECT_TRUE(boss->isSkillEnd());
    EXPECT_TRUE(boss->spitGreatSkillBall().empty());
    EXPECT_EQ(data.greatSkills.size(), 2u);
    Boss* rematch = Boss::create(BubbleBoss1, 78);
    ASSERT_NE(rematch, nullptr);
    EXPECT_EQ(rematch->getRemainingGreatSkills().size(), 2u);

    // Without a picture there is no boss; without a record, one hit beats it.
    logCaptureBegin();
    EXPECT_EQ(Boss::create(BubbleBoss12, 78), nullptr);
    lines = logCaptureEnd();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Invalid spriteFrameName: 1201.png"), lines.end());
    logSetQuiet(true);
    Boss* orphan = Boss::create(BubbleBoss2, 9999);
    logSetQuiet(false);
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(orphan->getHP(), 1);
    Director::instance().reset();
}

// ---- the fight on the level screen ----

TEST_F(BossScene, ThreeHitsBeatABossOfThreeWithPassiveAndMoneyBatches) {
    boss().hp = 3;
    boss().money = 4;
    boss().spitBallIntervalTime = 100;
    boss().rateBalls = {{4, 100}};
    boss().passiveSkills = {{2, 9, {2, 5}}};   // the last kind is never picked: always 2
    makeBoard({"3 3 3 . 101 . . . 3"});
    board->addTopBar();
    ASSERT_NE(board->getBossHpBar(), nullptr);
    ASSERT_TRUE(board->getISBossMap());
    scene->startupBoss();   // as at "GO"
    ASSERT_NE(scene->getBoss(), nullptr);
    EXPECT_EQ(scene->getBoss()->parent(), board->getMapLayer());

    const struct {
        int hp;
        float percent;
        const char* row1;
        const char* row2;
    } hits[] = {
        {2, 67, "3 3 3 2 101 2 . . 3", ". . . . . . . . ."},
        {1, 34, "3 3 3 2 101 2 2 2 3", ". . . . . . . . ."},
        {0, 0, "3 3 3 2 101 2 2 2 3", ". . . 34 34 34 34 . ."},
    };
    for (const auto& hit : hits) {
        fire(BubbleBasic1, kStraightUp);
        ASSERT_TRUE(runTurn());
        seconds(0.5f);   // the spat bubbles have reached their cells
        EXPECT_EQ(scene->getBoss()->getCurrentHP(), hit.hp);
        EXPECT_EQ(rowOf(board, 1), hit.row1) << "hp " << hit.hp;
        EXPECT_EQ(rowOf(board, 2), hit.row2) << "hp " << hit.hp;
        for (unsigned c = 1; c <= 9; ++c) {
            BubbleSprite* b = board->getBall(1, c);
            if (b) {
                EXPECT_EQ(b->position().x, float(int(board->getAbsolutePostion(1, c).x)));
            }
        }
        EXPECT_EQ(scene->getIsPass(), hit.hp == 0);
        if (hit.hp == 0) break;
        seconds(0.6f);   // the HP bar has moved
        EXPECT_FLOAT_EQ(board->getBossHpBar()->percentage(), hit.percent) << "hp " << hit.hp;
    }
    EXPECT_TRUE(scene->getBoss()->isStop());
    EXPECT_EQ(countKind(BubbleBasic1), 0);   // no shot ever stuck

    // One second after the last hit the boss is carried off and the board is scored as dropped:
    // 100 for the boss, then 200 ... 900 for the other eight bubbles; the gold gives gold.
    const int scoreBefore = scene->getScoreData().getScore();
    const int goldBefore = WriteData::instance()->x_gold;
    seconds(0.3f);
    EXPECT_EQ(board->countAllBalls(), 13u);
    seconds(0.2f);
    EXPECT_EQ(board->countAllBalls(), 0u);
    EXPECT_EQ(board->getBoss(), nullptr);
    EXPECT_EQ(scene->getScoreData().getScore() - scoreBefore, 4500);
    seconds(1.0f);
    EXPECT_EQ(WriteData::instance()->x_gold - goldBefore, 40);
    EXPECT_FLOAT_EQ(board->getBossHpBar()->percentage(), 0);
    EXPECT_TRUE(scene->getIsEnd());
}

TEST_F(BossScene, PeriodicSpitsAndTheGreatSkillWaitWhileTheLevelIsHeld) {
    boss().hp = 5;
    boss().spitBallIntervalTime = 1;
    boss().rateBalls = {{4, 100}};
    boss().passiveSkills = {{1, 1, {2}}};
    boss().greatSkills = {{2, 1, {6}}};
    makeBoard({"3 3 3 3 101 3 3 3 3", "3 3 3 3 3 3 3 3 3"});
    scene->startupBoss();
    seconds(1.05f);
    EXPECT_EQ(countKind(BubbleBasic4), 1);
    // Spat next to a bubble of the board, in a cell of its own.
    for (BubbleSprite* b : board->getAllBalls()) {
        if (b && b->getBubbleType() == BubbleBasic4) {
            EXPECT_FALSE(board->getAroundExistByBall(b).empty());
        }
    }

    scene->getBoss()->startGreatSkill();
    Holds::Token hold = scene->holdPlay("test");
    seconds(3);
    EXPECT_EQ(countKind(BubbleBasic4), 1);   // no periodic spit
    EXPECT_EQ(countKind(BubbleBasic6), 0);   // nor the great skill: the boss's clock stands too
    hold.release();
    seconds(1.05f);
    EXPECT_EQ(countKind(BubbleBasic4), 2);   // its time goes on from where it stood
    EXPECT_EQ(countKind(BubbleBasic6), 0);
    seconds(1);
    EXPECT_EQ(countKind(BubbleBasic6), 1);   // two seconds of play after the skill began
}

TEST_F(BossScene, GreatSkillsFollowTheEntranceInListOrderThroughColumnsFourToEight) {
    boss().hp = 5;
    boss().spitBallIntervalTime = 1000;
    boss().rateBalls = {{4, 100}};
    boss().passiveSkills = {{1, 1, {2}}};
    boss().greatSkills = {{10, 3, {2}}, {20, 5, {7}}};
    makeBoard({". . . 3 101 . . . ."});
    scene->startupBoss();
    scene->checkBossEntry();
    EXPECT_FALSE(scene->getIsBossEnter());   // still above the top bar
    // Lower the board until the boss's world y + 70 reaches the screen's top.
    const float y = scene->getBoss()->convertToWorldSpace().y;
    board->setPosition(0, Session::sharedSession()->getScreenHeight() - 70 - y - 1);
    scene->checkBossEntry();
    EXPECT_TRUE(scene->getIsBossEnter());
    EXPECT_TRUE(scene->getIsPause());
    seconds(2.1f);                           // the entrance animation
    EXPECT_FALSE(scene->getIsPause());

    seconds(9.8f);
    EXPECT_EQ(countKind(BubbleBasic2), 0);
    seconds(0.7f);
    EXPECT_EQ(rowOf(board, 1), ". . . 3 101 2 2 2 .");
    EXPECT_EQ(rowOf(board, 2), ". . . . . . . . .");
    seconds(20);
    EXPECT_EQ(rowOf(board, 1), ". . . 3 101 2 2 2 .");
    EXPECT_EQ(rowOf(board, 2), ". . . 7 7 7 7 7 .");
    EXPECT_TRUE(scene->getBoss()->isSkillEnd());
    seconds(60);
    EXPECT_EQ(board->countAllBalls(), 10u);
    // The next fight against this boss has both skills again.
    EXPECT_EQ(boss().greatSkills.size(), 2u);
    scene->checkBossEntry();                 // the entrance happens once
    EXPECT_FALSE(scene->getIsPause());
}

// The entrance and the pause dialog each hold the level for themselves: whichever lets go first,
// the level waits for the other.
TEST_F(BossScene, TheEntranceAndThePauseDialogHoldTheLevelEachForItself) {
    for (bool playDuringEntrance : {false, true}) {
        SCOPED_TRACE(playDuringEntrance ? "play pressed during the entrance" : "play pressed after it");
        if (playDuringEntrance) {   // a fresh scene
            TearDown();
            SetUp();
        }
        boss().hp = 5;
        boss().spitBallIntervalTime = 1000;
        boss().greatSkills = {{10, 3, {2}}};
        makeBoard({". . . 3 101 . . . ."});
        scene->startupBoss();
        const float y = scene->getBoss()->convertToWorldSpace().y;
        board->setPosition(0, Session::sharedSession()->getScreenHeight() - 70 - y - 1);
        scene->checkBossEntry();
        ASSERT_TRUE(scene->getIsBossEnter());
        seconds(0.5f);
        scene->getMarkLayer()->pauseCallBack(nullptr);   // the pause button during the entrance
        PauseDialog* dialog = scene->getMarkLayer()->getPauseDialog();
        ASSERT_NE(dialog, nullptr);
        if (playDuringEntrance) {
            dialog->closeCallBackHandler(nullptr);
            EXPECT_EQ(scene->holds().reasons(), (std::vector<std::string>{"boss entrance"}));
            seconds(1.0f);
            EXPECT_TRUE(scene->getIsPause()) << "play waits for the entrance";
            seconds(0.6f);
            EXPECT_FALSE(scene->getIsPause());
            continue;
        }
        seconds(2.0f);
        EXPECT_EQ(scene->holds().reasons(), (std::vector<std::string>{"pause dialog"}))
            << "the entrance has ended, the level stays paused";
        seconds(12.0f);
        EXPECT_EQ(countKind(BubbleBasic2), 0) << "no great skill under the pause dialog";
        dialog->closeCallBackHandler(nullptr);
        EXPECT_FALSE(scene->getIsPause());
    }
}
