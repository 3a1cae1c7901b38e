/*
 * Keeps two lists, per-tick updates in priority order and timers in order of adding, and walks
 * both by index in tick. Removal only marks an entry dead; compact, which waits until no tick is
 * running, erases the dead ones, so indices hold while callbacks change the lists. targets_ counts
 * the entries of each target, letting several calls return without a search when there are none.
 * Entries hold plain pointers, so a target must be unscheduled before it is destroyed.
 */
#include "engine/base/Scheduler.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace {
// Seconds of slack against rounding: a 1 second timer at 0.999995 fires now rather than a tick
// late.
constexpr double kEpsilon = 1e-5;
}

void Scheduler::scheduleUpdate(Ref* target, Callback<float> update, int priority, bool paused) {
    for (auto& e : updates_) {
        if (!e.dead && e.target == target) return;
    }
    UpdateEntry entry{target, update, priority, nextOrder_++, paused, false};
    countEntry(target);
    // Keep sorted by (priority, order); new entries go after all of equal priority.
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), priority,
                                [](int p, const UpdateEntry& e) { return p < e.priority; });
    if (ticking_) {
        // Inserting while iterating would shift indices; append and sort after the tick.
        updates_.push_back(entry);
        dirty_ = true;
        unsorted_ = true;
    } else {
        updates_.insert(pos, entry);
    }
}

void Scheduler::unscheduleUpdate(Ref* target) {
    if (!hasEntries(target)) return;
    for (auto& e : updates_) {
        if (e.target == target && !e.dead) {
            e.dead = true;
            dirty_ = true;
        }
    }
    if (!ticking_) compact();
}

Scheduler::Timer* Scheduler::findTimer(Callback<float> callback, Ref* target) {
    // An empty key marks a timer made from a Callback; the named form of schedule keeps to this by
    // refusing an empty key.
    for (auto& t : timers_)
        if (!t.dead && t.target == target && t.key.empty() && t.callback == callback) return &t;
    return nullptr;
}
Scheduler::Timer* Scheduler::findTimer(Ref* target, const std::string& key) {
    for (auto& t : timers_)
        if (!t.dead && t.target == target && !t.key.empty() && t.key == key) return &t;
    return nullptr;
}
const Scheduler::Timer* Scheduler::findTimer(Callback<float> callback, Ref* target) const {
    return const_cast<Scheduler*>(this)->findTimer(callback, target);
}
const Scheduler::Timer* Scheduler::findTimer(Ref* target, const std::string& key) const {
    return const_cast<Scheduler*>(this)->findTimer(target, key);
}

// Called once for each entry added, before it is stored; compact calls forgetEntry once for each
// one erased, so the counts match the lists, dead entries included. A null target is counted under
// the null key.
void Scheduler::countEntry(Ref* target) {
    if (target) target->everScheduled_ = true;
    auto it = targets_.find(target);
    if (it != targets_.end()) {
        ++it->second;
    } else if (spareTargets_.empty()) {
        targets_.emplace(target, 1u);
    } else {
        // An extracted map node can take a new key and go back in without allocating another node.
        auto key = std::move(spareTargets_.back());
        spareTargets_.pop_back();
        key.key() = target;
        key.mapped() = 1;
        targets_.insert(std::move(key));
    }
}

void Scheduler::forgetEntry(Ref* target) {
    auto it = targets_.find(target);
    if (it == targets_.end() || --it->second > 0) return;
    auto key = targets_.extract(it);
    if (spareTargets_.size() < 256) spareTargets_.push_back(std::move(key));
}

void Scheduler::addTimer(Timer timer) {
    countEntry(timer.target);
    timers_.push_back(std::move(timer));
}

void Scheduler::schedule(Callback<float> callback, Ref* target, float interval, unsigned repeat, float delay,
                         bool paused) {
    if (!callback) return;
    if (Timer* t = findTimer(callback, target)) {
        // For a timer already there only the interval changes: repeat, delay and paused are
        // ignored, and the time gathered so far stays.
        t->interval = interval;
        return;
    }
    // With no delay, delayDone starts true, so the first call already waits for the interval.
    addTimer(Timer{target, callback, {}, {}, interval, repeat, delay, 0, delay <= 0, paused, false});
}

void Scheduler::schedule(std::function<void(float)> function, Ref* target, const std::string& key, float interval,
                         unsigned repeat, float delay, bool paused) {
    if (!function || key.empty()) return;
    if (Timer* t = findTimer(target, key)) {
        t->interval = interval;
        return;
    }
    addTimer(Timer{target, {}, std::move(function), key, interval, repeat, delay, 0, delay <= 0, paused, false});
}

void Scheduler::scheduleOnce(Callback<float> callback, Ref* target, float delay, bool paused) {
    if (!callback) return;
    if (Timer* t = findTimer(callback, target)) {
        // Re-arm as a single call after `delay`.
        t->dead = true;
        dirty_ = true;
    }
    addTimer(Timer{target, callback, {}, {}, 0, 0, delay, 0, delay <= 0, paused, false});
    if (delay <= 0) {
        // No delay: the single call waits for the next tick (interval 0).
        timers_.back().delayDone = true;
    }
}

void Scheduler::unschedule(Callback<float> callback, Ref* target) {
    if (Timer* t = findTimer(callback, target)) {
        t->dead = true;
        dirty_ = true;
    }
    if (!ticking_) compact();
}

void Scheduler::unschedule(Ref* target, const std::string& key) {
    if (Timer* t = findTimer(target, key)) {
        t->dead = true;
        dirty_ = true;
    }
    if (!ticking_) compact();
}

void Scheduler::unscheduleAllFor(Ref* target) {
    if (!hasEntries(target)) return;
    for (auto& t : timers_)
        if (t.target == target) t.dead = true;
    for (auto& e : updates_)
        if (e.target == target) e.dead = true;
    dirty_ = true;
    if (!ticking_) compact();
}

void Scheduler::unscheduleAll() {
    for (auto& t : timers_) t.dead = true;
    for (auto& e : updates_) e.dead = true;
    dirty_ = true;
    if (!ticking_) compact();
}

bool Scheduler::isScheduled(Callback<float> callback, Ref* target) const {
    return findTimer(callback, target) != nullptr;
}
bool Scheduler::isScheduled(Ref* target, const std::string& key) const { return findTimer(target, key) != nullptr; }
bool Scheduler::hasUpdate(Ref* target) const {
    if (!hasEntries(target)) return false;
    for (const auto& e : updates_)
        if (!e.dead && e.target == target) return true;
    return false;
}

// Sets flags on the entries present now; one scheduled later takes its own paused argument. tick
// reads the flag at each step, so pausing from a callback also stops entries still to come in that
// tick.
void Scheduler::pauseTarget(Ref* target) {
    if (!hasEntries(target)) return;
    for (auto& t : timers_)
        if (t.target == target) t.paused = true;
    for (auto& e : updates_)
        if (e.target == target) e.paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    if (!hasEntries(target)) return;
    for (auto& t : timers_)
        if (t.target == target) t.paused = false;
    for (auto& e : updates_)
        if (e.target == target) e.paused = false;
}

bool Scheduler::isTargetPaused(Ref* target) const {
    if (!hasEntries(target)) return false;
    for (const auto& t : timers_)
        if (!t.dead && t.target == target) return t.paused;
    for (const auto& e : updates_)
        if (!e.dead && e.target == target) return e.paused;
    return false;
}

// Adds dt to the timer at i and calls it until the time left is below its threshold. With interval
// 0.5 and no delay, a dt of 1.2 gives two calls of 0.5 and leaves 0.2 for the next tick.
void Scheduler::runTimer(std::size_t i, float dt) {
    timers_[i].elapsed += dt;
    // A large delta may cover several intervals; each gets its own call.
    for (;;) {
        // Looked up anew on each pass: the last call may have moved the vector, or killed or
        // paused this timer.
        Timer& t = timers_[i];
        if (t.dead || t.paused) return;
        double threshold = t.delayDone ? t.interval : t.delay;
        if (t.elapsed + kEpsilon < threshold) return;
        float passed = static_cast<float>(t.delayDone ? t.interval : t.elapsed);
        // Interval 0 hands over all the time gathered since the last call and starts again from
        // zero.
        if (t.delayDone && t.interval <= 0) {
            passed = static_cast<float>(t.elapsed);
            t.elapsed = 0;
        } else {
            t.elapsed -= threshold;
            if (t.elapsed < 0) t.elapsed = 0;
        }
        t.delayDone = true;
        // repeat counts the calls after this one: starting from 2, the calls see 2, 1 and 0, and
        // the third is the last.
        bool last = t.repeat == 0;
        if (!last && t.repeat != kRepeatForever) --t.repeat;
        // Marked before the call, so the callback can schedule itself again and get a fresh timer.
        if (last) t.dead = true, dirty_ = true;
        // Copy what is called: the vector may grow inside the call. The target stays alive
        // until the call returns, even if the call removes it from the scene.
        Ref* target = t.target;
        if (target) target->retain();
        if (t.function) {
            auto fn = t.function;
            fn(passed);
        } else {
            Callback<float> cb = t.callback;
            cb(passed);
        }
        if (target) target->release();
        if (last) return;
        // A zero threshold is always met, so without this return the loop would not end.
        if (timers_[i].interval <= 0) return;  // once per tick
    }
}

void Scheduler::tick(float dt) {
    dt *= timeScale_;
    ticking_ = true;
    // Fixed before the loop: updates that callbacks append lie beyond it and wait for the next
    // tick.
    std::size_t count = updates_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (updates_[i].dead || updates_[i].paused) continue;
        if (updates_[i].target && !updates_[i].target->canProcess()) continue;
        // Copied, like the target, because the callback may append to updates_ and move its
        // storage.
        Callback<float> cb = updates_[i].update;
        Ref* target = updates_[i].target;
        if (target) target->retain();
        cb(dt);
        if (target) target->release();
    }
    count = timers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (timers_[i].dead || timers_[i].paused) continue;
        if (timers_[i].target && !timers_[i].target->canProcess()) continue;   // held: time stands
        runTimer(i, dt);
    }
    ticking_ = false;
    compact();
}

// Erases dead entries and lowers their targets' counts. It must not run while tick or runTimer
// holds an index, as erasing shifts what follows.
void Scheduler::compact() {
    if (!dirty_) return;
    dirty_ = false;
    auto forget = [this](Ref* target) { forgetEntry(target); };
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(),
                                  [&](const UpdateEntry& e) {
                                      // remove_if tests each entry exactly once, so each dead one
                                      // is counted off once. The target may be gone by now;
                                      // forgetEntry uses the pointer only as a key.
                                      if (e.dead) forget(e.target);
                                      return e.dead;
                                  }),
                   updates_.end());
    // Removal keeps the order; only updates appended while ticking need sorting in.
    if (unsorted_) {
        unsorted_ = false;
        std::stable_sort(updates_.begin(), updates_.end(), [](const UpdateEntry& a, const UpdateEntry& b) {
            return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
        });
    }
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [&](const Timer& t) {
                                     if (t.dead) forget(t.target);
                                     return t.dead;
                                 }),
                  timers_.end());
}
