#include <gtest/gtest.h>

#include "../scenario/ShotScene.h"
#include "GameMainShootLayer.h"
#include "engine/scene/SpriteBatch.h"

// The board as a layer: bubbles at whole-unit cell centres in the atlas batch, and the searches
// that look at the screen.
class BoardLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::instance().reset();
        registerBubbleFrames();
        board = GameMainShootLayer::create();
        ASSERT_NE(board, nullptr);
        board->retain();
        board->setHeadMarkHeight(70);
        board->setMapRows(8);
    }
    void TearDown() override {
        board->release();
        Director::instance().reset();
    }
    GameMainShootLayer* board = nullptr;
};

TEST_F(BoardLayerTest, AddedBubblesSitAtWholeUnitCentresInTheBatch) {
    BubbleSprite* first = board->addBubble(BubbleBasic1, 1, 1);
    ASSERT_NE(first, nullptr);
    Vec2 exact = board->getAbsolutePostion(1, 1);
    EXPECT_FLOAT_EQ(exact.x, 29.625f);
    EXPECT_EQ(first->position(), Vec2(29, float(int(exact.y))));
    EXPECT_EQ(first->parent(), board->getBatchNode());
    EXPECT_EQ(board->getBatchNode()->parent(), board->getMapLayer());
    EXPECT_EQ(first->getIndexRow(), 1u);
    EXPECT_EQ(board->getBall(1), first);
    EXPECT_EQ(board->addBubble(BubbleBasic1, 2, 10), nullptr);  // no such cell

    BubbleSprite* deep = board->addBubble(BubbleBasic2, 12, 9);  // below the map: still a cell
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(board->getLastBall(), deep);
    EXPECT_TRUE(board->removeBubble(deep));
    EXPECT_EQ(board->getLastBall(), first);
    EXPECT_FALSE(board->removeBubble(12, 9));
    BubbleSprite* offBoard = BubbleSprite::create(BubbleBasic1, 0, 0);
    EXPECT_FALSE(board->removeBubble(offBoard));  // row 0: not on the board
    EXPECT_EQ(board->getBatchNode()->childCount(), 1u);
}

TEST_F(BoardLayerTest, ScreenSearchesFollowTheDescendingBoard) {
    // Rows 1..8 of an 8-row map; the bottom row sits at 800 - 5 * 46 = 570, row 1 at 892.
    for (unsigned r = 1; r <= 8; ++r) board->addBubble(r == 6 ? BubbleWater : BubbleType(r % 3 + 1), r, 3);
    EXPECT_EQ(board->getMapBottomToWorld(), float(int(board->getAbsolutePostion(8, 3).y)));
    // Visible: world y <= 730. Rows 5..8 (y 708, 662 ... 570) are on screen.
    EXPECT_EQ(board->getCurrentShowLine(), 5);
    std::vector<Postion> seen;
    for (BubbleSprite* b : board->getVisualAreaBubble()) seen.emplace_back(b->getIndexRow(), b->getIndexColumn());
    EXPECT_EQ(seen, (std::vector<Postion>{{8, 3}, {7, 3}, {6, 3}, {5, 3}}));
    // Kinds of rows 8..5: 3, 2, water, 3 -> each once in order; basic colours skip the water.
    EXPECT_EQ(board->getVisualAreaAllBubbleTypes(), (std::vector<BubbleType>{BubbleBasic3, BubbleBasic2, BubbleWater}));
    EXPECT_EQ(board->getVisualAreaBaseBubbleTypes(), (std::vector<BubbleType>{BubbleBasic3, BubbleBasic2}));

    board->setPosition(0, -200);  // the board has descended by 200
    EXPECT_EQ(board->getCurrentShowLine(), 1);
    EXPECT_EQ(board->getVisualAreaBubble().size(), 8u);
    board->setPosition(0, -600);  // rows 7 and 8 have left the bottom of the screen
    EXPECT_TRUE(board->getVisualAreaBubble().empty());  // the scan stops at the first one off screen
    EXPECT_FLOAT_EQ(board->getMapBottomToWorld(), float(int(board->getAbsolutePostion(8, 3).y)) - 600);
}

TEST_F(BoardLayerTest, NearestFreeNeighbourIsMeasuredInWorldSpace) {
    BubbleSprite* target = board->addBubble(BubbleBasic1, 4, 5);  // even row
    board->setPosition(0, -300);
    Vec2 centre = board->convertToWorldSpace(board->getAbsolutePostion(4, 5));
    Layer* screen = Layer::create();
    BubbleSprite* shot = BubbleSprite::create(BubbleBasic2, int(centre.x), int(centre.y - 40));
    screen->addChild(shot);
    // Straight below the centre: (5,6) and (5,5) are equally near; the later one wins.
    shot->setPosition(centre.x, centre.y - 40);
    EXPECT_EQ(board->getAroundEmptyPostionByTarget(target, shot), Postion(5, 5));
    shot->setPosition(centre.x - 30, centre.y + 5);
    EXPECT_EQ(board->getAroundEmptyPostionByTarget(target, shot), Postion(4, 4));
    EXPECT_TRUE(board->getAroundEmptyPostionByTarget(nullptr, shot).isNone());
}
