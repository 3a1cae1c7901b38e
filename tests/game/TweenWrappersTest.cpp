/*
 * Drives the TweenUtil action helpers on nodes attached to the fixture's layer and checks
 * position, scale, rotation, opacity and callbacks at chosen frames. A test adds a node, starts a
 * helper, then steps time with frames(), where 60 frames make one second. Frame counts add up
 * within a test, so changing one step shifts every later check in it.
 */
#include "TweenFixture.h"
#include "TweenUtil.h"

namespace {

using Wrappers = TweenTest;

// Receives both callback shapes, and its count shows that a callback came exactly once. The
// callbacks are bound to its address, so it has to outlive the frames that may fire them.
struct Calls {
    int count = 0;
    Node* node = nullptr;
    void done() { ++count; }
    void doneWith(Node* n) {
        ++count;
        node = n;
    }
};

TEST_F(Wrappers, RunActionRemoveWaitsItsDelayOrASecond) {
    // A negative delay selects the one-second default; the other two are used as given.
    for (float delay : {-1.0f, 0.5f, 2.0f}) {
        SCOPED_TRACE(delay);
        Node* node = Node::create();
        layer->addChild(node);
        TweenUtil::runActionRemove(node, delay);
        float wait = delay < 0 ? 1.0f : delay;
        // Stops one frame short of the wait, then steps two, so the removal is pinned to the
        // boundary without depending on the exact frame.
        frames(framesFor(wait) - 1);
        EXPECT_EQ(node->parent(), layer);
        frames(2);
        EXPECT_EQ(layer->childCount(), 0u);
    }
}

TEST_F(Wrappers, RepeatRotateKeepsTurningTheSameWay) {
    Node* key = Node::create();
    layer->addChild(key);
    TweenUtil::toRepeatRotate(key, 1.0f, 7);
    EXPECT_NE(key->actionByTag(7), nullptr);
    // The angle keeps growing past a full turn, to 900 degrees after five half turns, so turning
    // back or starting over at 360 would fail.
    for (int half = 1; half <= 5; ++half) {
        frames(60);
        EXPECT_NEAR(key->rotation(), 180.0f * half, 0.01f) << "after " << half << " s";
    }

    // This overload makes the child itself; tag 8 marks both the child and the action on it.
    TweenUtil::toRepeatRotate(layer, "test/ct.png", 10, 20, 2.0f, 8, 0.5f);
    Node* glow = layer->childByTag(8);
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->position(), Vec2(10, 20));
    EXPECT_FLOAT_EQ(glow->scale(), 0.5f);
    EXPECT_NE(glow->actionByTag(8), nullptr);
}

TEST_F(Wrappers, ScaleOutEndsFadedThenCallsBack) {
    Node* node = Node::create();
    layer->addChild(node);
    Calls calls;
    TweenUtil::toScaleOut(node, 0.2f, 1.6f, 0.15f, 1.0f, Callback<>(&calls, &Calls::done));
    // 12 frames are the 0.2 s growth to 1.6, and the next 9 the 0.15 s return to 1.0.
    frames(12);
    EXPECT_FLOAT_EQ(node->scale(), 1.6f);
    frames(9);
    EXPECT_FLOAT_EQ(node->scale(), 1.0f);
    EXPECT_EQ(calls.count, 0);
    frames(12);   // 0.2 s fade
    EXPECT_EQ(node->opacity(), 0);
    EXPECT_EQ(calls.count, 1);
}

TEST_F(Wrappers, RepeatFadeOutBlinksTheGivenTimesThenCallsBackWithTheNode) {
    Node* node = Node::create();
    layer->addChild(node);
    Calls calls;
    TweenUtil::toRepeatFadeOut(node, 0.3f, 2, Callback<Node*>(&calls, &Calls::doneWith));
    frames(18);
    EXPECT_EQ(node->opacity(), 0);
    // The run ends 0.5 s after the first fade-out, with the node opaque again.
    frames(framesFor(0.5f) - 1);   // second blink under way
    EXPECT_EQ(calls.count, 0);
    frames(2);
    EXPECT_EQ(calls.count, 1);
    EXPECT_EQ(calls.node, node);
    EXPECT_EQ(node->opacity(), 255);
}

TEST_F(Wrappers, MoveByGoesThereWaitsAndComesBack) {
    Node* node = Node::create();
    node->setPosition(50, 50);
    layer->addChild(node);
    TweenUtil::MoveBy(node, 0.1f, {50, 50}, {60, 70});
    // Three legs of 6 frames, 0.1 s each: out, hold, back.
    frames(6);
    EXPECT_EQ(node->position(), Vec2(60, 70));
    frames(6);
    EXPECT_EQ(node->position(), Vec2(60, 70));
    frames(6);
    EXPECT_EQ(node->position(), Vec2(50, 50));
}

TEST_F(Wrappers, EaseOutWaitsThenOvershootsAndSettles) {
    Node* node = Node::create();
    layer->addChild(node);
    Calls calls;
    TweenUtil::toEaseOut(node, 1.0f, {0, 100}, 0.5f, Callback<Node*>(&calls, &Calls::doneWith));
    frames(30);
    EXPECT_EQ(node->position(), Vec2(0, 0));
    // The end position alone can't show an overshoot, so the peak is sampled on every frame.
    float highest = 0;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        highest = std::max(highest, node->position().y);
    }
    EXPECT_GT(highest, 100.5f);
    EXPECT_EQ(node->position(), Vec2(0, 100));
    EXPECT_EQ(calls.count, 1);
}

TEST_F(Wrappers, ForeverWrappersCarryTheirTagsAndSkewComesBack) {
    Node* node = Node::create();
    layer->addChild(node);
    TweenUtil::SkeweForever(node, 0.5f, 10, 0.1f, 1);
    TweenUtil::scaleForever(node, 1.01f, 0.99f, 1.0f, 2);
    // Ten seconds is many periods, so an action that ended would have lost its tag by now.
    frames(600);
    EXPECT_NE(node->actionByTag(1), nullptr);
    EXPECT_NE(node->actionByTag(2), nullptr);

    Node* banner = Node::create();
    layer->addChild(banner);
    TweenUtil::toSkew(banner, 0.5f, -20);
    frames(30);
    EXPECT_FLOAT_EQ(banner->skewY(), -20);
    frames(30);
    EXPECT_FLOAT_EQ(banner->skewY(), 0);
    EXPECT_EQ(banner->numberOfRunningActions(), 0u);
}

TEST_F(Wrappers, JumpFadeOutLandsFadedAndIsRemoved) {
    Node* copy = Node::create();
    copy->setPosition(100, 100);
    layer->addChild(copy);
    TweenUtil::toJumpFadeOut(copy, 0.3f, {100, 100}, 20, 1);
    // Halfway through the 18-frame jump the node is near its peak, 20 above the start.
    frames(9);
    EXPECT_GT(copy->position().y, 110);
    frames(9);
    EXPECT_EQ(copy->position(), Vec2(100, 100));
    EXPECT_EQ(copy->opacity(), 0);
    // Removal comes 5 s after the start: 0.3 s of jump plus 4.7 s.
    frames(framesFor(4.7f) + 1);
    EXPECT_EQ(layer->childCount(), 0u);
}

}  // namespace
