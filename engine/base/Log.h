#pragma once
// The engine's log: one line per call on stderr (and an optional capture for tests).
#include <string>
#include <vector>

// printf-style; a newline is added.
void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// For faults that repeat every frame (a file that cannot be written, a damaged resource): the
// first line under `key` is logged at once, later ones at most once a minute, each then saying
// how many were held back since.
void logLineLimited(const std::string& key, const char* format, ...) __attribute__((format(printf, 2, 3)));
static constexpr double kLogLimitSeconds = 60;
// Tests: the clock the limiter reads (seconds), or null for the steady clock; also forgets
// every key.
void logSetLimiterClock(double (*now)());

// Tests can capture what was logged instead of (or besides) printing it.
void logCaptureBegin();
std::vector<std::string> logCaptureEnd();
void logSetQuiet(bool quiet);
