/*
 * Drives injected touches through the director's dispatcher and checks which handler gets them and
 * what they do to the loaded bubble. Catcher stands in for a handler before or after the aiming
 * layer in the dispatch order, and its counters show whether a touch got that far. Touches are
 * only queued at first, so frames must run before a result is read.
 */
#include "ShotScene.h"

namespace {
// Claims every touch at a given priority and counts what it gets.
struct Catcher : TouchHandler {
    int began = 0, ended = 0;
    bool claim = true;
    bool touchBegan(const Touch&) override { ++began; return claim; }
    void touchEnded(const Touch&) override { ++ended; }
};
}  // namespace

TEST_F(ShotScene, TouchLayerForwardsOnlyOnceSwitchedOnAndAfterTheButtons) {
    makeBoard({"3 3 3 3 3 3 3 3 3"});
    Catcher below;  // something beneath the aiming layer
    Director::instance().touchDispatcher().addHandler(&below, 10, true);

    struct Case {
        const char* what;
        bool layerOn;
        int buttonPriority;   // a swallowing handler served before the layer, or 0 for none
        bool fires;
        bool reachesBelow;
    };
    const Case cases[] = {
        {"during the countdown the layer claims nothing", false, 0, false, true},
        {"switched on it claims and swallows", true, 0, true, false},
        {"a button at -128 is served first", true, -128, false, false},
    };
    for (const auto& c : cases) {
        scene->getTouchLayer()->setTouchEnabled(c.layerOn);
        Catcher button;
        if (c.buttonPriority) Director::instance().touchDispatcher().addHandler(&button, c.buttonPriority, true);
        // The catcher below outlives the cases, so its count starts again here, while button is
        // new in each round and can be compared with 1 directly.
        below.began = 0;
        fire(BubbleBasic2, {246, 500});
        Director::instance().runFrames(6);
        EXPECT_EQ(scene->getRunningBubble() != nullptr, c.fires) << c.what;
        EXPECT_EQ(below.began > 0, c.reachesBelow) << c.what;
        if (c.buttonPriority) {
            EXPECT_EQ(button.ended, 1) << c.what;
            Director::instance().touchDispatcher().removeHandler(&button);
        }
        // A shot still in flight would satisfy the next case's check for a running bubble whatever
        // its own touch did, so it is played out first.
        if (scene->getRunningBubble()) {
            ASSERT_TRUE(runTurn()) << c.what;
        }
    }
    EXPECT_EQ(Director::instance().touchDispatcher().priorityOf(scene->getTouchLayer()), 0);
    Director::instance().touchDispatcher().removeHandler(&below);
}

TEST_F(ShotScene, AimingTurnsOnlyASteelBubble) {
    makeBoard({"3 3 3 3 3 3 3 3 3"});
    struct Case {
        BubbleType type;
        Vec2 at;
        float rotation;
    };
    // The expected angles put the shooter at (246, 100): the point (346, 200) is 100 to the right
    // and 100 up, hence 45 degrees, and its mirror image gives -45.
    const Case cases[] = {
        {BubbleSteel, {346, 200}, 45.0f},      // up and to the right: turned clockwise
        {BubbleSteel, {146, 200}, -45.0f},
        {BubbleSteel, {346, 100}, 0.0f},       // level with the shooter: no aiming
        {BubbleBasic1, {346, 200}, 0.0f},      // other kinds never turn
    };
    for (const auto& c : cases) {
        BubbleSprite* loaded = scene->putShootBubble(c.type);
        ASSERT_NE(loaded, nullptr);
        Director::instance().queueTouch(TouchPhase::Began, {246, 50});
        Director::instance().queueTouch(TouchPhase::Moved, c.at);
        Director::instance().runFrames(1);
        EXPECT_NEAR(loaded->rotation(), c.rotation, 1e-3f) << c.type << " at " << c.at.x << "," << c.at.y;
        Director::instance().queueTouch(TouchPhase::Ended, {246, 50});  // below the shooter: no shot
        Director::instance().runFrames(1);
    }
}
