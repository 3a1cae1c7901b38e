#pragma once
// The player's command line.
#include <string>

#include "GameDriver.h"
#include "engine/platform/DesktopHost.h"

struct PlayerOptions {
    DesktopOptions desktop;
    DriverSettings driver;
    bool help = false;
    bool demo = false;   // headless, the bot plays level 1, a screenshot at the end
    float scale = 1;     // window (or headless picture) size in multiples of 480 x 800
    bool sizeGiven = false;
};

extern const char* const kPlayerUsage;

// False with a message naming the bad argument.
bool parsePlayerOptions(int argc, char** argv, PlayerOptions& options, std::string& error);
