#pragma once
// Checks on what a test program has loaded at its start. The tests of a program may run in one
// process, in any order, so the check runs in a new copy of the program started for it (the
// "threadsafe" style of gtest's exit tests), where only what its start loads is loaded.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace testprocess {

// Expects that a fresh copy of this program has not loaded the shared library `file`.
inline void expectNotLoadedAtStart(const char* file, const char* why) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(dlopen(file, RTLD_NOW | RTLD_NOLOAD) ? 1 : 0), ::testing::ExitedWithCode(0), "") << why;
    GTEST_FLAG_SET(death_test_style, style);
}

// Runs `body` in a fresh copy of this program and expects it to return 0; what it writes to
// stderr is shown when it does not.
inline void expectZeroInFreshProcess(const std::function<int()>& body, const char* what) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const int status = body();
            std::fflush(nullptr);
            std::_Exit(status);
        },
        ::testing::ExitedWithCode(0), "")
        << what;
    GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace testprocess
