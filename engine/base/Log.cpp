/*
 * Formats printf-style messages into a fixed buffer and sends the line to stderr, a capture list,
 * both or neither. The limited form keeps a time and a held-back count per key under g_limitLock,
 * and passes the lines it lets through to logLine. The clock it reads can be swapped, which also
 * empties that table.
 */
#include "engine/base/Log.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>

namespace {
bool g_capturing = false;
bool g_quiet = false;
std::vector<std::string> g_captured;

struct Limited {
    double last = 0;  // when the key was last logged
    long held = 0;    // lines held back since
};
std::mutex g_limitLock;
std::map<std::string, Limited> g_limited;
double (*g_limitClock)() = nullptr;

double limiterNow() {
    if (g_limitClock) return g_limitClock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void logLine(const char* format, ...) {
    char buffer[4096];
    va_list args;
    va_start(args, format);
    // Text past 4095 characters is cut off.
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (g_capturing) g_captured.emplace_back(buffer);
    if (!g_quiet) std::fprintf(stderr, "%s\n", buffer);
}

void logCaptureBegin() {
    g_captured.clear();
    g_capturing = true;
}

std::vector<std::string> logCaptureEnd() {
    g_capturing = false;
    return std::move(g_captured);
}

void logSetQuiet(bool quiet) { g_quiet = quiet; }

void logLineLimited(const std::string& key, const char* format, ...) {
    long held = 0;
    {
        std::lock_guard<std::mutex> hold(g_limitLock);
        const double now = limiterNow();
        auto [entry, first] = g_limited.try_emplace(key);
        // A line inside the limit is only counted. After a line logged at 0, calls at 10 and 20
        // stay silent, and one at 65 prints with 2 held back.
        if (!first && now - entry->second.last < kLogLimitSeconds) {
            ++entry->second.held;
            return;
        }
        held = entry->second.held;
        entry->second = Limited{now, 0};
    }
    char buffer[4096];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (held > 0)
        logLine("%s (%ld more like it held back)", buffer, held);
    else
        logLine("%s", buffer);
}

void logSetLimiterClock(double (*now)()) {
    std::lock_guard<std::mutex> hold(g_limitLock);
    g_limitClock = now;
    // Times from the old clock mean nothing against the new one.
    g_limited.clear();
}
