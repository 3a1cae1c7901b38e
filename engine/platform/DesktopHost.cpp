#include "engine/platform/DesktopHost.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <memory>

#include "engine/audio/AudioService.h"
#include "engine/base/Application.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/Viewport.h"
#include "engine/render/SdlRenderer.h"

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
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!sdl_) {
            logLine("no renderer: %s", SDL_GetError());
            return false;
        }
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(sdl_, &info) == 0) logLine("renderer: %s", info.name);
        renderer_ = std::make_unique<SdlRenderer>(sdl_);
        layout();
        return true;
    }

    ~Window() {
        renderer_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    // Follows the window's size: viewport, renderer mapping, director sizes.
    void layout() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdl_, &w, &h);
        viewport_ = Viewport::fit(w, h);
        renderer_->setViewport(SDL_Rect{viewport_.x, viewport_.y, viewport_.width, viewport_.height}, viewport_.scale);
        Director::instance().setWindowSize(Size(float(viewport_.width), float(viewport_.height)));
    }

    // Window coordinates (points) to design coordinates.
    bool toDesign(int x, int y, Vec2& design) const {
        int ww = 1, wh = 1, ow = 1, oh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GetRendererOutputSize(sdl_, &ow, &oh);
        return viewport_.toDesign(float(x) * float(ow) / float(ww), float(y) * float(oh) / float(wh), design);
    }

    SdlRenderer* renderer() const { return renderer_.get(); }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    Viewport viewport_;
};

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
    int frames = 0;
    int shot = 0;  // 1 written, -1 failed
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
            SDL_RenderPresent(window.renderer()->sdl());
        }
        if (options.finished && options.finished()) break;
        // Vsync paces the loop where it exists; otherwise hold to the frame interval.
        double spent = double(SDL_GetPerformanceCounter() - now) / double(frequency);
        double wait = director.frameInterval() - spent;
        if (wait > 0.001) SDL_Delay(Uint32(wait * 1000));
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
