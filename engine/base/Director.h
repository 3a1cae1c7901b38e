#pragma once
// The director owns the frame loop, the scene stack, the scheduler, the action manager and the
// touch dispatcher. One frame (mainLoopStep) runs, in this order: work handed over from other
// threads, pending scene change, queued input events dispatched as touches, scheduler tick
// (callbacks, then actions), frame hooks, drawing (when a renderer is attached), autorelease
// pool drained. Everything but runOnGameThread belongs to the game's thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/base/Geometry.h"
#include "engine/base/Scheduler.h"
#include "engine/input/TouchDispatcher.h"

class Renderer;
class Scene;
class TransitionScene;

class Director {
public:
    static constexpr float kDesignWidth = 480;
    static constexpr float kHeadlessDelta = 1.0f / 60.0f;   // seconds per headless frame

    static Director& instance();

    // --- screen ---
    void setWindowSize(Size pixels);              // the window or device screen, pixels
    // The window took another size while the design stays as it was (the host scales it into
    // the window with bars): pixels per point follow the window, the design size does not.
    void resizeKeepingDesign(Size pixels, float scale);
    Size windowSize() const { return windowSize_; }
    // Fixed-width fit: scale = window width / design width, design height = window height / scale.
    void setDesignWidth(float width);
    Size designSize() const { return designSize_; }
    float contentScale() const { return scale_; }  // pixels per design point
    Vec2 visibleOrigin() const { return {0, 0}; }
    Size visibleSize() const { return designSize_; }
    Vec2 windowToDesign(Vec2 pixel) const;        // window pixels (y down) -> design points (y up)
    void setFrameInterval(double seconds) { frameInterval_ = seconds; }
    double frameInterval() const { return frameInterval_; }

    // --- frames ---
    void mainLoopStep();                          // one headless frame of exactly 1/60 s
    void mainLoopStep(float dt);                  // one frame of dt seconds (real-time hosts)
    void runFrames(int count);                    // `count` headless frames
    std::uint64_t frameCount() const { return frames_; }
    float lastDelta() const { return lastDelta_; }
    // Paused: no scheduler tick (timers and actions stand still); input and drawing continue.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Functions run every frame after the scheduler tick; the id removes one again.
    int addFrameHook(std::function<void(float)> hook);
    void removeFrameHook(int id);

    // --- threads ---
    // The thread that runs the frames, named by a host whose calls may come from other threads
    // (the Java host); until one is named (and after reset) every thread counts as the game's.
    void setGameThread(std::thread::id id);
    bool isGameThread() const;
    // Runs `work` now on the game's thread; from any other thread it is queued (safely) and run
    // on the game's thread at the start of its next frame, before that frame's count and input,
    // so a touch handed over is recorded and dispatched as one queued on the game's thread.
    void runOnGameThread(std::function<void()> work);

    // --- scenes (changes take effect at the start of the next frame) ---
    void runWithScene(Scene* scene);
    void pushScene(Scene* scene);
    void replaceScene(Scene* scene);
    void popScene();                              // the last pop ends the director
    // Like replaceScene, and the scenes beneath the running one (covered by pushes, off stage)
    // go too: for a change after which nothing is popped back to.
    void replaceAllScenes(Scene* scene);
    void end();                                   // the host stops its loop when ended()
    bool ended() const { return ended_; }
    Scene* runningScene() const { return running_; }
    std::size_t sceneStackSize() const { return stack_.size(); }
    bool isSceneChangePending() const { return nextScene_ != nullptr; }

    // --- input ---
    // Queues a touch event at design coordinates; it is dispatched in the next frame.
    void queueTouch(TouchPhase phase, Vec2 designLocation, int id = 0);
    TouchDispatcher& touchDispatcher() { return touches_; }

    // --- drawing ---
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }   // not owned; null = none
    Renderer* renderer() const { return renderer_; }
    void drawScene();                             // draws now (no-op without a renderer)
    void setClearColor(Color4 color) { clearColor_ = color; }

    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actionManager() { return actions_; }

    // Back to the state of a fresh process (tests): scenes exited and released, every timer,
    // action, handler, hook and queued touch dropped, pool drained, window 480 x 800.
    void reset();

    // Used by transitions when their time is up: the incoming scene takes their place.
    void finishTransition(TransitionScene* transition, Scene* incoming);

private:
    Director();
    void applySceneChange();
    void recompute();

    Size windowSize_{480, 800};
    float designWidth_ = kDesignWidth;
    Size designSize_{480, 800};
    float scale_ = 1;
    double frameInterval_ = 1.0 / 60.0;
    std::uint64_t frames_ = 0;
    float lastDelta_ = 0;
    bool paused_ = false;
    bool ended_ = false;

    std::vector<Scene*> stack_;
    Scene* running_ = nullptr;
    Scene* nextScene_ = nullptr;

    struct QueuedTouch { TouchPhase phase; Vec2 location; int id; };
    std::vector<QueuedTouch> queued_;
    struct Hook { int id; std::function<void(float)> fn; };
    std::vector<Hook> hooks_;
    int nextHookId_ = 1;

    std::atomic<std::thread::id> gameThread_{};
    std::mutex handedOverLock_;
    std::vector<std::function<void()>> handedOver_;  // guarded by handedOverLock_

    Renderer* renderer_ = nullptr;
    Color4 clearColor_{0, 0, 0, 255};
    std::uint64_t sceneChanges_ = 0;                 // every scene that comes to run
    const Renderer* lookedAheadRenderer_ = nullptr;  // the last frame looked ahead at: drawn by this
    std::uint64_t lookedAheadScene_ = 0;             // renderer, sceneChanges_ then
    Scheduler scheduler_;
    ActionManager actions_;
    TouchDispatcher touches_;
};
