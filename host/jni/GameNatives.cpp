// The game driven by the Java launcher (com.game.orbflick.DesktopLauncher): the launcher starts
// it, runs it one frame at a time, passes touches in, presses the back key through the host
// bridge's nativeExitApp, and stops it; it may start it again in the same process, as a
// recreated activity does. Frames are headless: 1/60 s each, no window, no sound; a screenshot
// draws the current frame into a software surface.
//
// The thread that starts the game is the game's: frames and the stop belong to it (another
// thread gets an IllegalStateException). Touches from any other thread are handed to it and
// queued at its next frame; a screenshot asked for elsewhere is drawn there too, the caller
// waiting for it.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <jni.h>

#include <chrono>
#include <future>
#include <thread>
#include <memory>
#include <string>

#include "GameDriver.h"
#include "HostBridge.h"
#include "engine/audio/AudioService.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/DesktopHost.h"
#include "engine/platform/Viewport.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Label.h"

namespace {
constexpr int kWidth = 480, kHeight = 800;  // pixels of a screenshot

struct Game {
    GameDriver driver;
    std::unique_ptr<Application> app;
};
std::unique_ptr<Game> g_game;

std::string text(JNIEnv* env, jstring value) {
    if (!value) return {};
    std::string result;
    if (const char* chars = env->GetStringUTFChars(value, nullptr)) {
        result = chars;
        env->ReleaseStringUTFChars(value, chars);
    }
    return result;
}

void throwState(JNIEnv* env, const std::string& message) {
    if (jclass error = env->FindClass("java/lang/IllegalStateException")) env->ThrowNew(error, message.c_str());
}

// False (and an exception) for a call that belongs on the game's thread made on another.
bool onGameThread(JNIEnv* env, const char* call) {
    if (Director::instance().isGameThread()) return true;
    throwState(env, std::string(call) + " belongs on the thread that started the game");
    return false;
}

// How long a screenshot asked for on another thread waits for the game's next frame.
constexpr std::chrono::seconds kHandOverWait{10};

void quitSdl() {
    AudioService::instance().shutdown();
    Label::closeFonts();  // before the font library goes: a later start opens them again
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
}
}  // namespace

// Starts the game; a null or empty text and a negative number mean "not given". False (with a
// log line) when it cannot start.
extern "C" JNIEXPORT jboolean JNICALL Java_com_game_orbflick_DesktopLauncher_nativeStart(
    JNIEnv* env, jclass, jstring resources, jstring saveDir, jlong clock, jint level, jboolean autoplay,
    jstring replay) {
    if (g_game) {
        throwState(env, "the game is already running");
        return JNI_FALSE;
    }
    if (SDL_Init(0) != 0) {
        logLine("SDL: %s", SDL_GetError());
        return JNI_FALSE;
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    TTF_Init();

    DriverSettings settings;
    settings.resources = text(env, resources);
    settings.saveDir = text(env, saveDir);
    settings.hasClock = clock >= 0;
    settings.clock = clock >= 0 ? std::int64_t(clock) : 0;
    settings.clockFollowsFrames = true;
    settings.level = level > 0 ? int(level) : 0;
    settings.autoplay = autoplay == JNI_TRUE;
    settings.endWithLevel = true;
    settings.replay = text(env, replay);

    auto game = std::make_unique<Game>();
    std::string error;
    if (!game->driver.start(settings, error) || !GameDriver::checkData(error)) {
        logLine("launcher: %s", error.c_str());
        quitSdl();
        return JNI_FALSE;
    }
    game->app = game->driver.makeApplication(nullptr);
    if (!game->app) {
        logLine("launcher: this library was built without the game");
        quitSdl();
        return JNI_FALSE;
    }
    // The back key reaches the game through the bridge; a game that set no handler just ends.
    DesktopHost::setExitRequest([] {
        if (!HostBridge::requestExit()) Director::instance().end();
    });
    Director::instance().setWindowSize(Size(kWidth, kHeight));
    if (!game->app->launched()) {
        logLine("launcher: the game did not start");
        Director::instance().reset();
        quitSdl();
        return JNI_FALSE;
    }
    g_game = std::move(game);
    Director::instance().setGameThread(std::this_thread::get_id());
    return JNI_TRUE;
}

// One frame. False once the game has ended (the engine ended, or the level of a level run).
extern "C" JNIEXPORT jboolean JNICALL Java_com_game_orbflick_DesktopLauncher_nativeFrame(JNIEnv* env, jclass) {
    if (!g_game) {
        throwState(env, "the game is not running");
        return JNI_FALSE;
    }
    if (!onGameThread(env, "nativeFrame")) return JNI_FALSE;
    Director& director = Director::instance();
    if (director.ended()) return JNI_FALSE;
    g_game->driver.beforeFrame();
    director.mainLoopStep();
    const bool over = g_game->driver.finished() || director.ended();
    return over ? JNI_FALSE : JNI_TRUE;
}

// A touch in design units (phase 0 began, 1 moved, 2 ended, 3 cancelled); it goes into the next
// frame.
extern "C" JNIEXPORT void JNICALL Java_com_game_orbflick_DesktopLauncher_nativeTouch(JNIEnv* env, jclass, jint phase,
                                                                                   jfloat x, jfloat y) {
    if (!g_game) {
        throwState(env, "the game is not running");
        return;
    }
    if (phase < 0 || phase > 3) {
        throwState(env, "touch phase " + std::to_string(phase) + " is not 0 to 3");
        return;
    }
    // Queued at the game's next frame when it comes from another thread.
    Director::instance().runOnGameThread([phase, x, y] {
        if (g_game) g_game->driver.touch(TouchPhase(phase), Vec2(x, y));
    });
}

// Draws the current frame into a PNG of 480 x 800 pixels.
extern "C" JNIEXPORT jboolean JNICALL Java_com_game_orbflick_DesktopLauncher_nativeScreenshot(JNIEnv* env, jclass,
                                                                                            jstring path) {
    if (!g_game) {
        throwState(env, "the game is not running");
        return JNI_FALSE;
    }
    auto draw = [file = text(env, path)] {
        std::unique_ptr<SdlRenderer> renderer(SdlRenderer::createSoftware(kWidth, kHeight));
        if (!renderer) return false;
        Viewport v = Viewport::fit(kWidth, kHeight);
        renderer->setViewport(SDL_Rect{v.x, v.y, v.width, v.height}, v.scale);
        Director& director = Director::instance();
        director.setRenderer(renderer.get());
        director.drawScene();
        director.setRenderer(nullptr);
        return renderer->savePng(file);
    };
    if (Director::instance().isGameThread()) return draw() ? JNI_TRUE : JNI_FALSE;
    // Drawn by the game's thread at its next frame; the scene graph is never read from here.
    auto done = std::make_shared<std::promise<bool>>();
    std::future<bool> drawn = done->get_future();
    Director::instance().runOnGameThread([done, draw] { done->set_value(draw()); });
    if (drawn.wait_for(kHandOverWait) != std::future_status::ready) {
        throwState(env, "the game's thread ran no frame for the screenshot");
        return JNI_FALSE;
    }
    return drawn.get() ? JNI_TRUE : JNI_FALSE;
}

// Stops the game and frees it; the run's exit status (for a level run: 0 won, 1 not).
extern "C" JNIEXPORT jint JNICALL Java_com_game_orbflick_DesktopLauncher_nativeStop(JNIEnv* env, jclass) {
    if (!g_game) return 1;
    if (!onGameThread(env, "nativeStop")) return 1;
    g_game->driver.stop();
    int status = g_game->driver.status();
    Director::instance().reset();
    g_game.reset();
    DesktopHost::setExitRequest(nullptr);
    quitSdl();
    return status;
}
