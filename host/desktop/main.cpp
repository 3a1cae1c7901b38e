// The desktop player: the game in a window, or headless for tests, bots and screenshots.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "DemoApplication.h"
#include "HostBridge.h"
#include "engine/audio/AudioService.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/DesktopHost.h"
#include "engine/resources/FileUtil.h"

#ifdef ORBFLICK_HAS_GAME
#include "GameApplication.h"
#endif

namespace {
const char* kUsage =
    "usage: orbflick [options]\n"
    "  --help             this text\n"
    "  --headless         no window: fixed 1/60 s frames, no sound\n"
    "  --frames N         stop after N frames (headless default 120)\n"
    "  --screenshot FILE  write the last frame as a PNG\n"
    "  --save-dir DIR     where the save file and logs go (default: the user's data directory)\n"
    "  --resources DIR    where data/ and res/ are looked up first\n"
    "  --size WxH         window or headless picture size in pixels (default 480x800)\n"
    "  --demo             the engine demo scene, headless, with a screenshot (demo.png)\n";

bool parseInt(const char* text, int& out) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (!end || *end || value < 0 || value > 100000000) return false;
    out = int(value);
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    DesktopOptions options;
    bool demo = false;
    std::string saveDir, resources;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--demo") {
            demo = true;
        } else if (arg == "--frames" && hasValue) {
            if (!parseInt(argv[++i], options.frames)) {
                std::fprintf(stderr, "orbflick: --frames wants a whole number, not \"%s\"\n", argv[i]);
                return 2;
            }
        } else if (arg == "--screenshot" && hasValue) {
            options.screenshot = argv[++i];
        } else if (arg == "--save-dir" && hasValue) {
            saveDir = argv[++i];
        } else if (arg == "--resources" && hasValue) {
            resources = argv[++i];
        } else if (arg == "--size" && hasValue) {
            if (std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) != 2 || options.width < 1 ||
                options.height < 1 || options.width > 8192 || options.height > 8192) {
                std::fprintf(stderr, "orbflick: --size wants WIDTHxHEIGHT, not \"%s\"\n", argv[i]);
                return 2;
            }
        } else {
            std::fprintf(stderr, "orbflick: unknown or incomplete option \"%s\"\n%s", arg.c_str(), kUsage);
            return 2;
        }
    }

    logLine("orbflick %s", ORBFLICK_VERSION);
    if (SDL_Init(0) != 0) {
        logLine("SDL: %s", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    TTF_Init();

    FileUtil& files = FileUtil::instance();
    if (!resources.empty()) files.addSearchPathFront(resources);
    if (!saveDir.empty() && !files.setWritableDir(saveDir)) return 1;

    if (demo) {
        options.headless = true;
        if (options.screenshot.empty()) options.screenshot = files.writablePath("demo.png");
    }
    // The back key asks the game (its exit dialog); with no handler set, the program ends.
    DesktopHost::setExitRequest([] {
        if (!HostBridge::requestExit()) Director::instance().end();
    });

    std::unique_ptr<Application> app;
#ifdef ORBFLICK_HAS_GAME
    app = std::make_unique<GameApplication>();
#else
    app = std::make_unique<DemoApplication>();
#endif
    int status = DesktopHost::run(*app, options);
    app.reset();
    AudioService::instance().shutdown();
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return status;
}
