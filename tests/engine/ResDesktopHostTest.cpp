/*
 * Checks how the desktop host maps a window to the game's design space and turns SDL events into
 * touches, controls and application hooks. The viewport tests are plain arithmetic, while the host
 * tests mostly queue SDL events, run an application for a few frames and look at what it recorded.
 * Events that need a live window or scene are pushed from a frame hook at a chosen frame number
 * instead. The SDL queue and the Director are shared by the whole process, so they are cleared
 * before a window run. Where no window can be opened, the window tests skip rather than fail.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "ResTestFiles.h"
#include "engine/base/Application.h"
#include "engine/base/Director.h"
#include "engine/platform/DesktopHost.h"
#include "engine/platform/Viewport.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScrollView.h"

// The scale is the smaller of w/480 and h/800, and height left over becomes extra design height.
// At 240x800 the scale is 0.5, so the 800 pixels show 1600 points. At 1000x800 the height limits
// the scale to 1, the picture is 480 wide and (1000 - 480) / 2 = 260 pixels stay free on the left.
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
    // Window pixels count down from the top and design points up from the bottom: row 799 of 800
    // gives y = 800 - 799 = 1, and column 260 is the first one past the left bar.
    EXPECT_TRUE(wide.toDesign(260, 799, design));
    EXPECT_EQ(design, Vec2(0, 1)) << "lower left pixel row is design y near 0";
    EXPECT_FALSE(wide.toDesign(100, 400, design)) << "on the bar";
    Viewport half = Viewport::fit(240, 400);
    EXPECT_TRUE(half.toDesign(120, 100, design));
    // At scale 0.5, x is 120 / 0.5 = 240 and y is (400 - 100) / 0.5 = 600.
    EXPECT_EQ(design, Vec2(240, 600));
}

// A window's later shapes show the design it opened with, whole and centred.
TEST(ResViewport, FixedDesignInAnyShape) {
    struct Case {
        int w, h;
        Viewport want;
    } cases[] = {
        {480, 800, {0, 0, 480, 800, 1}},
        {480, 1000, {0, 100, 480, 800, 1}},     // taller: bars above and below
        {900, 800, {210, 0, 480, 800, 1}},      // wider: bars at the sides
        {960, 1600, {0, 0, 960, 1600, 2}},
        {300, 700, {0, 100, 300, 500, 0.625f}}, // narrower: smaller, bars above and below
    };
    for (const Case& c : cases) {
        Viewport v = Viewport::fitDesign(c.w, c.h, Size(480, 800));
        EXPECT_EQ(v.x, c.want.x) << c.w << "x" << c.h;
        EXPECT_EQ(v.y, c.want.y) << c.w << "x" << c.h;
        EXPECT_EQ(v.width, c.want.width) << c.w << "x" << c.h;
        EXPECT_EQ(v.height, c.want.height) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v.scale, c.want.scale) << c.w << "x" << c.h;
    }
    Viewport tall = Viewport::fitDesign(480, 1000, Size(480, 800));
    Vec2 design;
    // The picture covers rows 100 to 899, so row 899 gives y = 900 - 899 = 1, while row 950 lies
    // below it and has no design point.
    EXPECT_TRUE(tall.toDesign(240, 899, design));
    EXPECT_EQ(design, Vec2(240, 1)) << "the design's bottom row sits above the lower bar";
    EXPECT_FALSE(tall.toDesign(240, 950, design)) << "on the lower bar";
}

namespace {
// What the host delivered, in order of arrival. It lives in the application object, so it can
// still be read after the scene is gone.
struct Events {
    std::vector<std::pair<TouchPhase, Vec2>> touches;
    int background = 0, foreground = 0;
};

// Writes the touches it gets into an Events owned by someone else, which must outlive the layer.
class Recording : public Layer {
public:
    explicit Recording(Events& events) : events_(events) {}
    bool touchBegan(const Touch& t) override { return add(TouchPhase::Began, t); }
    void touchMoved(const Touch& t) override { add(TouchPhase::Moved, t); }
    void touchEnded(const Touch& t) override { add(TouchPhase::Ended, t); }
    // The result is there for touchBegan, which hands it on to accept the touch; the other two
    // callers ignore it.
    bool add(TouchPhase phase, const Touch& t) {
        events_.touches.push_back({phase, t.location});
        return true;
    }
    Events& events_;
};

// Base of the test applications: it puts one recording layer on stage and counts the focus hooks.
// Subclasses call launched() here before they use scene.
class RecordingApp : public Application {
public:
    Events events;
    // Borrowed, not retained: good only while the run keeps the scene alive.
    Scene* scene = nullptr;
    bool launched() override {
        scene = Scene::create();
        Recording* layer = new Recording(events);
        layer->init();
        layer->setTouchEnabled(true);
        // Gives up the reference taken by new, so after addChild the scene is what keeps the
        // layer.
        layer->autorelease();
        scene->addChild(layer);
        Director::instance().runWithScene(scene);
        return true;
    }
    void enteredBackground() override { ++events.background; }
    void enteringForeground() override { ++events.foreground; }
};

// Takes a copy because SDL_PushEvent wants a pointer it may write to; SDL then copies the event
// into its queue. A result of 1 means queued, 0 means filtered out. A failed ASSERT leaves this
// function only, not the calling test.
void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

// SDL_Event is a union, so the coordinates must go into the member that fits the type: motion for
// moves, button for presses and releases.
SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        // A drag reports the held button in its state, as distinct from a pointer merely passing
        // over.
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
    // SDL picks its drivers when a subsystem starts, so the names have to be set before that.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Starting events here gives a queue to fill before run. SDL counts the starts of a subsystem,
    // so the queue also outlives the host's own use of it.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    Director::instance().reset();
    int exitRequests = 0;
    DesktopHost::setExitRequest([&] { ++exitRequests; });
    // Drops whatever earlier tests or the start itself left behind, which would otherwise be
    // counted below.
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
    // The handler refers to a local counter, so it is taken out before the test can return. The
    // clean-up stands ahead of the skip for the same reason.
    DesktopHost::setExitRequest(nullptr);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    if (status != 0) GTEST_SKIP() << "no window on this machine, not even the dummy one";

    ASSERT_EQ(app.events.touches.size(), 3u);
    EXPECT_EQ(app.events.touches[0].first, TouchPhase::Began);
    // The window is 800 high, so row 700 is 800 - 700 = 100 points from the bottom, and row 650
    // below is 150.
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
    // The paths are in single quotes so the shell keeps one with spaces whole.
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

namespace {
// Sets up SDL's queue and timers for one test and tears them down on any way out, a skip or a
// failed ASSERT included. Declare it first in the test: it is then destroyed last, after the
// application. Check ready before pushing events.
struct VideoEvents {
    VideoEvents() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ready = SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0;
        Director::instance().reset();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    ~VideoEvents() {
        Director::instance().reset();
        SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER);
    }
    bool ready = false;
};

// A window run of `frames` frames without sound.
DesktopOptions quietRun(int frames) {
    DesktopOptions options;
    options.frames = frames;
    options.mute = true;
    return options;
}

// Counts frames, the frame count at each hook, and the longest frame step.
class IdleApp : public RecordingApp {
public:
    // Equal values mean that no frame was counted between leaving and coming back.
    std::uint64_t awayAt = 0, backAt = 0;
    float longestStep = 0;
    bool launched() override {
        RecordingApp::launched();
        // The hook keeps a pointer to this object, so the application must outlive the run.
        Director::instance().addFrameHook([this](float dt) { longestStep = std::max(longestStep, dt); });
        return true;
    }
    void enteredBackground() override {
        RecordingApp::enteredBackground();
        awayAt = Director::instance().frameCount();
    }
    void enteringForeground() override {
        RecordingApp::enteringForeground();
        backAt = Director::instance().frameCount();
    }
};

// Timer callback that plays the user returning. SDL calls it on a thread of its own, where pushing
// an event is allowed. Returning 0 stops the timer from repeating.
Uint32 focusBack(Uint32, void*) {
    SDL_Event e = windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    SDL_PushEvent(&e);
    return 0;
}
}  // namespace

// Away from the window no frame runs: the loop waits for the event that brings it back, and the
// first frame after it is an ordinary step, not the time spent away.
TEST(ResDesktopHost, NoFramesWhileInTheBackground) {
    VideoEvents video;
    ASSERT_TRUE(video.ready) << SDL_GetError();
    // Queued before the run, so the window is already away when the loop first reads its events.
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    SDL_TimerID timer = SDL_AddTimer(400, focusBack, nullptr);
    IdleApp app;
    DesktopOptions options = quietRun(4);
    const Uint64 start = SDL_GetTicks64();
    const int status = DesktopHost::run(app, options);
    const Uint64 took = SDL_GetTicks64() - start;
    // If the run failed early the timer may still be pending, and its event would land in the
    // queue later.
    SDL_RemoveTimer(timer);
    if (status != 0) GTEST_SKIP() << "no window on this machine, not even the dummy one";
    EXPECT_EQ(app.events.background, 1);
    EXPECT_EQ(app.events.foreground, 1);
    EXPECT_EQ(app.backAt, app.awayAt) << "frames ran while away";
    EXPECT_GE(took, 400u) << "the run did not wait for the window to come back";
    // The window is away for about 0.4 seconds; a step that included this would be far over the
    // limit of 0.09.
    EXPECT_LT(app.longestStep, 0.09f) << "the time away went into a frame";
}

namespace {
// Resizes the window, then clicks through the new bars, then goes fullscreen by key.
class ShapeApp : public RecordingApp {
public:
    Size designAfterResize, designAfterFullscreen;
    bool fullscreen = false;
    bool launched() override {
        RecordingApp::launched();
        Director::instance().addFrameHook([this](float) {
            Director& d = Director::instance();
            // The steps are frames apart so that the loop can handle the events of one before the
            // next looks at the result: resize on 1, read and click on 3, check fullscreen on 6.
            switch (d.frameCount()) {
                // SDL numbers windows from 1 once its video part starts, so 1 is the host's window
                // as long as it is the first one opened.
                case 1: SDL_SetWindowSize(SDL_GetWindowFromID(1), 480, 1000); break;
                case 3:
                    designAfterResize = d.designSize();
                    push(mouse(SDL_MOUSEBUTTONDOWN, 240, 850));   // 50 points above the design's bottom
                    push(mouse(SDL_MOUSEBUTTONUP, 240, 850));
                    push(key(SDLK_F11));
                    break;
                case 6:
                    designAfterFullscreen = d.designSize();
                    fullscreen = (SDL_GetWindowFlags(SDL_GetWindowFromID(1)) & SDL_WINDOW_FULLSCREEN) != 0;
                    break;
                default: break;
            }
        });
        return true;
    }
};
}  // namespace

TEST(ResDesktopHost, AnyShapeShowsTheDesignItOpenedWith) {
    VideoEvents video;
    ASSERT_TRUE(video.ready) << SDL_GetError();
    ShapeApp app;
    // Seven frames, so that the check on frame 6 is reached.
    DesktopOptions options = quietRun(7);
    options.renderer = WindowRenderer::Software;
    if (DesktopHost::run(app, options) != 0) GTEST_SKIP() << "no window on this machine, not even the dummy one";
    EXPECT_EQ(app.designAfterResize, Size(480, 800));
    ASSERT_EQ(app.events.touches.size(), 2u);
    // In the 480x1000 window the design covers rows 100 to 899, so a click on row 850 is 900 - 850
    // = 50 points up.
    EXPECT_EQ(app.events.touches[0].second, Vec2(240, 50)) << "the touch is placed through the bars";
    EXPECT_TRUE(app.fullscreen) << "F11";
    EXPECT_EQ(app.designAfterFullscreen, Size(480, 800));
}

namespace {
// Reads the design size before anything else in launched(), so the host must have set it by then.
class DesignApp : public RecordingApp {
public:
    Size design;
    bool launched() override {
        design = Director::instance().designSize();
        return RecordingApp::launched();
    }
};
}  // namespace

// A headless run lays the game out as a window of the same shape does: 480 points wide and at
// least 800 high, a wider shape (landscape, or squatter than 480 x 800) getting bars at the sides.
TEST(ResDesktopHost, AHeadlessRunHasTheDesignAWindowOfItsShapeHas) {
    // 1080x1920 has scale 1080 / 480 = 2.25 and a design height of 1920 / 2.25 = 853.33. For
    // 800x480 the height limits the scale to 480 / 800 = 0.6, so the design stays 480x800 and is
    // drawn 288 pixels wide.
    struct Case {
        int w, h;
        Size design;
    } cases[] = {{480, 800, {480, 800}}, {800, 480, {480, 800}}, {320, 480, {480, 800}},
                 {1080, 1920, {480, 853.333f}}, {480, 1000, {480, 1000}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        DesignApp app;
        DesktopOptions options = quietRun(1);
        options.headless = true;
        options.width = c.w;
        options.height = c.h;
        // No window is needed here, so a failing status is an error and not a reason to skip.
        EXPECT_EQ(DesktopHost::run(app, options), 0);
        EXPECT_NEAR(app.design.width, c.design.width, 0.01f);
        EXPECT_NEAR(app.design.height, c.design.height, 0.01f);
    }
}

namespace {
// A full-screen list 2000 points long, its top showing.
class WheelApp : public RecordingApp {
public:
    ScrollView* list = nullptr;   // kept past the run: the host lets its scene go when it ends
    SDL_Event wheel{};
    // Gives back the reference taken in launched(); list is still null if the run never got that
    // far.
    ~WheelApp() override {
        if (list) list->release();
    }
    bool launched() override {
        RecordingApp::launched();
        list = ScrollView::create(Size(480, 800));
        list->retain();
        list->setInnerContainerSize(Size(480, 2000));
        scene->addChild(list);
        Director::instance().addFrameHook([this](float) {
            // Queued ahead of the run, the wheel event could be handled before there is a list
            // under the pointer.
            if (Director::instance().frameCount() == 1) push(wheel);   // the list is on stage now
        });
        return true;
    }
};

// Builds a button or a stick event. The number names an axis or a button depending on the type,
// and value counts only for an axis, from -32768 to 32767.
SDL_Event controller(Uint32 type, int which, int value = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_CONTROLLERAXISMOTION) {
        e.caxis.axis = Uint8(which);
        e.caxis.value = Sint16(value);
    } else {
        e.cbutton.button = Uint8(which);
    }
    return e;
}
}  // namespace

// Keys and controller buttons reach the application as its controls; the wheel scrolls the list
// under the pointer.
TEST(ResDesktopHost, KeysControllersAndWheel) {
    VideoEvents video;
    ASSERT_TRUE(video.ready) << SDL_GetError();
    int backs = 0;
    DesktopHost::setExitRequest([&] { ++backs; });
    // A key release is the same event with another type.
    SDL_Event up = key(SDLK_LEFT);
    up.type = SDL_KEYUP;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    wheel.wheel.preciseY = -2;   // two notches towards the user: further down the list
    wheel.wheel.mouseX = 240;
    wheel.wheel.mouseY = 400;
    for (const SDL_Event& e :
         {key(SDLK_LEFT), up, key(SDLK_SPACE), key(SDLK_UP), key(SDLK_TAB), key(SDLK_p),
          controller(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), controller(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X),
          controller(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START), controller(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B),
          controller(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, 32767),
          controller(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, 6000)})
        push(e);
    std::vector<std::pair<Control, float>> seen;
    WheelApp app;
    app.wheel = wheel;
    DesktopOptions options = quietRun(3);
    options.control = [&](Control c, float amount) { seen.push_back({c, amount}); };
    // With the top showing, a 2000 point content in an 800 point view starts at 800 - 2000 =
    // -1200. Scrolling down the list raises this value.
    const float top = 800 - 2000;
    const int status = DesktopHost::run(app, options);
    // Read after the run, which is what the retained reference is for. If launched() never ran
    // there is no list, and the start value stands in.
    const float y = app.list ? app.list->innerContainerPosition().y : top;
    DesktopHost::setExitRequest(nullptr);
    if (status != 0) GTEST_SKIP() << "no window on this machine, not even the dummy one";
    // A press sends 1 and a release 0. A stick motion sends both directions, Left first, so that
    // turning round cannot leave the old one held. The value 6000 is about 0.18 of the full way
    // and counts as centred. The B button adds nothing here, as it goes to the exit request.
    const std::vector<std::pair<Control, float>> want = {
        {Control::Left, 1}, {Control::Left, 0}, {Control::Fire, 1}, {Control::Fire, 1}, {Control::Swap, 1},
        {Control::Pause, 1}, {Control::Fire, 1}, {Control::Swap, 1}, {Control::Pause, 1},
        {Control::Left, 0}, {Control::Right, 1},   // the stick pushed right
        {Control::Left, 0}, {Control::Right, 0},   // back within its dead zone
    };
    EXPECT_EQ(seen, want);
    EXPECT_EQ(backs, 1) << "the controller's B";
    EXPECT_FLOAT_EQ(y, top + 2 * ScrollView::kWheelStep);
}

namespace {
// Plugs a virtual game controller in once the window runs, then presses A and pushes the stick.
class PadApp : public RecordingApp {
public:
    int device = -1;
    SDL_Joystick* pad = nullptr;
    bool launched() override {
        RecordingApp::launched();
        Director::instance().addFrameHook([this](float) {
            switch (Director::instance().frameCount()) {
                case 1: {
                    SDL_VirtualJoystickDesc desc{};
                    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
                    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
                    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
                    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
                    // Shifting 1 by n and subtracting 1 sets the n lowest bits, which declares the
                    // whole range present: 6 axes give 63.
                    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
                    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
                    desc.name = "test pad";
                    device = SDL_JoystickAttachVirtualEx(&desc);
                    // The test needs a handle of its own to set the pad's state. It stays null if
                    // attaching failed, and the later steps then do nothing.
                    if (device >= 0) pad = SDL_JoystickOpen(device);
                    break;
                }
                case 3:
                    if (pad) SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
                    break;
                case 5:
                    if (pad) SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32767);
                    break;
                default: break;
            }
        });
        return true;
    }
};
}  // namespace

// A controller plugged in while the game runs is opened and its A and stick arrive as controls.
TEST(ResDesktopHost, AControllerPluggedInIsHeard) {
    VideoEvents video;
    ASSERT_TRUE(video.ready) << SDL_GetError();
    std::vector<std::pair<Control, float>> seen;
    PadApp app;
    // Three more frames after the stick moves on 5 leave time for its motion to arrive.
    DesktopOptions options = quietRun(8);
    options.control = [&](Control c, float amount) { seen.push_back({c, amount}); };
    // The dummy window never has the keyboard focus, without which SDL holds controller events back.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    const int status = DesktopHost::run(app, options);
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, nullptr);
    // The handle is closed before its device is detached, and both come before the skips so that
    // no pad is left over for later tests.
    if (app.pad) SDL_JoystickClose(app.pad);
    if (app.device >= 0) SDL_JoystickDetachVirtual(app.device);
    if (status != 0) GTEST_SKIP() << "no window on this machine, not even the dummy one";
    if (app.device < 0) GTEST_SKIP() << "no virtual controllers: " << SDL_GetError();
    // The stick at -32767 is fully left: Left gets 1 and Right gets 0 from the same motion.
    const std::vector<std::pair<Control, float>> want = {{Control::Fire, 1}, {Control::Left, 1}, {Control::Right, 0}};
    EXPECT_EQ(seen, want);
}
