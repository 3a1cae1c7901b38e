#pragma once
// The ready-made actions. Durations are seconds, positions points, angles degrees (clockwise),
// opacity 0-255. Every `create` returns an autoreleased action; composite actions retain their
// parts. "By" actions are relative to the target's value at start.
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Callback.h"
#include "engine/base/Geometry.h"

class SpriteFrame;

// ---- movement ----
class MoveBy : public IntervalAction {
public:
    static MoveBy* create(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;
protected:
    using IntervalAction::IntervalAction;
    Vec2 delta_, start_, previous_;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, Vec2 position);
    // Another end for the next run (an action kept to be run again).
    void setEnd(Vec2 position) { end_ = position; }
    void startWithTarget(Node* target) override;
    Action* clone() const override;
protected:
    using MoveBy::MoveBy;
    Vec2 end_;
};

// `jumps` hops of `height` points while moving by `delta`.
class JumpBy : public IntervalAction {
public:
    static JumpBy* create(float duration, Vec2 delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;
protected:
    using IntervalAction::IntervalAction;
    Vec2 delta_, start_, previous_;
    float height_ = 0;
    int jumps_ = 1;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, Vec2 position, float height, int jumps);
    void startWithTarget(Node* target) override;
    Action* clone() const override;
protected:
    using JumpBy::JumpBy;
    Vec2 end_;
};

// Cubic Bézier from the start through two control points to the end point.
struct BezierPath {
    Vec2 control1, control2, end;
};

class BezierBy : public IntervalAction {
public:
    static BezierBy* create(float duration, const BezierPath& path);  // relative to the start
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;
protected:
    using IntervalAction::IntervalAction;
    BezierPath path_;
    Vec2 start_, previous_;
};

class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierPath& path);  // absolute points
    void startWithTarget(Node* target) override;
    Action* clone() const override;
protected:
    using BezierBy::BezierBy;
    BezierPath absolute_;
};

// ---- scale, rotation, skew ----
class ScaleTo : public IntervalAction {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;
protected:
    using IntervalAction::IntervalAction;
    float endX_ = 1, endY_ = 1, startX_ = 1, startY_ = 1, deltaX_ = 0, deltaY_ = 0;
};

// Multiplies the scale at start by the factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;
    Action* clone() const override;
protected:
    using ScaleTo::ScaleTo;
};

// Turns the shorter way to the angle; exactly half a turn goes the way the angles increase or
// decrease (to 180 then to 360 keeps spinning clockwise).
class RotateTo : public IntervalAction {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;
protected:
    using IntervalAction::IntervalAction;
    float end_ = 0, start_ = 0, delta_ = 0;
};

class RotateBy : public IntervalAction {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;
protected:
    using IntervalAction::IntervalAction;
    float delta_ = 0, start_ = 0;
};

class SkewTo : public IntervalAction {
public:
    static SkewTo* create(float duration, float skewX, float skewY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;
protected:
    using IntervalAction::IntervalAction;
    float endX_ = 0, endY_ = 0, startX_ = 0, startY_ = 0, deltaX_ = 0, deltaY_ = 0;
};

class SkewBy : public SkewTo {
public:
    static SkewBy* create(float duration, float deltaX, float deltaY);
    void startWithTarget(Node* target) override;
    Action* clone() const override;
protected:
    using SkewTo::SkewTo;
};

// ---- opacity ----
class FadeTo : public IntervalAction {
public:
    static FadeTo* create(float duration, unsigned char opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;
protected:
    using IntervalAction::IntervalAction;
    unsigned char end_ = 255, start_ = 255;
};

class FadeIn : public FadeTo {       // to 255
public:
    static FadeIn* create(float duration);
    Action* clone() const override;
protected:
    using FadeTo::FadeTo;
};

class FadeOut : public FadeTo {      // to 0
public:
    static FadeOut* create(float duration);
    Action* clone() const override;
protected:
    using FadeTo::FadeTo;
};

// ---- frame animation ----
// Frames shown one after another, `delay` seconds each, `loops` times; with restore, the frame
// shown before the animation comes back when it ends or is stopped.
class Animation : public Ref {
public:
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delay, unsigned loops = 1,
                             bool restoreOriginalFrame = false);
    ~Animation() override;
    const std::vector<SpriteFrame*>& frames() const { return frames_; }
    float delayPerFrame() const { return delay_; }
    unsigned loops() const { return loops_; }
    bool restoresOriginalFrame() const { return restore_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    void setRestoresOriginalFrame(bool restore) { restore_ = restore; }
    float duration() const { return delay_ * static_cast<float>(frames_.size()) * static_cast<float>(loops_); }
private:
    std::vector<SpriteFrame*> frames_;
    float delay_ = 0;
    unsigned loops_ = 1;
    bool restore_ = false;
};

// Runs an Animation on a target that is a FrameDisplay (a sprite); on other nodes it only waits.
class FrameAnimation : public IntervalAction {
public:
    static FrameAnimation* create(Animation* animation);
    ~FrameAnimation() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Action* clone() const override;
    Animation* animation() const { return animation_; }
protected:
    using IntervalAction::IntervalAction;
    Animation* animation_ = nullptr;
    SpriteFrame* original_ = nullptr;
    int shown_ = -1;
};

// ---- timing ----
class Delay : public IntervalAction {
public:
    static Delay* create(float duration);
    void update(float) override {}
    Action* clone() const override;
protected:
    using IntervalAction::IntervalAction;
};

// Calls a function once. Forms: no argument, with the target node, with the node and data.
class CallBack : public InstantAction {
public:
    static CallBack* create(Callback<> callback);
    static CallBack* create(Callback<Node*> callback);
    static CallBack* create(Callback<Node*, void*> callback, void* data);
    static CallBack* create(std::function<void()> function);
    void update(float t) override;
    Action* clone() const override;
protected:
    CallBack() = default;
    Callback<> plain_;
    Callback<Node*> withNode_;
    Callback<Node*, void*> withData_;
    void* data_ = nullptr;
    std::function<void()> function_;
};

class Show : public InstantAction {
public:
    static Show* create();
    void update(float t) override;
    Action* clone() const override;
};

class Hide : public InstantAction {
public:
    static Hide* create();
    void update(float t) override;
    Action* clone() const override;
};

// Removes the target from its parent (with clean-up).
class RemoveSelf : public InstantAction {
public:
    static RemoveSelf* create();
    void update(float t) override;
    Action* clone() const override;
};

// ---- composition ----
// One after another; the time left over when a step ends goes to the next step.
class Sequence : public IntervalAction {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Action* clone() const override;
protected:
    using IntervalAction::IntervalAction;
    static Sequence* make(FiniteTimeAction* const* actions, std::size_t count);
    struct Step {
        FiniteTimeAction* action;
        double begin, end;           // seconds from the start of the sequence
    };
    std::vector<Step> steps_;
    std::size_t current_ = 0;        // the step running now
    bool currentStarted_ = false;
};

// All at once; lasts as long as the longest.
class Parallel : public IntervalAction {
public:
    static Parallel* create(std::initializer_list<FiniteTimeAction*> actions);
    static Parallel* create(const std::vector<FiniteTimeAction*>& actions);
    ~Parallel() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Action* clone() const override;
protected:
    using IntervalAction::IntervalAction;
    static Parallel* make(FiniteTimeAction* const* actions, std::size_t count);
    std::vector<FiniteTimeAction*> actions_;
    std::vector<bool> finished_;
};

// `times` runs of the inner action back to back.
class Repeat : public IntervalAction {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Action* clone() const override;
protected:
    using IntervalAction::IntervalAction;
    FiniteTimeAction* inner_ = nullptr;
    unsigned times_ = 1;
    unsigned done_ = 0;
};

// The inner action again and again until stopped.
class Forever : public Action {
public:
    static Forever* create(IntervalAction* action);
    ~Forever() override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    Action* clone() const override;
protected:
    IntervalAction* inner_ = nullptr;
};

// Runs the inner action `speed` times as fast.
class Speed : public Action {
public:
    static Speed* create(Action* action, float speed);
    ~Speed() override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    void stop() override;
    Action* clone() const override;
    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
protected:
    Action* inner_ = nullptr;
    float speed_ = 1;
};

// ---- easing: the inner action's time is reshaped ----
class EaseAction : public IntervalAction {
public:
    ~EaseAction() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    virtual float ease(float t) const = 0;
protected:
    void setInner(IntervalAction* inner);
    IntervalAction* inner_ = nullptr;
};

// Overshoots the end a little, then settles.
class BackOutEase : public EaseAction {
public:
    static BackOutEase* create(IntervalAction* action);
    float ease(float t) const override;
    Action* clone() const override;
};

class BackInEase : public EaseAction {
public:
    static BackInEase* create(IntervalAction* action);
    float ease(float t) const override;
    Action* clone() const override;
};

// t^rate: slow start.
class EaseIn : public EaseAction {
public:
    static EaseIn* create(IntervalAction* action, float rate);
    float ease(float t) const override;
    Action* clone() const override;
protected:
    float rate_ = 2;
};

// t^(1/rate): slow end.
class EaseOut : public EaseIn {
public:
    static EaseOut* create(IntervalAction* action, float rate);
    float ease(float t) const override;
    Action* clone() const override;
};

// Slow start and slow end.
class EaseInOut : public EaseIn {
public:
    static EaseInOut* create(IntervalAction* action, float rate);
    float ease(float t) const override;
    Action* clone() const override;
};

// Gentle sine-shaped start and end.
class SineInOutEase : public EaseAction {
public:
    static SineInOutEase* create(IntervalAction* action);
    float ease(float t) const override;
    Action* clone() const override;
};
