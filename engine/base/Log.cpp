#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>

namespace {
bool g_capturing = false;
bool g_quiet = false;
std::vector<std::string> g_captured;
}  // namespace

void logLine(const char* format, ...) {
    char buffer[4096];
    va_list args;
    va_start(args, format);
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
