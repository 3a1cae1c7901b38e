/*
 * Runs the frame loop and changes scenes between frames. Push, replace and pop alter stack_ at
 * once, but the scene to run is only noted in nextScene_; early in the next frame applySceneChange
 * sends the hooks and moves that reference to running_. The stack, nextScene_ and running_ hold
 * separate references, so one scene can be in all three. Touches and work from other threads are
 * queued for mainLoopStep too, and the autorelease pool is drained at the end of the frame.
 */
#include "engine/base/Director.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Memory.h"
#include "engine/base/Ref.h"
#include "engine/platform/Clock.h"
#include "engine/render/DrawnPictures.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

Director& Director::instance() {
    // Never destroyed: nodes released during process exit may still reach it.
    static Director* director = new Director;
    return *director;
}

Director::Director() { recompute(); }

// Only the width sets the scale: a 720 x 1280 window with design width 480 gives 1.5 pixels per
// point and a design about 853.3 points high. A window without width gets scale 1, as
// windowToDesign divides by it.
void Director::recompute() {
    scale_ = windowSize_.width > 0 ? windowSize_.width / designWidth_ : 1;
    designSize_ = {designWidth_, scale_ > 0 ? windowSize_.height / scale_ : windowSize_.height};
}

void Director::setWindowSize(Size pixels) {
    windowSize_ = pixels;
    recompute();
}

void Director::resizeKeepingDesign(Size pixels, float scale) {
    windowSize_ = pixels;
    if (scale > 0) scale_ = scale;
}

void Director::setDesignWidth(float width) {
    if (width <= 0) return;
    designWidth_ = width;
    recompute();
}

// Flips y: in a window 800 pixels high at scale 2, pixel y 100 becomes (800 - 100) / 2 = 350
// points.
Vec2 Director::windowToDesign(Vec2 pixel) const {
    return {pixel.x / scale_, (windowSize_.height - pixel.y) / scale_};
}

// ---- frames ----
void Director::mainLoopStep() { mainLoopStep(kHeadlessDelta); }

void Director::setGameThread(std::thread::id id) { gameThread_ = id; }

bool Director::isGameThread() const {
    const std::thread::id game = gameThread_;
    return game == std::thread::id() || game == std::this_thread::get_id();
}

void Director::runOnGameThread(std::function<void()> work) {
    if (!work) return;
    if (isGameThread()) {
        work();
        return;
    }
    std::lock_guard<std::mutex> hold(handedOverLock_);
    handedOver_.push_back(std::move(work));
}

void Director::mainLoopStep(float dt) {
    std::vector<std::function<void()>> handed;
    {
        // Swapped out under the lock but run without it, so other threads can hand over more
        // meanwhile; that waits for the next frame.
        std::lock_guard<std::mutex> hold(handedOverLock_);
        handed.swap(handedOver_);
    }
    for (auto& work : handed) work();

    ++frames_;
    lastDelta_ = dt;
    applySceneChange();

    // Input first: touches queued since the last frame, in order.
    std::vector<QueuedTouch> events;
    events.swap(queued_);
    for (const auto& e : events) touches_.dispatch(e.phase, e.location, e.id);

    if (!paused_) {
        scheduler_.tick(dt);
        // The scale is read after the tick, so the timers run first. At 0.5, a dt of 0.02 moves
        // the actions by 0.01 s.
        actions_.update(dt * scheduler_.timeScale());
    }

    // Copy: hooks may add or remove hooks.
    std::vector<Hook> hooks = hooks_;
    for (const auto& h : hooks) {
        // A hook removed by an earlier one in this frame is skipped; one added now is not in the
        // copy and first runs next frame.
        bool live = std::any_of(hooks_.begin(), hooks_.end(), [&](const Hook& x) { return x.id == h.id; });
        if (live) h.fn(dt);
    }

    drawScene();
    Clock::onFrame();
    AutoreleasePool::instance().drain();
}

void Director::runFrames(int count) {
    for (int i = 0; i < count; ++i) mainLoopStep();
}

void Director::pause() { paused_ = true; }
void Director::resume() { paused_ = false; }

int Director::addFrameHook(std::function<void(float)> hook) {
    int id = nextHookId_++;
    hooks_.push_back({id, std::move(hook)});
    return id;
}

void Director::removeFrameHook(int id) {
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [&](const Hook& h) { return h.id == id; }),
                 hooks_.end());
}

void Director::drawScene() {
    if (!renderer_) return;
    // The first frame of a scene meets pictures that are not decoded yet: a renderer that can
    // decode them side by side hears of them all before the frame is drawn.
    if (running_ && (lookedAheadRenderer_ != renderer_ || lookedAheadScene_ != sceneChanges_)) {
        // Noted even when the renderer cannot decode ahead, so the check passes once per scene
        // change and renderer. A count is compared because a new scene can get a freed one's
        // address.
        lookedAheadRenderer_ = renderer_;
        lookedAheadScene_ = sceneChanges_;
        if (renderer_->decodesAhead()) {
            DrawnPictures drawn(*renderer_);
            running_->visit(drawn, Transform::identity());
            // The largest first: the longest decoding starts soonest.
            std::vector<DrawnPictures::Rows> pictures = drawn.pictures();
            // What the last scene freed goes back before the new pictures take their memory.
            if (!pictures.empty()) returnFreeMemory();
            // Only the rows drawn count: 1024 wide with rows 0 to 64 is 65536 pixels and goes
            // before 256 wide with rows 0 to 200, which is 51200.
            auto pixels = [](const DrawnPictures::Rows& p) { return long(p.texture->width()) * (p.bottom - p.top); };
            std::stable_sort(pictures.begin(), pictures.end(),
                             [&](const auto& a, const auto& b) { return pixels(a) > pixels(b); });
            for (const DrawnPictures::Rows& picture : pictures)
                renderer_->decodeAhead(*picture.texture, picture.top, picture.bottom);
        }
    }
    renderer_->beginFrame(clearColor_);
    if (running_) running_->visit(*renderer_, Transform::identity());
    renderer_->endFrame();
}

// ---- scenes ----
namespace {
void setPending(Scene*& slot, Scene* scene) { assignRetained(slot, scene); }
}  // namespace

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (!stack_.empty()) {
        logLine("runWithScene: a scene is already running; use replaceScene");
        return;
    }
    pushScene(scene);
}

// The retain here is the stack's; setPending takes another for nextScene_. The scene beneath keeps
// its place and reference for popScene. Clearing ended_ lets a director whose last scene was
// popped start again.
void Director::pushScene(Scene* scene) {
    if (!scene) return;
    ended_ = false;
    scene->retain();
    stack_.push_back(scene);
    setPending(nextScene_, scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (stack_.empty()) {
        pushScene(scene);
        return;
    }
    scene->retain();
    // Autorelease, not release: the caller may be a method of the old scene, which has to survive
    // until it returns.
    stack_.back()->autorelease();
    stack_.back() = scene;
    setPending(nextScene_, scene);
}

void Director::replaceAllScenes(Scene* scene) {
    if (!scene) return;
    if (stack_.size() > 1) {
        for (std::size_t i = 0; i + 1 < stack_.size(); ++i) stack_[i]->autorelease();
        stack_.erase(stack_.begin(), stack_.end() - 1);
    }
    replaceScene(scene);
}

void Director::popScene() {
    if (stack_.empty()) return;
    stack_.back()->autorelease();
    stack_.pop_back();
    // The last pop only raises the flag through end(); running_ keeps its reference, so that scene
    // is still drawn if more frames run.
    if (stack_.empty()) {
        end();
        return;
    }
    setPending(nextScene_, stack_.back());
}

void Director::end() { ended_ = true; }

void Director::applySceneChange() {
    if (!nextScene_) return;
    Scene* next = nextScene_;
    // Cleared before any hook runs, so a scene change asked for in onEnter or onExit stays pending
    // for the next frame.
    nextScene_ = nullptr;  // the reference moves to `next`
    // Happens when a scene is pushed and popped again within one frame: the running scene is left
    // alone and just the pending reference goes.
    if (next == running_) {
        next->release();
        return;
    }
    Scene* old = running_;
    auto* nextTransition = dynamic_cast<TransitionScene*>(next);
    auto* oldTransition = dynamic_cast<TransitionScene*>(old);

    if (nextTransition) {
        // The transition takes the old scene over and sends it its hooks itself.
        if (oldTransition) {
            // A transition interrupted by another: the first one's incoming scene is the outgoing one.
            Scene* in = oldTransition->incoming();
            // Keeps the incoming scene alive until the new transition has been given it, even if
            // onExit drops the old transition's hold on it.
            if (in) in->retain();
            oldTransition->onExit();
            nextTransition->setOutgoing(in);
            if (in) in->release();
        } else {
            nextTransition->setOutgoing(old);
        }
        running_ = next;  // takes `next`'s reference
        ++sceneChanges_;
        if (old) old->release();
        touches_.setEnabled(false);
        running_->onEnter();
        return;
    }

    if (old) {
        if (oldTransition) {
            // Normally `next` is the transition's own incoming scene, already entered. When the
            // transition was cut short by another change, its incoming scene leaves as well.
            Scene* in = oldTransition->incoming();
            oldTransition->onExit();
            // For example, A is changing to B when C replaces the transition: B has entered but is
            // not `next`, so it needs its own exit hooks.
            if (in && in != next && in->isRunning()) {
                in->onExitStarting();
                in->onExit();
            }
        } else if (old->isRunning()) {
            old->onExitStarting();
            old->onExit();
        }
    }
    running_ = next;
    ++sceneChanges_;
    touches_.setEnabled(true);
    // A scene brought in by a transition is already running, and entering it again would repeat
    // its hooks.
    if (!next->isRunning()) {
        next->onEnter();
        next->onEnterFinished();
    }
    if (old) old->release();
}

void Director::finishTransition(TransitionScene* transition, Scene* incoming) {
    // The incoming scene (already entered by the transition) takes the transition's place.
    for (auto& s : stack_) {
        if (s == transition) {
            incoming->retain();
            s->autorelease();
            s = incoming;
        }
    }
    // A change already requested wins; without the check the incoming scene would overwrite it.
    if (running_ == transition && !nextScene_) setPending(nextScene_, incoming);
}

// ---- input ----
void Director::queueTouch(TouchPhase phase, Vec2 designLocation, int id) {
    queued_.push_back({phase, designLocation, id});
}

// ---- tests ----
void Director::reset() {
    Scene* old = running_;
    running_ = nullptr;
    if (old) {
        if (old->isRunning()) old->onExit();
        old->cleanup();
        old->release();
    }
    if (nextScene_) {
        nextScene_->release();
        nextScene_ = nullptr;
    }
    for (Scene* s : stack_) {
        s->cleanup();
        s->release();
    }
    stack_.clear();
    actions_.removeAll();
    scheduler_.unscheduleAll();
    scheduler_.setTimeScale(1);
    touches_.removeAllHandlers();
    touches_.clearModalRoots();
    touches_.setEnabled(true);
    queued_.clear();
    hooks_.clear();
    {
        std::lock_guard<std::mutex> hold(handedOverLock_);
        handedOver_.clear();
    }
    gameThread_ = std::thread::id();
    renderer_ = nullptr;
    paused_ = false;
    ended_ = false;
    frames_ = 0;
    lastDelta_ = 0;
    frameInterval_ = 1.0 / 60.0;
    designWidth_ = kDesignWidth;
    windowSize_ = {480, 800};
    recompute();
    Clock::useSystemTime();
    // Drained last, so that whatever the steps above autoreleased is let go before reset returns.
    AutoreleasePool::instance().drain();
}
