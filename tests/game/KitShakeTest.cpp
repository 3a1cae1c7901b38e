/*
 * Shaking nodes must stay within the strength allowed at each moment and get their exact position
 * back. A table pairs each action's factory with its envelope, so the growing and the falling-off
 * shake go through the same loops. Each node joins the running scene before its action starts, and
 * frames() then drives it.
 */
#include <cmath>
#include <functional>

#include "FallOffShakeAction.h"
#include "KitFixture.h"
#include "ShakeAction.h"

namespace {

struct ShakeCase {
    const char* name;
    std::function<ShakeAction*(float, float, float)> make;
    // Largest allowed offset share at normalised time t.
    std::function<float(float)> amplitude;
};

const ShakeCase kShakes[] = {
    {"growing", [](float d, float sx, float sy) { return ShakeAction::createWithStrength(d, sx, sy); },
     [](float t) { return t; }},
    {"falling off", [](float d, float sx, float sy) { return FallOffShakeAction::createWithStrength(d, sx, sy); },
     [](float t) { return 1 - t; }},
};

using Shakes = KitTest;

TEST_F(Shakes, StayWithinTheirEnvelopeAndEndWhereTheyStarted) {
    for (const ShakeCase& c : kShakes) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        node->setPosition(100, 200);
        scene->addChild(node);
        node->runAction(c.make(0.5f, 10, 4));   // 30 frames
        float largestX = 0;
        for (int frame = 1; frame <= 30; ++frame) {
            frames(1);
            float t = frame / 30.0f;
            // The small margin absorbs rounding: for the growing shake at frame 3, t is 0.1 and x
            // may stray by 10 * 0.101 = 1.01.
            float allowed = c.amplitude(t) + 1e-3f;
            Vec2 offset = node->position() - Vec2(100, 200);
            // Frame 30 is the end, where the exact position check after the loop applies instead.
            if (frame < 30) {
                EXPECT_LE(std::fabs(offset.x), 10 * allowed) << "frame " << frame;
                EXPECT_LE(std::fabs(offset.y), 4 * allowed) << "frame " << frame;
            }
            largestX = std::max(largestX, std::fabs(offset.x));
        }
        EXPECT_GT(largestX, 1.0f);   // it did shake
        EXPECT_EQ(node->position(), Vec2(100, 200));
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
    }
}

TEST_F(Shakes, StoppedEarlyRestoresTheExactStart) {
    for (const ShakeCase& c : kShakes) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        node->setPosition(33.25f, 71.5f);
        scene->addChild(node);
        Action* shake = node->runAction(c.make(1.0f, 12, 12));
        frames(20);
        // Without this, a shake that had not moved the node would pass the restore check below.
        ASSERT_NE(node->position(), Vec2(33.25f, 71.5f));
        node->stopAction(shake);
        EXPECT_EQ(node->position(), Vec2(33.25f, 71.5f));
    }
}

TEST_F(Shakes, StartsFromWhereverTheTargetIsWhenItStarts) {
    Node* node = Node::create();
    scene->addChild(node);
    ShakeAction* shake = ShakeAction::create(0.2f, 5);
    EXPECT_EQ(shake->strengthX, 5);
    EXPECT_EQ(shake->strengthY, 5);
    // Moved after the action was created, so the start must be read when it runs.
    node->setPosition(-40, 9);
    node->runAction(shake);
    frames(3);
    EXPECT_EQ(shake->startX, -40);
    EXPECT_EQ(shake->startY, 9);
}

}  // namespace
