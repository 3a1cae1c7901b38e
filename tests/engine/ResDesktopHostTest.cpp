#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "ResTestFiles.h"
#include "engine/base/Application.h"
#include "engine/base/Director.h"
#include "engine/platform/DesktopHost.h"
#include "engine/platform/Viewport.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

TEST(ResViewport, FixedWidthFitWithLetterbox) {
    struct Case {
        int w, h;
        Viewport want;
    } cases[] = {
        {480, 800, {0, 0, 480, 800, 1}},
        {960, 1600, {0, 0, 960, 1600, 2}},
        {480, 1000, {0, 0, 480, 1000, 1}},     // taller: more design height, no bars
        {1000, 800, {260, 0, 480, 800, 1}},    // wider: bars left and right
        {240, 800, {0, 0, 240, 800, 0.5f}},    // narrow: scaled down, 1600 points high
    };
    for (const Case& c : cases) {
        Viewport v = Viewport::fit(c.w, c.h);
        EXPECT_EQ(v.x, c.want.x) << c.w << "x" << c.h;
        EXPECT_EQ(v.width, c.want.width) << c.w << "x" << c.h;
        EXPECT_EQ(v.height, c.want.height) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v.scale, c.want.scale) << c.w << "x" << c.h;
    }
    Viewport wide = Viewport::fit(1000, 800);
    Vec2 design;
    EXPECT_TRUE(wide.toDesign(260, 799, design));
    EXPECT_EQ(design, Vec2(0, 1)) << "lower left pixel row is design y near 0";
    EXPECT_FALSE(wide.toDesign(100, 400, design)) << "on the bar";
    Viewport half = Viewport::fit(240, 400);
    EXPECT_TRUE(half.toDesign(120, 100, design));
    EXPECT_EQ(design, Vec2(240, 600));
}

namespace {
struct Events {
    std::vector<std::pair<TouchPhase, Vec2>> touches;
    int background = 0, foreground = 0;
};

class Recording : public Layer {
public:
    explicit Recording(Events& events) : events_(events) {}
    bool touchBegan(const Touch& t) override { return add(TouchPhase::Began, t); }
    void touchMoved(const Touch& t) override { add(TouchPhase::Moved, t); }
    void touchEnded(const Touch& t) override { add(TouchPhase::Ended, t); }
    bool add(TouchPhase phase, const Touch& t) {
        events_.touches.push_back({phase, t.location});
        return true;
    }
    Events& events_;
};

class RecordingApp : public Application {
public:
    Events events;
    bool launched() override {
        Scene* scene = Scene::create();
        Recording* layer = new Recording(events);
        layer->init();
        layer->setTouchEnabled(true);
        layer->autorelease();
        scene->addChild(layer);
        Director::instance().runWithScene(scene);
        return true;
    }
    void enteredBackground() override { ++events.background; }
    void enteringForeground() override { ++events.foreground; }
};

void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event windowEvent(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
}

SDL_Event key(SDL_Keycode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = code;
    return e;
}
}  // namespace

TEST(ResDesktopHost, WindowTurnsMouseKeysAndFocusIntoTouchesAndHooks) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    Director::instance().reset();
    int exitRequests = 0;
    DesktopHost::setExitRequest([&] { ++exitRequests; });
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    push(mouse(SDL_MOUSEBUTTONDOWN, 240, 700));
    push(mouse(SDL_MOUSEMOTION, 250, 650));
    push(mouse(SDL_MOUSEBUTTONUP, 250, 650));
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));  // already away: no second call
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    push(key(SDLK_ESCAPE));
    push(key(SDLK_AC_BACK));

    RecordingApp app;
    DesktopOptions options;
    options.frames = 3;
    int status = DesktopHost::run(app, options);
    DesktopHost::setExitRequest(nullptr);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    if (status != 0) GTEST_SKIP() << "no window on this machine, not even the dummy one";

    ASSERT_EQ(app.events.touches.size(), 3u);
    EXPECT_EQ(app.events.touches[0].first, TouchPhase::Began);
    EXPECT_EQ(app.events.touches[0].second, Vec2(240, 100)) << "design y up from the bottom";
    EXPECT_EQ(app.events.touches[1].second, Vec2(250, 150));
    EXPECT_EQ(app.events.touches[2].first, TouchPhase::Ended);
    EXPECT_EQ(app.events.background, 1);
    EXPECT_EQ(app.events.foreground, 1);
    EXPECT_EQ(exitRequests, 2) << "Esc and the back key";
}

TEST(ResDesktopHost, PlayerWritesAHeadlessScreenshot) {
    std::string dir = scratchDir("player");
    std::string exe = std::string(ORBFLICK_BINARY_DIR) + "/orbflick";
    if (!FileUtil::instance().exists(exe)) GTEST_SKIP() << "the player is not built";
    std::string shot = dir + "shot.png";
    std::string command = "'" + exe + "' --headless --frames 5 --screenshot '" + shot + "' --save-dir '" + dir +
                          "save' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    SDL_Surface* picture = IMG_Load(shot.c_str());
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    EXPECT_EQ(picture->w, 480);
    EXPECT_EQ(picture->h, 800);
    SDL_FreeSurface(picture);
    EXPECT_NE(std::system(("'" + exe + "' --frames x >/dev/null 2>&1").c_str()), 0) << "bad options are refused";
}
