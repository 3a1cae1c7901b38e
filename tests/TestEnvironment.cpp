// Linked into every test program, so it holds however the program is started (ctest, by hand,
// under a debugger): no test opens a real window or sound device, and none can reach the
// player's own data directory. A test that looks up the user's data directory before it sets
// its own (fixtures making the session load the save first) finds an empty one in the build
// tree, never the save of whoever runs the tests.
#include <cstdlib>

namespace {

struct TestEnvironment {
    TestEnvironment() {
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        ::setenv("XDG_DATA_HOME", ORBFLICK_BINARY_DIR "/test-user-data", 1);
    }
};

const TestEnvironment environment;

}  // namespace
