#pragma once
// Actions change a node over time. An action runs on one target at a time, driven by the action
// manager with the frame's delta (seconds). Interval actions map their elapsed time to t in 0..1
// and call update(t); write custom ones by subclassing IntervalAction and overriding
// startWithTarget (call the base first), update(t) and, if needed, stop (call the base).
#include "engine/base/Ref.h"

class Node;

class Action : public Ref {
public:
    static constexpr int kNoTag = -1;
    // Time differences below this (seconds) count as equal, so a 0.3 s action at 1/60 s per
    // frame ends on frame 18 despite rounding.
    static constexpr double kTimeEpsilon = 1e-5;

    virtual void startWithTarget(Node* target);
    virtual void stop();                    // the manager calls it when the action is removed
    virtual bool isDone() const;
    virtual void step(float dt);            // advance by dt seconds
    virtual void update(float t);           // 0..1 of the action's time
    virtual Action* clone() const = 0;      // a fresh, autoreleased copy (not started)

    Node* target() const { return target_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;  // not retained: the action manager keeps the target alive
    int tag_ = kNoTag;
};

// An action with a known duration (seconds).
class FiniteTimeAction : public Action {
public:
    float duration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }

protected:
    float duration_ = 0;
};

class IntervalAction : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    double elapsed() const { return elapsed_; }
    // Time past the end after the last step (carried by sequences and repeats).
    double overshoot() const { return elapsed_ > duration_ ? elapsed_ - duration_ : 0; }

protected:
    explicit IntervalAction(float duration = 0) { duration_ = duration; }
    double elapsed_ = 0;
    bool started_ = false;
};

// Happens at once: update(1) on its first step.
class InstantAction : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    void step(float dt) override;

protected:
    bool done_ = false;
};
