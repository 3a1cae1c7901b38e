#include "PlayerControls.h"

#include <algorithm>
#include <cmath>

#include "AlertDialog.h"
#include "Dialog.h"
#include "GameJumpLayer.h"
#include "GameMarkLayer.h"
#include "GameScene.h"
#include "GameTouchLayer.h"
#include "PopLayerFactory.h"
#include "engine/base/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"

namespace {
// A dialog open on screen. The level grid stays open on the chapter scene a level was started
// from, which lies off stage beneath the level, and does not count.
bool dialogOnStage() {
    for (const Dialog* dialog : PopLayerFactory::openDialogs())
        if (dialog->isRunning()) return true;
    return false;
}
}  // namespace

PlayerControls::PlayerControls(std::function<void(TouchPhase, Vec2)> touch) : touch_(std::move(touch)) {}

void PlayerControls::press(Control control, float amount) {
    switch (control) {
        case Control::Left: left_ = std::clamp(amount, 0.0f, 1.0f); break;
        case Control::Right: right_ = std::clamp(amount, 0.0f, 1.0f); break;
        case Control::Fire: fire_ = fire_ || amount > 0; break;
        case Control::Swap: swap_ = swap_ || amount > 0; break;
        case Control::Pause: pause_ = pause_ || amount > 0; break;
    }
}

Vec2 PlayerControls::aimPoint(Vec2 shooter, float degrees) {
    const double a = double(degrees) * M_PI / 180.0;
    // Far enough to aim finely, near enough to stay inside the 480-point width.
    const float sideways = float(std::fabs(std::sin(a)));
    const float reach = sideways > 0 ? std::min(kAimReach, 230.0f / sideways) : kAimReach;
    return {shooter.x + reach * float(std::sin(a)), shooter.y + reach * float(std::cos(a))};
}

bool PlayerControls::canAim(GameScene& scene) const {
    GameTouchLayer* layer = scene.getTouchLayer();
    return layer && layer->isTouchEnabled() && scene.isRunning() && !scene.getIsPause() && !scene.getIsEnd() &&
           !dialogOnStage();
}

// Lifts a touch the controls hold without firing it.
void PlayerControls::let(GameScene* scene) {
    if (holding_ && scene) touch_(TouchPhase::Cancelled, at_);
    holding_ = false;
}

void PlayerControls::beforeFrame() {
    auto* scene = dynamic_cast<GameScene*>(Director::instance().runningScene());
    if (scene != scene_) {
        holding_ = false;   // the touch went with the old scene
        scene_ = scene;
    }
    const bool fire = fire_, swap = swap_, pause = pause_;
    fire_ = swap_ = pause_ = false;
    if (!scene) return;
    if (pause && !scene->getIsPause() && !scene->getIsEnd() && !dialogOnStage()) {
        if (GameMarkLayer* mark = scene->getMarkLayer()) {
            let(scene);
            const Vec2 button = mark->getPauseButtonPosition();
            touch_(TouchPhase::Began, button);
            touch_(TouchPhase::Ended, button);
            return;
        }
    }
    // A prompt (the key, a new bubble) holds the level until its one button is tapped: Fire taps it.
    if (AlertDialog* prompt = scene->getPromptDialog()) {
        let(scene);
        Menu* menu = prompt->getPositiveMenu();
        if (fire && menu && !menu->children().empty()) {
            const Vec2 button = menu->convertToWorldSpace(menu->children().front()->position());
            touch_(TouchPhase::Began, button);
            touch_(TouchPhase::Ended, button);
        }
        return;
    }
    if (!canAim(*scene)) {
        let(scene);
        return;
    }
    const Vec2 shooter(scene->getShootStartX(), scene->getShootStartY());
    if (swap) {
        let(scene);
        const Vec2 pad(scene->getPrepareStartX(), scene->getPrepareStartY());
        touch_(TouchPhase::Began, pad);
        touch_(TouchPhase::Ended, pad);
        return;
    }
    const float turn = right_ - left_;
    if (turn == 0 && !fire) return;
    if (!holding_) {
        // Aiming starts from where the cannon points now (the mouse may have turned it).
        GameJumpLayer* bar = scene->getPropsBar();
        angle_ = bar && bar->getGunSprite() ? bar->getGunSprite()->rotation() : 0;
        at_ = aimPoint(shooter, angle_);
        touch_(TouchPhase::Began, at_);
        holding_ = true;
    }
    angle_ = std::clamp(angle_ + turn * kTurnPerFrame, -kWidestAim, kWidestAim);
    at_ = aimPoint(shooter, angle_);
    touch_(TouchPhase::Moved, at_);
    if (fire) {
        touch_(TouchPhase::Ended, at_);
        holding_ = false;
    }
}
