#include "engine/platform/DesktopHost.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioService.h"
#include "engine/base/Application.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/net/HttpTransport.h"
#include "engine/platform/Viewport.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/ui/ScrollView.h"

namespace {
std::function<void()>& exitRequest() {
    static std::function<void()> request;
    return request;
}

int runHeadless(Application& app, const DesktopOptions& options) {
    Director& director = Director::instance();
    // The design a window of this shape opens with: 480 points wide and at least 800 high (a
    // wider shape gets bars at the sides), so the game is laid out and played as in the window.
    const Viewport v = Viewport::fit(options.width, options.height);
    director.setWindowSize(Size(float(v.width), float(v.height)));
    std::unique_ptr<SdlRenderer> renderer;
    if (!options.screenshot.empty()) {
        renderer.reset(SdlRenderer::createSoftware(options.width, options.height));
        if (!renderer) return 1;
        renderer->setViewport(SDL_Rect{v.x, v.y, v.width, v.height}, v.scale);
    }
    if (!app.launched()) {
        logLine("the application did not start");
        return 1;
    }
    int frames = options.frames >= 0 ? options.frames : 120;
    for (int i = 0; i < frames && !director.ended(); ++i) {
        // Only the last frame is drawn: drawing changes nothing, and bots run faster.
        if (renderer && i == frames - 1) director.setRenderer(renderer.get());
        if (options.beforeFrame) options.beforeFrame();
        director.mainLoopStep();
        if (options.finished && options.finished()) break;
    }
    int status = 0;
    if (renderer) {
        if (director.renderer() != renderer.get()) {  // ended early: draw what is there now
            director.setRenderer(renderer.get());
            director.drawScene();
        }
        logLine("frame drawn");   // scripts/bench times start-up to this line
        // The frame is in the surface and nothing is drawn after it: the pictures' copies go
        // before the PNG is made, so the two are not held at once.
        Texture::releaseAllHandles();
        status = renderer->savePng(options.screenshot) ? 0 : 1;
        if (status == 0) logLine("screenshot: %s", options.screenshot.c_str());
    }
    director.setRenderer(nullptr);
    director.reset();
    return status;
}

class Window {
public:
    bool open(const DesktopOptions& options) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            logLine("no video: %s", SDL_GetError());
            return false;
        }
        // Where no display can be reached, SDL falls back to drawing off screen: a window that
        // nobody sees and that runs until it is killed. Only a driver named on its own in
        // SDL_VIDEODRIVER (as the tests do) is taken that way.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
            logLine("no display to open the window on (SDL video: %s): set DISPLAY, or run with --headless",
                    driver.c_str());
            return false;
        }
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow("Orbflick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                   options.height, flags);
        if (!window_) {
            logLine("no window: %s", SDL_GetError());
            return false;
        }
        // Smooth sampling for turned and scaled pictures where the renderer can do it.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        if (!makeRenderer(options.renderer)) return false;
        return layout();
    }

    ~Window() {
        renderer_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    // Follows the window's size: the software picture's size, viewport, renderer mapping,
    // director sizes. The first call sets the design size (the fixed-width fit of the window);
    // later ones keep it and scale it into the window's new shape. False (and no renderer) when
    // software drawing gets no pixels at the new size.
    bool layout() {
        if (!sdl_) {
            // The window's pixels are made anew at their new size by the next look at them,
            // which frees the old ones: the renderer drawing into those goes first.
            int w = 0, h = 0;
            SDL_GetWindowSizeInPixels(window_, &w, &h);
            if (w != renderer_->outputWidth() || h != renderer_->outputHeight()) {
                Director& director = Director::instance();
                const bool attached = director.renderer() == renderer_.get();
                if (attached) director.setRenderer(nullptr);
                renderer_.reset();
                renderer_.reset(SdlRenderer::createForWindowPixels(window_));
                if (!renderer_) {
                    logLine("no window pixels at %dx%d: %s", w, h, SDL_GetError());
                    return false;
                }
                renderer_->setStreams(true);
                if (attached) director.setRenderer(renderer_.get());
            }
        }
        Director& director = Director::instance();
        if (!designSet_) {
            viewport_ = Viewport::fit(renderer_->outputWidth(), renderer_->outputHeight());
            director.setWindowSize(Size(float(viewport_.width), float(viewport_.height)));
            designSet_ = true;
        } else {
            viewport_ = Viewport::fitDesign(renderer_->outputWidth(), renderer_->outputHeight(), director.designSize());
            director.resizeKeepingDesign(Size(float(viewport_.width), float(viewport_.height)), viewport_.scale);
        }
        renderer_->setViewport(SDL_Rect{viewport_.x, viewport_.y, viewport_.width, viewport_.height}, viewport_.scale);
        return true;
    }

    // F11, Alt+Enter: the whole desktop, or back to the window it was.
    void toggleFullscreen() {
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
        if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            logLine("fullscreen: %s", SDL_GetError());
        if (!layout()) Director::instance().end();
    }

    bool minimised() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0; }

    // Draws the scene as it stands, without a frame (the window was uncovered or resized while
    // no frames run).
    void repaint() { Director::instance().drawScene(); }

    // Window coordinates (points) to design coordinates.
    bool toDesign(int x, int y, Vec2& design) const {
        if (!renderer_) return false;
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        const float ow = float(renderer_->outputWidth()), oh = float(renderer_->outputHeight());
        return viewport_.toDesign(float(x) * ow / float(ww), float(y) * oh / float(wh), design);
    }

    SdlRenderer* renderer() const { return renderer_.get(); }

private:
    SDL_Renderer* makeAccelerated() {
        return SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    }

    // Software drawing into a picture of the window's size, copied into the window's own pixels
    // at each present. SDL would by default hand the window's pixels to an OpenGL texture every
    // frame, which brings the whole OpenGL driver back in; the hint keeps them in the display's
    // shared memory. False where the display gives no window pixels.
    bool makeSoftware() {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_.reset(SdlRenderer::createForWindowPixels(window_));
        if (!renderer_) return false;
        renderer_->setStreams(true);
        logLine("renderer: software, into the window's pixels");
        return true;
    }

    bool makeRenderer(WindowRenderer wanted) {
        // A renderer named in SDL's own setting (SDL_RENDER_DRIVER) is SDL's to choose.
        const bool automatic = wanted == WindowRenderer::Automatic && !SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        bool software = wanted == WindowRenderer::Software;
        if (automatic && !hasGraphicsDevice()) {
            logLine("no graphics device: drawing in software");
            software = true;
        }
        if (!software) {
            sdl_ = makeAccelerated();
            const std::string driver = SdlRenderer::openGlDriverName(sdl_);
            if (automatic && SdlRenderer::namesSoftwareRasteriser(driver)) {
                logLine("OpenGL draws on the processor (%s): drawing in software", driver.c_str());
                SDL_DestroyRenderer(sdl_);
                sdl_ = nullptr;
                software = true;
            }
        }
        if (software) {
            if (makeSoftware()) return true;
            logLine("no window pixels for software drawing (%s)", SDL_GetError());
            sdl_ = makeAccelerated();
        }
        if (!sdl_ && !software && makeSoftware()) return true;   // no accelerated renderer at all
        if (!sdl_) {
            logLine("no renderer: %s", SDL_GetError());
            return false;
        }
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(sdl_, &info) == 0) logLine("renderer: %s", info.name);
        renderer_ = std::make_unique<SdlRenderer>(sdl_);
        return true;
    }

    // A device node of a graphics driver (Linux: the kernel's render and card nodes, or the
    // vendor driver's own). Elsewhere there is always taken to be one.
    static bool hasGraphicsDevice() {
#ifdef __linux__
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
        }
        return std::filesystem::exists("/dev/nvidiactl", error);
#else
        return true;
#endif
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    Viewport viewport_;
    bool designSet_ = false;
};

constexpr int kSettleFrames = 60;
constexpr float kStickDeadZone = 0.25f;   // share of a stick's travel that turns nothing
constexpr Uint32 kBackgroundNap = 50;     // ms between looks at the queue where SDL cannot wait

// Game controllers as they come and go; each one's stick turns the aim like the arrow keys.
class Controllers {
public:
    Controllers() { ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }
    ~Controllers() {
        for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
        if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    void added(int deviceIndex) {
        if (!ready_) return;
        if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) {
            pads_.push_back(pad);
            logLine("controller: %s", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "(no name)");
        }
    }
    void removed(SDL_JoystickID id) {
        for (auto it = pads_.begin(); it != pads_.end(); ++it) {
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) != id) continue;
            SDL_GameControllerClose(*it);
            pads_.erase(it);
            return;
        }
    }
    bool any() const { return !pads_.empty(); }

private:
    bool ready_ = false;
    std::vector<SDL_GameController*> pads_;
};

int runWindow(Application& app, const DesktopOptions& options) {
    Window window;
    if (!window.open(options)) return 1;
    Controllers controllers;
    if (!options.mute) AudioService::instance().openDevice();
    // The first request (a game's report as its first screen ends) would open the HTTP library
    // in the middle of a frame: some 20 ms of loading libcurl and the libraries it brings. The
    // window opens it before its first frame, as it opens the sound device.
    HttpTransport::libraryReady();
    Director& director = Director::instance();
    director.setRenderer(window.renderer());
    if (!app.launched()) {
        logLine("the application did not start");
        director.setRenderer(nullptr);
        return 1;
    }
    bool inBackground = false;
    bool touching = false;
    Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    const Uint64 first = last;
    Uint64 settled = 0;   // the end of the first second's frames (pictures decoded on first draw)
    std::clock_t settledWork = 0;   // processor time then
    // Time and processor time spent in the background after the first second, left out of the
    // frames' figures and told apart.
    Uint64 awayTicks = 0, awaySince = 0;
    std::clock_t awayWork = 0, awayWorkSince = 0;
    int frames = 0;
    int shot = 0;  // 1 written, -1 failed
    // 60 frames a second at most. Where presenting waits for the display (vsync), a frame takes
    // about its interval and the display sets the pace. Otherwise each frame sleeps until its
    // time on a steady 1/60 s grid, so sleeps rounded to whole milliseconds even out; a loop that
    // falls a frame behind starts a new grid instead of rushing to catch up. (A renderer's vsync
    // flag is no guide: SDL's software renderer reports vsync and does not wait.)
    Uint64 due = last;
    auto pace = [&](Uint64 frameStart) {
        const Uint64 now = SDL_GetPerformanceCounter();
        const Uint64 interval = Uint64(director.frameInterval() * double(frequency));
        if (now - frameStart >= interval * 9 / 10) {
            due = now;
            return;
        }
        due += interval;
        if (now >= due + interval) due = now;
        if (now < due) SDL_Delay(Uint32(double(due - now) * 1000 / double(frequency) + 0.5));
    };
    auto queueTouch = [&](TouchPhase phase, Vec2 at) {
        director.queueTouch(phase, at);
        if (options.touchSeen) options.touchSeen(phase, at);
    };
    auto control = [&](Control which, float amount) {
        if (options.control) options.control(which, amount);
    };
    auto back = [&] {
        if (options.backSeen) options.backSeen();
        DesktopHost::raiseExitRequest();
    };
    auto background = [&](bool away) {
        if (away == inBackground) return;
        inBackground = away;
        if (options.backgroundSeen) options.backgroundSeen(away);
        if (settled && away) {
            awaySince = SDL_GetPerformanceCounter();
            awayWorkSince = std::clock();
        } else if (awaySince) {
            awayTicks += SDL_GetPerformanceCounter() - awaySince;
            awayWork += std::clock() - awayWorkSince;
            awaySince = 0;
        }
        if (away) {
            if (touching) queueTouch(TouchPhase::Cancelled, Vec2());
            touching = false;
            control(Control::Left, 0);   // keys let go while away are not seen
            control(Control::Right, 0);
            app.enteredBackground();
        } else {
            app.enteringForeground();
            // The time away is no frame's time: the next frame is an ordinary one.
            last = due = SDL_GetPerformanceCounter();
        }
    };
    auto key = [&](const SDL_KeyboardEvent& event) {
        const bool down = event.type == SDL_KEYDOWN;
        const SDL_Keycode code = event.keysym.sym;
        if (code == SDLK_LEFT || code == SDLK_RIGHT) {
            if (!event.repeat) control(code == SDLK_LEFT ? Control::Left : Control::Right, down ? 1 : 0);
            return;
        }
        if (!down || event.repeat) return;
        switch (code) {
            case SDLK_ESCAPE:
            case SDLK_BACKSPACE:
            case SDLK_AC_BACK: back(); break;
            case SDLK_SPACE:
            case SDLK_UP: control(Control::Fire, 1); break;
            case SDLK_TAB: control(Control::Swap, 1); break;
            case SDLK_p: control(Control::Pause, 1); break;
            case SDLK_F11: window.toggleFullscreen(); break;
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
                if (event.keysym.mod & KMOD_ALT) window.toggleFullscreen();
                break;
            default: break;
        }
    };
    auto button = [&](const SDL_ControllerButtonEvent& event) {
        const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
        switch (event.button) {
            case SDL_CONTROLLER_BUTTON_DPAD_LEFT: control(Control::Left, down ? 1 : 0); break;
            case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: control(Control::Right, down ? 1 : 0); break;
            case SDL_CONTROLLER_BUTTON_A:
                if (down) control(Control::Fire, 1);
                break;
            case SDL_CONTROLLER_BUTTON_X:
                if (down) control(Control::Swap, 1);
                break;
            case SDL_CONTROLLER_BUTTON_START:
                if (down) control(Control::Pause, 1);
                break;
            case SDL_CONTROLLER_BUTTON_B:
                if (down) back();
                break;
            default: break;
        }
    };
    auto stick = [&](const SDL_ControllerAxisEvent& event) {
        if (event.axis != SDL_CONTROLLER_AXIS_LEFTX) return;
        const float x = std::clamp(float(event.value) / 32767.0f, -1.0f, 1.0f);
        const float amount = std::max(0.0f, (std::fabs(x) - kStickDeadZone) / (1 - kStickDeadZone));
        control(Control::Left, x < 0 ? amount : 0);
        control(Control::Right, x > 0 ? amount : 0);
    };
    auto handle = [&](const SDL_Event& event) {
        Vec2 at;
        switch (event.type) {
            case SDL_QUIT:
                director.end();
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        if (!window.layout()) director.end();
                        else if (inBackground) window.repaint();
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        if (inBackground) window.repaint();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED: background(true); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED: background(false); break;
                    default: break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: key(event.key); break;
            case SDL_CONTROLLERDEVICEADDED: controllers.added(event.cdevice.which); break;
            case SDL_CONTROLLERDEVICEREMOVED: controllers.removed(event.cdevice.which); break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: button(event.cbutton); break;
            case SDL_CONTROLLERAXISMOTION: stick(event.caxis); break;
            case SDL_MOUSEWHEEL: {
#if SDL_VERSION_ATLEAST(2, 26, 0)
                const int x = event.wheel.mouseX, y = event.wheel.mouseY;
#else
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
#endif
                float notches = event.wheel.preciseY;
                if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
                if (notches != 0 && window.toDesign(x, y, at)) ScrollView::wheelAt(at, notches);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT && !touching && window.toDesign(event.button.x, event.button.y, at)) {
                    touching = true;
                    queueTouch(TouchPhase::Began, at);
                }
                break;
            case SDL_MOUSEMOTION:
                if (touching) {
                    window.toDesign(event.motion.x, event.motion.y, at);
                    queueTouch(TouchPhase::Moved, at);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && touching) {
                    touching = false;
                    window.toDesign(event.button.x, event.button.y, at);
                    queueTouch(TouchPhase::Ended, at);
                }
                break;
            default:
                break;
        }
    };
    // In the background: no frames until the window is back. SDL sleeps on the display's
    // connection while a window is shown and no joystick needs polling; otherwise (minimised,
    // a controller plugged in) its own wait would look every millisecond, so the loop naps.
    auto waitInBackground = [&] {
        SDL_Event event;
        if (!window.minimised() && !controllers.any()) {
            if (SDL_WaitEventTimeout(&event, 1000)) handle(event);
            return;
        }
        if (SDL_PollEvent(&event)) handle(event);
        else SDL_Delay(kBackgroundNap);
    };
    Uint64 longest = 0;
    int longestFrame = 0;
    while (!director.ended() && (options.frames < 0 || frames < options.frames)) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event);
        if (!window.renderer()) break;   // no pixels to draw into after a resize
        if (inBackground) {
            if (!director.ended()) waitInBackground();
            continue;
        }
        Uint64 now = SDL_GetPerformanceCounter();
        if (frames == kSettleFrames) {
            settled = now;
            settledWork = std::clock();
        }
        float dt = float(double(now - last) / double(frequency));
        last = now;
        // The last frame of a counted run is read back before it is presented (after presenting,
        // the back buffer's content is undefined).
        bool shootNow = !options.screenshot.empty() && options.frames >= 0 && frames == options.frames - 1;
        const bool streams = window.renderer()->streams();
        // It holds everything it shows: pictures still decoding are waited for.
        if (shootNow) window.renderer()->setPresents(false), window.renderer()->setStreams(false);
        if (options.beforeFrame) options.beforeFrame();
        if (options.fixedStep) director.mainLoopStep();
        else director.mainLoopStep(std::min(dt, 0.1f));  // a stall does not become one huge step
        ++frames;
        if (shootNow) {
            shot = window.renderer()->savePng(options.screenshot) ? 1 : -1;
            window.renderer()->setPresents(true);
            window.renderer()->setStreams(streams);
            window.renderer()->present();
        }
        if (options.finished && options.finished()) break;
        // Sheets are decoded when first drawn. In software drawing that is done by worker
        // threads while the frames go on (the renderer streams), so only what is drawn is ever
        // decoded. An accelerated renderer decodes on this thread: a frame with half its time to
        // spare uploads a sheet not drawn yet, so one first shown mid-level (a boss, an effect)
        // does not stall the frame that shows it.
        const Uint64 interval = Uint64(director.frameInterval() * double(frequency));
        if (!streams && SDL_GetPerformanceCounter() - now < interval / 2)
            SpriteFrameCache::instance().uploadNextSheet(window.renderer()->sdl());
        // The longest frame's own work after the first (which decodes the first screen's pictures),
        // leaving out a frame read back for a screenshot (it waits for every picture and writes a
        // PNG).
        const Uint64 took = SDL_GetPerformanceCounter() - now;
        if (frames > 1 && !shootNow && took > longest) {
            longest = took;
            longestFrame = frames;
        }
        pace(now);
    }
    if (frames > 0) {
        const Uint64 end = SDL_GetPerformanceCounter();
        if (awaySince) {
            awayTicks += end - awaySince;
            awayWork += std::clock() - awayWorkSince;
        }
        const double seconds = double(end - first) / double(frequency);
        const double away = double(awayTicks) / double(frequency);
        const double awayCpu = double(awayWork) / CLOCKS_PER_SEC;
        const double later = settled ? double(end - settled) / double(frequency) - away : 0;
        const double work = double(std::clock() - settledWork) / CLOCKS_PER_SEC - awayCpu;
        const int laterFrames = frames - kSettleFrames;
        char awayText[96] = "";
        if (away > 0)
            std::snprintf(awayText, sizeof awayText, "; %.1f s in the background using %.2f %% of a core", away,
                          100 * awayCpu / away);
        if (later > 0 && laterFrames > 0)
            logLine("window: %d frames in %.2f s; after the first %d, %.2f a second using %.1f %% of a core%s", frames,
                    seconds, kSettleFrames, laterFrames / later, 100 * work / later, awayText);
        else
            logLine("window: %d frames in %.2f s%s", frames, seconds, awayText);
        if (longestFrame > 0)
            logLine("window: the longest frame after the first took %.1f ms (frame %d)",
                    1000.0 * double(longest) / double(frequency), longestFrame);
    }
    int status = 0;
    if (!options.screenshot.empty()) {
        // Ended early (or no frame count): the picture of the frame last drawn, drawn again.
        if (shot == 0 && window.renderer()) {
            window.renderer()->setPresents(false);
            window.renderer()->setStreams(false);
            director.drawScene();
            shot = window.renderer()->savePng(options.screenshot) ? 1 : -1;
        }
        status = shot > 0 ? 0 : 1;
    }
    if (!window.renderer()) status = 1;   // the window lost its pixels (logged where it happened)
    director.setRenderer(nullptr);
    director.reset();
    AudioService::instance().shutdown();
    return status;
}
}  // namespace

void DesktopHost::setExitRequest(std::function<void()> request) { exitRequest() = std::move(request); }

void DesktopHost::raiseExitRequest() {
    if (exitRequest()) exitRequest()();
    else Director::instance().end();
}

int DesktopHost::run(Application& app, const DesktopOptions& options) {
    return options.headless ? runHeadless(app, options) : runWindow(app, options);
}
