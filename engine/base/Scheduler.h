#pragma once
// Per-frame updates and timed callbacks, driven by the director once per frame with the frame's
// delta (seconds). Scheduling and unscheduling from inside any callback is safe: an entry removed
// during a tick does not run again; an entry added during a tick first runs in the next tick.
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Callback.h"

class Ref;

class Scheduler {
public:
    static constexpr unsigned kRepeatForever = UINT_MAX;

    // Calls `update(dt)` every tick. Lower priority runs first; equal priorities in order of
    // scheduling. Scheduling again for the same target only changes nothing.
    void scheduleUpdate(Ref* target, Callback<float> update, int priority = 0, bool paused = false);
    void unscheduleUpdate(Ref* target);

    // A timer: first call once `delay` seconds have passed (or `interval` when delay is 0), then
    // every `interval` seconds (0 = every tick), `repeat` more times (0 = once in all,
    // kRepeatForever = until unscheduled). The argument is the time since the previous call.
    // Scheduling a callback that is already scheduled updates its interval instead.
    void schedule(Callback<float> callback, Ref* target, float interval, unsigned repeat = kRepeatForever,
                  float delay = 0, bool paused = false);
    // The same with any function, named by (target, key).
    void schedule(std::function<void(float)> function, Ref* target, const std::string& key, float interval,
                  unsigned repeat = kRepeatForever, float delay = 0, bool paused = false);
    void scheduleOnce(Callback<float> callback, Ref* target, float delay, bool paused = false);

    void unschedule(Callback<float> callback, Ref* target);
    void unschedule(Ref* target, const std::string& key);
    void unscheduleAllFor(Ref* target);      // timers and update of one target
    void unscheduleAll();

    bool isScheduled(Callback<float> callback, Ref* target) const;
    bool isScheduled(Ref* target, const std::string& key) const;
    bool hasUpdate(Ref* target) const;

    // Paused targets keep their entries but are skipped (their time does not advance).
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(Ref* target) const;

    // Runs one tick: updates (by priority), then timers (in order of scheduling).
    void tick(float dt);

    // Multiplies every delta given to tick (1 = real time).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float timeScale() const { return timeScale_; }

private:
    struct UpdateEntry {
        Ref* target;
        Callback<float> update;
        int priority;
        std::uint64_t order;
        bool paused;
        bool dead;
    };
    struct Timer {
        Ref* target;
        Callback<float> callback;
        std::function<void(float)> function;
        std::string key;
        float interval;
        unsigned repeat;     // calls still allowed after the next one
        float delay;
        double elapsed;
        bool delayDone;
        bool paused;
        bool dead;
    };
    Timer* findTimer(Callback<float> callback, Ref* target);
    Timer* findTimer(Ref* target, const std::string& key);
    const Timer* findTimer(Callback<float> callback, Ref* target) const;
    const Timer* findTimer(Ref* target, const std::string& key) const;
    void addTimer(Timer timer);
    void runTimer(std::size_t index, float dt);
    void compact();

    bool hasEntries(Ref* target) const { return targets_.find(target) != targets_.end(); }
    void countEntry(Ref* target);    // one entry more for the target
    void forgetEntry(Ref* target);   // one entry less

    std::vector<UpdateEntry> updates_;
    std::unordered_map<Ref*, unsigned> targets_;  // entries (live or not yet compacted) per target
    // Map nodes of targets gone, kept for the next ones (effects schedule new nodes many times
    // a second).
    std::vector<std::unordered_map<Ref*, unsigned>::node_type> spareTargets_;
    bool unsorted_ = false;  // updates appended while ticking, to be sorted in
    std::vector<Timer> timers_;
    std::uint64_t nextOrder_ = 0;
    bool ticking_ = false;
    bool dirty_ = false;
    float timeScale_ = 1;
};
