/*
 * Turns frame deltas into progress: an interval action adds up its seconds and passes the elapsed
 * share to update, while an instant one calls update(1) once per start.
 */
#include "engine/actions/Action.h"

#include <algorithm>

void Action::startWithTarget(Node* target) { target_ = target; }
void Action::stop() { target_ = nullptr; }
bool Action::isDone() const { return true; }
void Action::step(float) {}
void Action::update(float) {}

void IntervalAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    started_ = true;
}

bool IntervalAction::isDone() const { return elapsed_ + kTimeEpsilon >= duration_; }

void IntervalAction::step(float dt) {
    elapsed_ += dt;
    double t = duration_ > 0 ? elapsed_ / duration_ : 1.0;
    // Within the epsilon t becomes exactly 1, in the same step that makes isDone true: 0.299995 s
    // of 0.3 s counts as the end.
    if (elapsed_ + kTimeEpsilon >= duration_) t = 1.0;
    update(static_cast<float>(std::clamp(t, 0.0, 1.0)));
}

void InstantAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void InstantAction::step(float) {
    if (done_) return;
    done_ = true;
    update(1);
}
