#pragma once
// How many buttons have been pressed in this process: a menu item activated, a widget released
// over itself. Tests and the seeded session check read it to tell that one touch pressed at
// most one button.
#include <cstdint>

class ButtonPresses {
public:
    static std::uint64_t count() { return count_; }
    static void add() { ++count_; }

private:
    static inline std::uint64_t count_ = 0;
};
