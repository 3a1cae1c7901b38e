/*
 * Keeps one process-wide time, read from the system until set pins it to g_now.
 */
#include "engine/platform/Clock.h"

#include <ctime>

namespace {
bool g_fixed = false;
std::int64_t g_now = 0;
bool g_advance = false;
unsigned g_frames = 0;
}  // namespace

std::int64_t Clock::now() { return g_fixed ? g_now : static_cast<std::int64_t>(std::time(nullptr)); }

void Clock::set(std::int64_t seconds) {
    g_fixed = true;
    g_now = seconds;
}

void Clock::advance(std::int64_t seconds) { set(now() + seconds); }

void Clock::useSystemTime() {
    g_fixed = false;
    g_advance = false;
    g_frames = 0;
}

void Clock::setAdvanceWithFrames(bool on) {
    // Pins the time first, because onFrame moves g_now, which now() reads only while g_fixed is
    // set.
    if (on && !g_advance) set(now());
    g_advance = on;
    g_frames = 0;
}

bool Clock::advancesWithFrames() { return g_advance; }

void Clock::onFrame() {
    if (!g_advance) return;
    if (++g_frames >= 60) {
        g_frames = 0;
        g_now += 1;
    }
}
