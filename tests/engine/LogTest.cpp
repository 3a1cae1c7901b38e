/*
 * Checks that lines logged while a capture runs come back formatted, in order and without a line
 * break.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"

TEST(Log, CapturesFormattedLines) {
    logSetQuiet(true);
    logCaptureBegin();
    logLine("Invalid spriteFrameName: %s", "9.png");
    logLine("%d-%d", 3, 4);
    auto lines = logCaptureEnd();
    logSetQuiet(false);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Invalid spriteFrameName: 9.png");
    EXPECT_EQ(lines[1], "3-4");
}
