#pragma once
// Runs an application on the desktop: in an SDL2 window with real time, sound and mouse input,
// or headless with fixed 1/60 s frames and an optional screenshot of the last one.
//
// Window: resizable; the design size is the fixed-width fit of the size it opens at, and stays:
// any later shape (resized, fullscreen with F11 or Alt+Enter) shows that design whole, scaled,
// with black bars where the shapes differ. The left mouse button is a single touch in design
// coordinates (origin lower left); the wheel scrolls the scroll view under the pointer; Esc,
// Backspace, the back key and a controller's B raise the host's exit request (the handler the
// application set, else the program ends); arrows, Space, Tab, P and a game controller's stick,
// pad, A, X and Start are handed on as the game's controls. Losing focus or being minimised
// calls the application's background hook and stops the frames: nothing is drawn, the loop
// sleeps until an event comes (a window uncovered meanwhile shows its last picture again);
// getting it back calls the foreground hook and the frames go on where they were. At most 60
// frames per second, held by vsync where the renderer has it and otherwise by sleeping to the
// next frame's time; closing the window ends the program.
//
// Drawing in a window: on a machine with a graphics device, SDL's accelerated renderer; where
// OpenGL would only run on the processor (no graphics device, or the driver names a software
// rasteriser), SDL's software renderer straight into the window's pixels, which costs a fraction
// of the processor time and memory for the same picture.
#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/input/Control.h"
#include "engine/input/Touch.h"

class Application;

// How a window draws: chosen as above, or one renderer asked for.
enum class WindowRenderer { Automatic, Software, Accelerated };

struct DesktopOptions {
    bool headless = false;
    int frames = -1;              // frames to run; -1 = until the director ends (window) / 120 (headless)
    std::string screenshot;       // PNG of the last frame ("" = none)
    int width = 480, height = 800;  // window or headless surface, pixels
    bool fullscreen = false;      // window: starts on the whole desktop, letterboxed
    bool mute = false;            // window: no audio device is opened
    bool fixedStep = false;       // window: every frame is 1/60 s whatever the real time took
    WindowRenderer renderer = WindowRenderer::Automatic;  // window
    // Run before every frame (queued input goes into that frame): replays and bots feed it.
    std::function<void()> beforeFrame;
    // True ends the run; asked after every frame.
    std::function<bool()> finished;
    // Told of every touch the window queued and every back key it raised (recording).
    std::function<void(TouchPhase, Vec2)> touchSeen;
    std::function<void()> backSeen;
    std::function<void(bool away)> backgroundSeen;   // the window went to the background or came back
    // Told of the game's controls from the keyboard and game controllers: a held turn with its
    // strength (0 when let go), or a press (1; its release is not told).
    std::function<void(Control, float)> control;
};

class DesktopHost {
public:
    // What Esc/Backspace/back do; the default ends the director. Set by the player to the
    // host bridge's exit request.
    static void setExitRequest(std::function<void()> request);
    static void raiseExitRequest();

    // Runs `app` until it ends or the frame count is reached; the process exit status.
    static int run(Application& app, const DesktopOptions& options);
};
