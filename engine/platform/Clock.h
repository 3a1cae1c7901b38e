#pragma once
// The wall clock the game reads, in whole seconds since the epoch. By default the C library's
// time(); tests set it. With frame advancing on, the director moves it on by 1 s every 60 frames,
// so timers that read it run at game speed when frames run faster than real time.
#include <cstdint>

class Clock {
public:
    static std::int64_t now();                    // seconds
    static void set(std::int64_t seconds);        // fixed from now on (until useSystemTime)
    static void advance(std::int64_t seconds);
    static void useSystemTime();                  // back to time(); frame advancing off
    static void setAdvanceWithFrames(bool on);    // starts from now() when switched on
    static bool advancesWithFrames();
    static void onFrame();                        // called by the director once per frame
};
