/*
 * Leads from one scene to another over a set time, as a scene that retains both. onEnter starts
 * the incoming scene while the outgoing one still runs, update counts the time, and finish ends
 * the outgoing scene and hands the incoming one to the Director. Drawing goes through drawScenes,
 * which the page, tile and fade kinds override to turn progress from 0 to 1 into a picture.
 * setOutgoing has to come before onEnter for the outgoing scene to be told that it is leaving.
 */
#include "engine/scene/Transition.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Director.h"
#include "engine/render/Renderer.h"

TransitionScene::~TransitionScene() {
    if (in_) in_->release();
    if (out_) out_->release();
}

bool TransitionScene::initTransition(float duration, Scene* incoming) {
    if (!incoming || !Scene::init()) return false;
    duration_ = std::max(duration, 0.0f);
    assignRetained(in_, incoming);
    return true;
}

void TransitionScene::setOutgoing(Scene* out) { assignRetained(out_, out); }

float TransitionScene::progress() const {
    // A zero duration counts as complete, which also avoids dividing by it.
    if (finished_ || duration_ <= 0) return 1;
    return static_cast<float>(std::min(1.0, time_ / duration_));
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    time_ = 0;
    finished_ = false;
    // The outgoing scene is just told that leaving has begun; its onExit waits for finish, so it
    // stays running during the transition.
    if (out_ && out_->isRunning()) out_->onExitStarting();
    if (!in_->isRunning()) in_->onEnter();
    scheduleUpdate();
}

void TransitionScene::update(float dt) {
    if (finished_) return;
    time_ += dt;
    // The tolerance absorbs rounding in the summed frame times, which could otherwise cost an
    // extra frame.
    if (time_ + Action::kTimeEpsilon >= duration_) finish();
}

void TransitionScene::finish() {
    finished_ = true;
    unscheduleUpdate();
    if (out_ && out_->isRunning()) out_->onExit();
    in_->onEnterFinished();
    // Kept last, as the handover may drop the last reference to this transition.
    Director::instance().finishTransition(this, in_);
}

void TransitionScene::onExit() {
    unscheduleUpdate();
    // Reached when the transition is cut short: finish has not run, so the outgoing scene still
    // needs its onExit.
    if (!finished_ && out_ && out_->isRunning()) out_->onExit();
    Scene::onExit();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    // The incoming scene is left out because it lives on after the transition.
    if (out_) out_->cleanup();
}

void TransitionScene::visit(Renderer& renderer, const Transform& parentWorld) {
    drawScenes(renderer, parentWorld, progress());
}

void TransitionScene::drawScenes(Renderer& renderer, const Transform& parentWorld, float p) {
    Scene* shown = (p < 0.5f && out_) ? out_ : in_;
    shown->visit(renderer, parentWorld);
}

// ---- page turn ----
PageTurnTransition* PageTurnTransition::create(float duration, Scene* incoming, bool backward) {
    auto* t = new PageTurnTransition;
    t->backward_ = backward;
    if (t->initTransition(duration, incoming)) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

void PageTurnTransition::drawScenes(Renderer& renderer, const Transform& parentWorld, float p) {
    // Forward: the outgoing page folds towards the left edge over the incoming one.
    // Backward: the incoming page unfolds from the left edge over the outgoing one.
    Scene* under = backward_ ? out_ : in_;
    Scene* page = backward_ ? in_ : out_;
    // The page is squeezed horizontally towards x = 0: at progress 0.25 it is 0.75 wide going
    // forward and 0.25 going backward.
    float width = backward_ ? p : 1 - p;
    if (under) under->visit(renderer, parentWorld);
    if (page && width > 0) page->visit(renderer, parentWorld * Transform::scaling(width, 1));
}

// ---- tiles ----
TurnOffTilesTransition* TurnOffTilesTransition::create(float duration, Scene* incoming) {
    auto* t = new TurnOffTilesTransition;
    if (t->initTransition(duration, incoming)) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

void TurnOffTilesTransition::drawScenes(Renderer& renderer, const Transform& parentWorld, float p) {
    constexpr int kCols = 12, kRows = 20;
    in_->visit(renderer, parentWorld);
    if (!out_) return;
    // A fixed shuffled order (a small linear congruential generator), the same every run.
    std::vector<int> order(kCols * kRows);
    std::iota(order.begin(), order.end(), 0);
    std::uint32_t seed = 12345;
    for (std::size_t i = order.size() - 1; i > 0; --i) {
        // Unsigned arithmetic wraps around by definition, so the sequence is the same on every
        // platform. Rebuilding it from one seed each frame keeps tiles that are off from coming
        // back.
        seed = seed * 1103515245u + 12345u;
        std::swap(order[i], order[(seed >> 8) % (i + 1)]);
    }
    // At progress 0.5, 120 of the 240 tiles are gone; at 1 the loop below does not run.
    auto off = static_cast<std::size_t>(p * static_cast<float>(order.size()));
    Size design = Director::instance().designSize();
    float tw = design.width / kCols, th = design.height / kRows;
    for (std::size_t i = off; i < order.size(); ++i) {
        int col = order[i] % kCols, row = order[i] / kCols;
        renderer.pushClip(Rect(static_cast<float>(col) * tw, static_cast<float>(row) * th, tw, th));
        // The whole outgoing scene is visited once per remaining tile, so the cost is highest at
        // the start.
        out_->visit(renderer, parentWorld);
        renderer.popClip();
    }
}

// ---- cross-fade ----
CrossFadeTransition* CrossFadeTransition::create(float duration, Scene* incoming) {
    auto* t = new CrossFadeTransition;
    if (t->initTransition(duration, incoming)) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

void CrossFadeTransition::drawScenes(Renderer& renderer, const Transform& parentWorld, float p) {
    if (out_) out_->visit(renderer, parentWorld);
    unsigned char opacity = in_->opacity();
    bool cascade = in_->cascadesOpacity();
    // Cascading is forced on so the scene's children fade with it. Both values are put back after
    // the visit, since they belong to the scene: an opacity of 200 at progress 0.25 is drawn as 50
    // but stays 200.
    in_->setCascadesOpacity(true);
    in_->setOpacity(static_cast<unsigned char>(static_cast<float>(opacity) * p));
    in_->visit(renderer, parentWorld);
    in_->setOpacity(opacity);
    in_->setCascadesOpacity(cascade);
}
