#include "BossScene.h"

namespace {
// Rows 1..5 of a five-row board: row 1 at world y 754 sits behind the top bar, rows 2..5 show.
std::vector<std::string> promptBoard(const char* lowest) {
    return {"3 . . . . . . . .", "3 . . . . . . . .", "3 . . . . . . . .", "3 . . . . . . . .", lowest};
}
}  // namespace

TEST_F(BossScene, ANewKindPromptShowsOnceForWhicheverOfItsKindsComesFirstAndNeverAgain) {
    PromptData& prompts = Session::sharedSession()->getGameConfig().promptData;
    prompts.promptNewBalls = {{901, {29, 31}, 0, 0, ""}};
    makeBoard(promptBoard("3 31 . . . . . . 29"));

    scene->promptNewBall();
    std::vector<AlertDialog*> open = alerts();
    ASSERT_EQ(open.size(), 1u);
    AlertDialog* dialog = open.front();
    EXPECT_EQ(scene->getPromptDialog(), dialog);
    EXPECT_TRUE(scene->getIsPause());
    EXPECT_TRUE(WriteData::instance()->isPrompt(901));
    EXPECT_TRUE(prompts.promptNewBalls.empty());
    EXPECT_FALSE(dialog->isCloseShown());
    ASSERT_NE(dialog->getPositiveMenu(), nullptr);
    ASSERT_NE(dialog->getIconSprite(), nullptr);
    // The bottom row is looked at first, right to left: 29 is the kind shown.
    EXPECT_EQ(dialog->getIconSprite()->displayFrame(), SpriteFrameCache::instance().frame("29.png"));
    EXPECT_FLOAT_EQ(dialog->getIconSprite()->scale(), 1.5f);
    ASSERT_NE(dialog->getContentSprite(), nullptr);
    EXPECT_EQ(dialog->getContentSprite()->displayFrame(), SpriteFrameCache::instance().frame("prompt_901.png"));

    dialog->positiveCallBackHandler(nullptr);   // "Know"
    EXPECT_FALSE(scene->getIsPause());
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(scene->getPromptDialog(), nullptr);

    scene->promptNewBall();
    EXPECT_TRUE(alerts().empty());
    // A later run reads the whole list again; what the save marks as shown is dropped.
    prompts.promptNewBalls = {{901, {29, 31}, 0, 0, ""}, {904, {33}, 0, 0, ""}};
    Session::sharedSession()->clearPromptData();
    ASSERT_EQ(prompts.promptNewBalls.size(), 1u);
    EXPECT_EQ(prompts.promptNewBalls.front().id, 904);
}

TEST_F(BossScene, APropPromptWaitsForItsLevelAndLineAndGivesThePresent) {
    PromptData& prompts = Session::sharedSession()->getGameConfig().promptData;
    // This level's id is far above 5 and below 200000; the top row on screen is row 2.
    prompts.promptProps = {
        {902, 31, 200000, 9, 5, 0, ""},   // a later level's: never here
        {903, 30, 5, 1, 3, 0, ""},        // shows once row 1 comes below the top bar
    };
    makeBoard(promptBoard("3 . . . . . . . ."));
    WriteData* save = WriteData::instance();
    const int steelBefore = save->getPropNum(30);

    scene->promptNewBall();
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(board->getCurrentShowLine(), 2);
    board->setPosition(0, -30);
    EXPECT_EQ(board->getCurrentShowLine(), 1);
    scene->promptNewBall();
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_TRUE(save->isPrompt(903));
    EXPECT_FALSE(save->isPrompt(902));
    EXPECT_TRUE(save->isActiveProp(30));
    EXPECT_EQ(save->getPropNum(30) - steelBefore, 3);
    ASSERT_EQ(prompts.promptProps.size(), 1u);
    EXPECT_EQ(prompts.promptProps.front().id, 902);

    // Nothing more while the prompt holds the level.
    alerts().front()->positiveCallBackHandler(nullptr);
    scene->promptNewBall();
    EXPECT_TRUE(alerts().empty());
}

TEST_F(BossScene, AShotPromptShowsWhenItsKindIsLoaded) {
    Session::sharedSession()->getGameConfig().promptData.promptShootBalls = {{904, 31, 0, ""}};
    makeBoard(promptBoard("3 . . . . . . . ."));
    WriteData::instance()->prompt = {20, 21, 22, 23};   // no tutorial in the way
    for (BubbleType kind : {BubbleBasic1, BubbleBomb}) {
        scene->createPrepareBubble(scene->getPrepareStartX(), scene->getPrepareStartY(), kind);
        scene->loadShootBubble();
        seconds(0.4f);
        ASSERT_NE(scene->getLoadedBubble(), nullptr);
        ASSERT_EQ(scene->getLoadedBubble()->getBubbleType(), kind);
        EXPECT_EQ(alerts().size(), kind == BubbleBomb ? 1u : 0u) << int(kind);
    }
    EXPECT_TRUE(WriteData::instance()->isPrompt(904));
    EXPECT_EQ(alerts().front()->getIconSprite()->displayFrame(), SpriteFrameCache::instance().frame("31.png"));
}
