// The desktop player: the game in a window, or headless for tests, bots and screenshots.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "DemoApplication.h"
#include "GameDriver.h"
#include "HostBridge.h"
#include "PlayerControls.h"
#include "PlayerOptions.h"
#include "engine/audio/AudioService.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/DesktopHost.h"
#include "engine/resources/FileUtil.h"
#include "engine/scene/Label.h"

namespace {
constexpr int kUntilTheEnd = 60 * 60 * 30;  // frames: half an hour of play
constexpr int kDemoFrames = 60 * 60;        // frames: a minute of play

// An installed player finds data/ and res/ beside its binary (bin/../share/orbflick), wherever
// the tree was installed to; the build's own share directory and the source tree stay behind.
void addInstalledResources() {
    char* base = SDL_GetBasePath();
    if (!base) return;
    std::string dir = std::string(base) + "../share/orbflick";
    SDL_free(base);
    FileUtil::instance().addSearchPathFront(dir);
}

// Settings that follow from the flags taken together.
void settle(PlayerOptions& options) {
    DesktopOptions& desktop = options.desktop;
    DriverSettings& driver = options.driver;
    // The demo: the bot plays level 1 headless for a minute, and the last frame is kept as
    // demo.png: the result dialog settled, not caught in its entrance 2 s after the win.
    if (options.demo) {
        desktop.headless = true;
        if (driver.level == 0) driver.level = 1;
        driver.autoplay = true;
        if (desktop.frames < 0) desktop.frames = kDemoFrames;
    }
    // A frame count asked for is run whole, also past a level's end (a picture of the finished
    // result dialog needs the frames after it).
    driver.runsItsFrames = desktop.frames >= 0;
    // A repeatable run takes 1/60 s per frame in a window too, and its clock follows the frames.
    const bool repeatable = driver.hasClock || !driver.record.empty() || !driver.replay.empty();
    desktop.fixedStep = repeatable;
    driver.clockFollowsFrames = desktop.headless || repeatable;
    driver.endWithLevel = desktop.headless;
}

int play(PlayerOptions& options) {
    GameDriver driver;
    std::string error;
    addInstalledResources();
    settle(options);
    if (!driver.start(options.driver, error)) {
        std::fprintf(stderr, "orbflick: %s\n", error.c_str());
        return 2;
    }
    if (!GameDriver::checkData(error)) {
        std::fprintf(stderr, "orbflick: %s\n", error.c_str());
        return 1;
    }
    DesktopOptions& desktop = options.desktop;
    // The demo's picture goes to the save directory, known once the driver has set it.
    if (options.demo && desktop.screenshot.empty()) desktop.screenshot = FileUtil::instance().writablePath("demo.png");
    // A picture that could not be written is told before the frames are run, not after them.
    if (!desktop.screenshot.empty()) {
        if (std::filesystem::is_directory(desktop.screenshot)) {
            std::fprintf(stderr, "orbflick: cannot write the screenshot \"%s\": it is a directory\n",
                         desktop.screenshot.c_str());
            return 2;
        }
        const std::string dir = std::filesystem::path(desktop.screenshot).parent_path().string();
        if (!std::filesystem::is_directory(dir) || ::access(dir.c_str(), W_OK) != 0) {
            std::fprintf(stderr, "orbflick: cannot write the screenshot \"%s\": its directory does not exist or is not writable\n",
                         desktop.screenshot.c_str());
            return 2;
        }
    }
    // Headless, a level (also one a replay brought) or a replay runs to its end unless a frame
    // count is given.
    if (desktop.headless && desktop.frames < 0 && (driver.settings().level > 0 || !options.driver.replay.empty()))
        desktop.frames = kUntilTheEnd;

    // The back key asks the game (its exit dialog); with no handler set, the program ends.
    DesktopHost::setExitRequest([] {
        if (!HostBridge::requestExit()) Director::instance().end();
    });
    // Keys and controllers turn into the touches a finger would make, recorded like the mouse's.
    PlayerControls controls([&driver](TouchPhase phase, Vec2 at) { driver.touch(phase, at); });
    desktop.control = [&controls](Control control, float amount) { controls.press(control, amount); };
    desktop.beforeFrame = [&driver, &controls] {
        driver.beforeFrame();
        controls.beforeFrame();
    };
    desktop.finished = [&driver] { return driver.finished(); };
    desktop.touchSeen = [&driver](TouchPhase phase, Vec2 at) { driver.touchSeen(phase, at); };
    desktop.backSeen = [&driver] { driver.backSeen(); };
    desktop.backgroundSeen = [&driver](bool away) { driver.backgroundSeen(away); };

    // Built without the game, the engine's demo scene stands in.
    std::unique_ptr<Application> app = driver.makeApplication(std::make_unique<DemoApplication>());
    int status = DesktopHost::run(*app, desktop);
    const bool recorded = driver.stop();
    app.reset();
    if (status != 0) return status;
    if (!recorded) return 2;  // a run asked to be recorded and was not
    if (options.demo) return status;  // a demo's level need not end
    return driver.status();
}
}  // namespace

int main(int argc, char** argv) {
    PlayerOptions options;
    std::string error;
    if (!parsePlayerOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "orbflick: %s\n%s", error.c_str(), kPlayerUsage);
        return 2;
    }
    if (options.help) {
        std::fputs(kPlayerUsage, stdout);
        return 0;
    }

    logLine("orbflick %s", ORBFLICK_VERSION);
    if (SDL_Init(0) != 0) {
        logLine("SDL: %s", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    TTF_Init();
    int status = play(options);
    AudioService::instance().shutdown();
    Label::closeFonts();
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return status;
}
