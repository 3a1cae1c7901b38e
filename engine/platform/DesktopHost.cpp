#include "engine/platform/DesktopHost.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>

#include "engine/audio/AudioService.h"
#include "engine/base/Application.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/Viewport.h"
#include "engine/render/SdlRenderer.h"
#include "engine/resources/SpriteFrameCache.h"

namespace {
std::function<void()>& exitRequest() {
    static std::function<void()> request;
    return request;
}

int runHeadless(Application& app, const DesktopOptions& options) {
    Director& director = Director::instance();
    director.setWindowSize(Size(float(options.width), float(options.height)));
    std::unique_ptr<SdlRenderer> renderer;
    if (!options.screenshot.empty()) {
        renderer.reset(SdlRenderer::createSoftware(options.width, options.height));
        if (!renderer) return 1;
        Viewport v = Viewport::fit(options.width, options.height);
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
        layout();
        return true;
    }

    ~Window() {
        renderer_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    // Follows the window's size: the software picture's size, viewport, renderer mapping,
    // director sizes.
    void layout() {
        if (!sdl_) {
            SDL_Surface* pixels = SDL_GetWindowSurface(window_);
            if (pixels && (pixels->w != renderer_->outputWidth() || pixels->h != renderer_->outputHeight())) {
                std::unique_ptr<SdlRenderer> resized(SdlRenderer::createForWindowPixels(window_));
                if (resized) {
                    Director& director = Director::instance();
                    const bool attached = director.renderer() == renderer_.get();
                    renderer_ = std::move(resized);
                    if (attached) director.setRenderer(renderer_.get());
                }
            }
        }
        viewport_ = Viewport::fit(renderer_->outputWidth(), renderer_->outputHeight());
        renderer_->setViewport(SDL_Rect{viewport_.x, viewport_.y, viewport_.width, viewport_.height}, viewport_.scale);
        Director::instance().setWindowSize(Size(float(viewport_.width), float(viewport_.height)));
    }

    // Window coordinates (points) to design coordinates.
    bool toDesign(int x, int y, Vec2& design) const {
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
};

constexpr int kSettleFrames = 60;

int runWindow(Application& app, const DesktopOptions& options) {
    Window window;
    if (!window.open(options)) return 1;
    if (!options.mute) AudioService::instance().openDevice();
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
    auto background = [&](bool away) {
        if (away == inBackground) return;
        inBackground = away;
        if (away) {
            if (touching) queueTouch(TouchPhase::Cancelled, Vec2());
            touching = false;
            app.enteredBackground();
        } else {
            app.enteringForeground();
        }
    };
    while (!director.ended() && (options.frames < 0 || frames < options.frames)) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            Vec2 at;
            switch (event.type) {
                case SDL_QUIT:
                    director.end();
                    break;
                case SDL_WINDOWEVENT:
                    switch (event.window.event) {
                        case SDL_WINDOWEVENT_SIZE_CHANGED: window.layout(); break;
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                        case SDL_WINDOWEVENT_MINIMIZED: background(true); break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                        case SDL_WINDOWEVENT_RESTORED: background(false); break;
                        default: break;
                    }
                    break;
                case SDL_KEYDOWN:
                    if (!event.key.repeat && (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_BACKSPACE ||
                                              event.key.keysym.sym == SDLK_AC_BACK)) {
                        if (options.backSeen) options.backSeen();
                        DesktopHost::raiseExitRequest();
                    }
                    break;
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
        if (shootNow) window.renderer()->setPresents(false);
        if (options.beforeFrame) options.beforeFrame();
        if (options.fixedStep) director.mainLoopStep();
        else director.mainLoopStep(std::min(dt, 0.1f));  // a stall does not become one huge step
        ++frames;
        if (shootNow) {
            shot = window.renderer()->savePng(options.screenshot) ? 1 : -1;
            window.renderer()->setPresents(true);
            window.renderer()->present();
        }
        if (options.finished && options.finished()) break;
        // Sheets are decoded when first drawn. A frame with half its time to spare decodes the
        // next sheet not drawn yet, so one first shown mid-level (a boss, an effect) does not
        // stall the frame that shows it.
        const Uint64 interval = Uint64(director.frameInterval() * double(frequency));
        if (SDL_GetPerformanceCounter() - now < interval / 2)
            SpriteFrameCache::instance().uploadNextSheet(window.renderer()->sdl());
        pace(now);
    }
    if (frames > 0) {
        const Uint64 end = SDL_GetPerformanceCounter();
        const double seconds = double(end - first) / double(frequency);
        const double later = settled ? double(end - settled) / double(frequency) : 0;
        const double work = double(std::clock() - settledWork) / CLOCKS_PER_SEC;
        const int laterFrames = frames - kSettleFrames;
        if (later > 0 && laterFrames > 0)
            logLine("window: %d frames in %.2f s; after the first %d, %.1f a second using %.1f %% of a core", frames,
                    seconds, kSettleFrames, laterFrames / later, 100 * work / later);
        else
            logLine("window: %d frames in %.2f s", frames, seconds);
    }
    int status = 0;
    if (!options.screenshot.empty()) {
        // Ended early (or no frame count): the picture of the frame last drawn, drawn again.
        if (shot == 0) {
            window.renderer()->setPresents(false);
            director.drawScene();
            shot = window.renderer()->savePng(options.screenshot) ? 1 : -1;
        }
        status = shot > 0 ? 0 : 1;
    }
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
