// The desktop player. Grows into the full game; for now it proves the build and the scripts.
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("usage: orbflick [--demo] [--resources DIR]\n");
            return 0;
        }
    }
    logLine("orbflick %s", ORBFLICK_VERSION);
    return 0;
}
