#pragma once
// The fuzz input as text: exactly the bytes given, with the terminating NUL the readers expect
// added after them (a NUL inside the input ends the text there, as it would in a file).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"

// The readers' log lines (a refusal says why) would cost more than the reading: not printed.
[[maybe_unused]] static const bool fuzzLogQuiet = [] {
    logSetQuiet(true);
    return true;
}();

inline std::string fuzzText(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Stops the run when an invariant of the reader does not hold, so the fuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                              \
    do {                                                                                   \
        if (!(condition)) {                                                                \
            __builtin_printf("fuzz check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            __builtin_trap();                                                              \
        }                                                                                  \
    } while (0)
