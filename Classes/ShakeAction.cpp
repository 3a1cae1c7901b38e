/*
 * Moves a node by a fresh random offset on each update and puts it back when the action stops. The
 * start position is recorded once, and every later placement is worked out from it.
 */
#include "ShakeAction.h"

#include <cstdlib>

#include "engine/scene/Node.h"

namespace {
// Uniform in [-1, 1): the C library's 48-bit generator, 31 bits of it.
float randomSigned() {
    // A draw of 0 gives -1 and a draw of 2^30 gives 0.
    return static_cast<float>(2.0 * (static_cast<double>(lrand48()) / 2147483648.0) - 1.0);
}
}  // namespace

ShakeAction* ShakeAction::create(float duration, float strength) {
    return createWithStrength(duration, strength, strength);
}

ShakeAction* ShakeAction::createWithStrength(float duration, float strengthX, float strengthY) {
    auto* action = new ShakeAction;
    action->initWithDuration(duration, strengthX, strengthY);
    action->autorelease();
    return action;
}

bool ShakeAction::initWithDuration(float duration, float sx, float sy) {
    setDuration(duration);
    strengthX = sx;
    strengthY = sy;
    return true;
}

void ShakeAction::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    startX = target->position().x;
    startY = target->position().y;
}

void ShakeAction::shakeWithAmplitude(float amplitude) {
    if (!target_) return;
    float dx = randomSigned() * strengthX * amplitude;
    float dy = randomSigned() * strengthY * amplitude;
    // Offsets are added to the start position, not the current one, so they don't pile up and
    // carry the target away.
    target_->setPosition(startX + dx, startY + dy);
}

void ShakeAction::update(float t) { shakeWithAmplitude(t); }

void ShakeAction::stop() {
    // Restored before the base class's stop, while target_ is still at hand.
    if (target_) target_->setPosition(startX, startY);
    IntervalAction::stop();
}

Action* ShakeAction::clone() const {
    // The start position isn't copied; the clone records its own when it starts.
    return createWithStrength(duration(), strengthX, strengthY);
}
