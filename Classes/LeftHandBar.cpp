/*
 * Adds the lottery button outside the left edge, slides it into view and opens the lottery scene
 * when it is pressed.
 */
#include "LeftHandBar.h"

#include "GameAudioEngine.h"
#include "LotteryScene.h"
#include "TweenUtil.h"
#include "Util.h"
#include "engine/base/Director.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Menu.h"

namespace {
constexpr int kMenuPriority = -128;
constexpr float kSlideTime = 1.0f;    // seconds
constexpr float kSlideDelay = 1.6f;   // seconds
constexpr float kFadeTime = 0.5f;     // seconds
}  // namespace

LeftHandBar* LeftHandBar::create() { return initAndAutorelease(new LeftHandBar()); }

bool LeftHandBar::init() {
    if (!BaseLayer::init()) return false;
    lotteryButton = Util::createMenuByFrameName("cjBtn.png", "cjBtn.png", makeCallback(this, &LeftHandBar::lotteryCallBack),
                                                kMenuPriority);
    // Without its button the layer still initialises, and getLotteryButton returns null.
    if (lotteryButton) {
        lotteryButton->setPosition({-100, 50});
        addChild(lotteryButton);
        TweenUtil::toEaseOut(lotteryButton, kSlideTime, {150, 50}, kSlideDelay);
    }
    return true;
}

void LeftHandBar::lotteryCallBack(Ref*) {
    GameAudioEngine::sharedEngine()->soundMenu1();
    // Pushing keeps the current scene on the stack, so the lottery's home button can return to it
    // with popScene.
    if (LotteryScene* lottery = LotteryScene::create())
        Director::instance().pushScene(CrossFadeTransition::create(kFadeTime, lottery));
}
