#include "GameJumpLayer.h"
#include "LevelScene.h"
#include "GameMarkLayer.h"
#include "PauseDialog.h"
#include "PlayerControls.h"
#include "ShotScene.h"
#include "engine/scene/Sprite.h"

namespace {
// The controls' touches go straight into the director's queue, as the player's do.
struct Controls {
    PlayerControls controls{[](TouchPhase phase, Vec2 at) { Director::instance().queueTouch(phase, at); }};
    // One frame with the controls' touches in it.
    void frame() {
        controls.beforeFrame();
        Director::instance().mainLoopStep();
    }
};
}  // namespace

// A held turn swings the cannon at its own pace, within the shot's range, and Fire shoots where
// it points, through the touches a finger would make.
TEST_F(ShotScene, HeldTurnAimsAndFireShootsThere) {
    makeBoard({"3 3 3 3 3 3 3 3 3"});
    ASSERT_NE(scene->putShootBubble(BubbleBasic2), nullptr);
    Controls c;
    Sprite* gun = scene->getPropsBar()->getGunSprite();
    ASSERT_NE(gun, nullptr);
    c.controls.press(Control::Right, 1);
    for (int i = 0; i < 20; ++i) c.frame();
    EXPECT_NEAR(gun->rotation(), 20 * PlayerControls::kTurnPerFrame, 1e-3f);
    c.controls.press(Control::Right, 0);
    c.controls.press(Control::Left, 0.5f);   // a stick half over
    for (int i = 0; i < 20; ++i) c.frame();
    EXPECT_NEAR(gun->rotation(), 10 * PlayerControls::kTurnPerFrame, 1e-3f);
    c.controls.press(Control::Left, 1);
    for (int i = 0; i < 200; ++i) c.frame();
    EXPECT_NEAR(gun->rotation(), -PlayerControls::kWidestAim, 1e-3f) << "held past the widest aim";
    c.controls.press(Control::Left, 0);
    c.controls.press(Control::Fire, 1);
    c.frame();
    for (int i = 0; i < 6 && !scene->getRunningBubble(); ++i) c.frame();
    ASSERT_NE(scene->getRunningBubble(), nullptr) << "Fire shot";
    EXPECT_LT(scene->getStep().x, 0) << "to the left, where the cannon points";
    const float slope = scene->getStep().x / scene->getStep().y;
    EXPECT_NEAR(slope, std::tan(-PlayerControls::kWidestAim * M_PI / 180), 1e-3);
}

namespace {
using leveltest::LevelScene;
}  // namespace

// In a real level: Fire answers a prompt; Swap taps the waiting bubble; Pause taps the pause
// button, and with its dialog open the other controls touch nothing.
TEST_F(LevelScene, ControlsAnswerAPromptSwapAndPause) {
    startLevel();
    playUntilGo();
    Controls c;
    scene->showPromptDialog(1, 1);
    for (int i = 0; i < 15; ++i) c.frame();
    ASSERT_NE(scene->getPromptDialog(), nullptr);
    c.controls.press(Control::Right, 1);   // no aim under the prompt
    for (int i = 0; i < 5; ++i) c.frame();
    EXPECT_NEAR(scene->getPropsBar()->getGunSprite()->rotation(), 0, 1e-3f);
    c.controls.press(Control::Right, 0);
    c.controls.press(Control::Fire, 1);
    for (int i = 0; i < 3; ++i) c.frame();
    EXPECT_EQ(scene->getPromptDialog(), nullptr) << "Fire tapped its button";
    EXPECT_FALSE(scene->getIsPause());
    for (int i = 0; i < 30; ++i) c.frame();
    BubbleSprite* loaded = scene->getLoadedBubble();
    BubbleSprite* waiting = scene->getPrepareBubble();
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(waiting, nullptr);
    c.controls.press(Control::Swap, 1);
    for (int i = 0; i < 30; ++i) c.frame();
    EXPECT_EQ(scene->getLoadedBubble(), waiting);
    EXPECT_EQ(scene->getPrepareBubble(), loaded);

    c.controls.press(Control::Pause, 1);
    for (int i = 0; i < 3; ++i) c.frame();
    EXPECT_TRUE(scene->getIsPause());
    ASSERT_NE(scene->getMarkLayer()->getPauseDialog(), nullptr);
    EXPECT_TRUE(PopLayerFactory::isPopUp(scene->getMarkLayer()->getPauseDialog()));
    int queued = 0;
    PlayerControls counting([&](TouchPhase, Vec2) { ++queued; });
    counting.press(Control::Right, 1);
    counting.press(Control::Fire, 1);
    counting.press(Control::Swap, 1);
    counting.press(Control::Pause, 1);
    counting.beforeFrame();
    EXPECT_EQ(queued, 0) << "a paused level takes no aim and no second pause";
}
