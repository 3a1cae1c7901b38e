#pragma once
// The engine's log: one line per call on stderr (and an optional capture for tests).
#include <string>
#include <vector>

// printf-style; a newline is added.
void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Tests can capture what was logged instead of (or besides) printing it.
void logCaptureBegin();
std::vector<std::string> logCaptureEnd();
void logSetQuiet(bool quiet);
