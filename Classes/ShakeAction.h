#pragma once
// Jitters its target around the position it had when the action started. The offset on each
// axis is a fresh random draw in [-strength, strength] scaled by the elapsed fraction, so the
// shake grows from nothing to full strength. Stopping (at the end or early) puts the target back
// exactly where it started.
#include "engine/actions/Action.h"

class ShakeAction : public IntervalAction {
public:
    // duration in seconds, strength in points (the same on both axes).
    static ShakeAction* create(float duration, float strength);
    static ShakeAction* createWithStrength(float duration, float strengthX, float strengthY);
    bool initWithDuration(float duration, float strengthX, float strengthY);

    void update(float t) override;
    void startWithTarget(Node* target) override;
    void stop() override;
    Action* clone() const override;

    float startX = 0, startY = 0;        // the target's position at start
    float strengthX = 0, strengthY = 0;  // largest offset on each axis, points

protected:
    ShakeAction() = default;
    // Places the target at the start position plus random offsets of at most amplitude × strength.
    void shakeWithAmplitude(float amplitude);
};
