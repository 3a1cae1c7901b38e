/*
 * Checks how a bubble sprite is created, started over as a kind, and measured against another.
 * Creation looks up a picture by the kind's number in the frame cache, so the fixture registers
 * the bubble frames before each test. A failed lookup yields no bubble and one log line, which the
 * tests read by capturing the log around the call. The cache is a single shared instance, so a
 * test that changes a frame has to put the first one back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../scenario/ShotScene.h"
#include "BubbleSprite.h"
#include "Session.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"

class BubbleSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::instance().reset();
        registerBubbleFrames();
    }
    void TearDown() override { Director::instance().reset(); }
};

TEST_F(BubbleSpriteTest, CreationVariantsCarryKindPlaceAndMetrics) {
    Session* session = Session::sharedSession();
    BubbleSprite* plain = BubbleSprite::create(BubbleBomb);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getBubbleType(), BubbleBomb);
    EXPECT_EQ(plain->getIndexRow(), 0u);
    EXPECT_EQ(plain->getIndexColumn(), 0u);
    // The frame name is the kind's number plus ".png"; BubbleBomb is 31.
    EXPECT_EQ(plain->displayFrame(), SpriteFrameCache::instance().frame("31.png"));
    EXPECT_FLOAT_EQ(plain->getBubbleWidth(), session->getBubbleWidth());
    EXPECT_FLOAT_EQ(plain->getBubbleHeight(), session->getBubbleHeight());
    EXPECT_FLOAT_EQ(plain->scale(), session->getBubbleScale());
    EXPECT_FALSE(plain->getIsConnect());
    EXPECT_FALSE(plain->getIsSearch());
    EXPECT_FALSE(plain->flipX());

    BubbleSprite* placed = BubbleSprite::create(BubbleBasic2, 29, 754);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->position(), Vec2(29, 754));
    // This form sets only the position, so the row keeps its default of 0.
    EXPECT_EQ(placed->getIndexRow(), 0u);

    BubbleSprite* onBoard = BubbleSprite::create(BubbleSplit3, 29, 754, 1, 1);
    ASSERT_NE(onBoard, nullptr);
    EXPECT_EQ(onBoard->getIndexRow(), 1u);
    EXPECT_EQ(onBoard->getIndexColumn(), 1u);
    EXPECT_EQ(onBoard->getBubbleType(), BubbleSplit3);
}

TEST_F(BubbleSpriteTest, MissingFrameGivesNoBubbleAndALogLine) {
    // Both switches are undone before the assertions, because a failing ASSERT leaves the test at
    // once and would keep the log quiet and captured for later tests.
    logSetQuiet(true);
    logCaptureBegin();
    BubbleSprite* none = BubbleSprite::create(BubbleType(77), 10, 10, 2, 2);
    auto lines = logCaptureEnd();
    logSetQuiet(false);
    EXPECT_EQ(none, nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Invalid spriteFrameName: 77.png");
}

// Bubbles keep the frame of their kind once looked up; a frame replaced or taken out of the
// frame cache must show in the next bubble made or started over as that kind.
TEST_F(BubbleSpriteTest, FollowsTheFrameCacheWhenItsFramesChange) {
    SpriteFrameCache& cache = SpriteFrameCache::instance();
    // Holds its own reference, since the cache drops this frame below while the test still
    // compares with it and finally adds it back.
    Retained<SpriteFrame> first(cache.frame("3.png"));
    ASSERT_TRUE(first);
    BubbleSprite* reused = BubbleSprite::create(BubbleBasic3);
    ASSERT_NE(reused, nullptr);
    EXPECT_EQ(reused->displayFrame(), first.get());

    // Shares the texture but is another object, so comparing pointers tells the two frames apart.
    SpriteFrame* second = SpriteFrame::create(first->texture(), Rect(0, 0, 20, 20));
    cache.addFrame("3.png", second);
    // The bubble is of this kind already; starting over must still look the frame up again.
    ASSERT_TRUE(reused->startAs(BubbleBasic3));
    EXPECT_EQ(reused->displayFrame(), second);
    EXPECT_EQ(BubbleSprite::create(BubbleBasic3)->displayFrame(), second);

    cache.removeFrame("3.png");
    logSetQuiet(true);
    logCaptureBegin();
    EXPECT_EQ(BubbleSprite::create(BubbleBasic3), nullptr);
    EXPECT_FALSE(reused->startAs(BubbleBasic3));
    const auto lines = logCaptureEnd();
    logSetQuiet(false);
    // One line comes from the failed create and one from the failed startAs.
    EXPECT_EQ(lines, std::vector<std::string>(2, "Invalid spriteFrameName: 3.png"));

    cache.addFrame("3.png", first.get());   // as the other tests know it
    EXPECT_EQ(BubbleSprite::create(BubbleBasic3)->displayFrame(), first.get());
}

TEST_F(BubbleSpriteTest, DistanceAndCollisionInWorldSpace) {
    Layer* a = Layer::create();
    Layer* b = Layer::create();
    b->setPosition(0, -100);  // a board moved down by 100
    BubbleSprite* one = BubbleSprite::create(BubbleBasic1, 100, 100);
    BubbleSprite* two = BubbleSprite::create(BubbleBasic1, 100, 246);
    a->addChild(one);
    b->addChild(two);
    // The layer's offset counts: 246 - 100 = 146, which leaves 146 - 100 = 46 between the two
    // centres.
    EXPECT_EQ(two->convertToWorldSpace(), Vec2(100, 146));
    EXPECT_FLOAT_EQ(one->getDistance(two), 46.0f);
    EXPECT_TRUE(one->isCollision(two));  // exactly one bubble height counts as touching
    // Now 146.5 - 100 = 46.5, just over the touching distance.
    two->setPosition(100, 246.5f);
    EXPECT_FALSE(one->isCollision(two));
    // No real distance is negative, so -1 marks a missing bubble; isCollision must not take it for
    // a very near one.
    EXPECT_FLOAT_EQ(one->getDistance(nullptr), -1.0f);
    EXPECT_FALSE(one->isCollision(nullptr));
    BubbleSprite* loose = BubbleSprite::create(BubbleBasic1, 5, 5);
    // The result is the origin, not the bubble's own (5, 5).
    EXPECT_EQ(loose->convertToWorldSpace(), Vec2(0, 0));  // no parent
}
