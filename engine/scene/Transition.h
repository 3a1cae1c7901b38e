#pragma once
// Timed scene changes. A transition is a scene that holds the outgoing and the incoming scene for
// `duration` seconds. At its start the outgoing scene gets onExitStarting and the incoming one
// onEnter; when the time is up the outgoing scene gets onExit, the incoming one onEnterFinished,
// and the incoming scene replaces the transition on the stack. Touches are off meanwhile.
#include "engine/scene/Scene.h"

class TransitionScene : public Scene {
public:
    ~TransitionScene() override;
    float duration() const { return duration_; }
    Scene* incoming() const { return in_; }
    Scene* outgoing() const { return out_; }
    float progress() const;                       // 0..1 of the duration so far

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const Transform& parentWorld) override;

    // Set by the director when the transition starts (the scene it takes away, may be null).
    void setOutgoing(Scene* out);

protected:
    bool initTransition(float duration, Scene* incoming);
    void update(float dt) override;
    void finish();
    // Draws the two scenes at progress p (0..1); the default shows the outgoing one, then the
    // incoming one from the middle on.
    virtual void drawScenes(Renderer& renderer, const Transform& parentWorld, float p);

    float duration_ = 0;
    double time_ = 0;
    Scene* in_ = nullptr;
    Scene* out_ = nullptr;
    bool finished_ = false;
};

// The outgoing page turns away (forward) or the incoming one turns in (backward).
class PageTurnTransition : public TransitionScene {
public:
    static PageTurnTransition* create(float duration, Scene* incoming, bool backward);
    bool backward() const { return backward_; }
protected:
    void drawScenes(Renderer& renderer, const Transform& parentWorld, float p) override;
    bool backward_ = false;
};

// The outgoing scene disappears tile by tile in a shuffled order.
class TurnOffTilesTransition : public TransitionScene {
public:
    static TurnOffTilesTransition* create(float duration, Scene* incoming);
protected:
    void drawScenes(Renderer& renderer, const Transform& parentWorld, float p) override;
};

// The incoming scene fades in over the outgoing one.
class CrossFadeTransition : public TransitionScene {
public:
    static CrossFadeTransition* create(float duration, Scene* incoming);
protected:
    void drawScenes(Renderer& renderer, const Transform& parentWorld, float p) override;
};
