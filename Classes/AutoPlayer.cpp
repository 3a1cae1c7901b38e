#include "AutoPlayer.h"

#include "AlertDialog.h"
#include "GameScene.h"
#include "engine/ui/Menu.h"
#include "ShotChooser.h"

namespace {
constexpr int kLaunchFrames = 30;  // the shooter turns for 0.05 s before the shot leaves
constexpr int kSwapFrames = 20;    // the two bubbles glide for 0.3 s
constexpr float kAngleStep = 2;    // degrees between the angles tried
constexpr int kPromptFrames = 20;  // a prompt dialog grows in for 0.2 s
constexpr int kSwapGuide = 22;     // the tutorial guide that asks for a swap
}  // namespace

AutoPlayer::AutoPlayer() : chooser_(std::make_unique<autoplay::ShotChooser>()) { chooser_->setAngleStep(kAngleStep); }

AutoPlayer::~AutoPlayer() = default;

AutoPlayer::Move AutoPlayer::next(GameScene& scene, Vec2& touch) {
    if (&scene != scene_) {
        scene_ = &scene;
        launching_ = waiting_ = 0;
        chooser_ = std::make_unique<autoplay::ShotChooser>();  // its probe plays the new level's map
        chooser_->setAngleStep(kAngleStep);
    }
    if (launching_ > 0) {
        // A shot refused by the level is chosen again.
        if (scene.getIsShoot() || !scene.getLoadedBubble()) launching_ = 0;
        else --launching_;
        return Move::None;
    }
    if (waiting_ > 0) {
        --waiting_;
        return Move::None;
    }
    // A prompt holds the level until its button is tapped (once its dialog has grown in).
    if (AlertDialog* prompt = scene.getPromptDialog()) {
        Menu* menu = prompt->getPositiveMenu();
        if (!menu || menu->children().empty()) return Move::None;
        if (++promptFrames_ < kPromptFrames) return Move::None;
        promptFrames_ = 0;
        waiting_ = kPromptFrames;
        Node* button = menu->children().front();
        touch = menu->convertToWorldSpace(button->position());
        return Move::Shoot;
    }
    // A tutorial guide stops the descent until a touch takes it; the swap guide takes only a
    // tap on the prepare bubble, any other goes with the shot.
    const int guide = scene.getGuideId();
    if (guide == kSwapGuide && !scene.getIsShoot() && scene.getLoadedBubble()) {
        waiting_ = kSwapFrames;
        touch = Vec2(scene.getPrepareStartX(), scene.getPrepareStartY());
        return Move::Swap;
    }
    if ((!scene.getIsReady() && guide == 0) || scene.getIsPause() || scene.getIsEnd() || scene.getIsShoot() ||
        !scene.getLoadedBubble())
        return Move::None;
    autoplay::ShotPlan plan = chooser_->choose(&scene);
    if (!plan.valid) return Move::None;
    if (plan.swap) {
        waiting_ = kSwapFrames;
        touch = Vec2(scene.getPrepareStartX(), scene.getPrepareStartY());
        return Move::Swap;
    }
    launching_ = kLaunchFrames;
    touch = plan.target;
    return Move::Shoot;
}
