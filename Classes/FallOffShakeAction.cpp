/*
 * Scales the inherited shake by the share of time left, so both strengths shrink linearly
 * together.
 */
#include "FallOffShakeAction.h"

FallOffShakeAction* FallOffShakeAction::create(float duration, float strength) {
    return createWithStrength(duration, strength, strength);
}

FallOffShakeAction* FallOffShakeAction::createWithStrength(float duration, float sx, float sy) {
    auto* action = new FallOffShakeAction;
    action->initWithDuration(duration, sx, sy);
    action->autorelease();
    return action;
}

void FallOffShakeAction::update(float) {
    // The remaining fraction of the time, from the elapsed seconds.
    float d = duration();
    // With a duration of 2 s, 0.5 s elapsed gives 0.75. A zero duration gives 0 instead of
    // dividing by zero.
    float left = d > 0 ? static_cast<float>((d - elapsed_) / d) : 0.0f;
    if (left < 0) left = 0;
    shakeWithAmplitude(left);
}

Action* FallOffShakeAction::clone() const {
    return createWithStrength(duration(), strengthX, strengthY);
}
