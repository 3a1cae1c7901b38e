#pragma once
// Runs an application on the desktop: in an SDL2 window with real time, sound and mouse input,
// or headless with fixed 1/60 s frames and an optional screenshot of the last one.
//
// Window: resizable, letterboxed with the fixed-width fit; the left mouse button is a single
// touch in design coordinates (origin lower left); Esc, Backspace and the back key raise the
// host's exit request (the handler the application set, else the program ends); losing focus
// or being minimised calls the application's background hook, getting it back the foreground
// hook; at most 60 frames per second, held by vsync where the renderer has it and otherwise by
// sleeping to the next frame's time; closing the window ends the program.
//
// Drawing in a window: on a machine with a graphics device, SDL's accelerated renderer; where
// OpenGL would only run on the processor (no graphics device, or the driver names a software
// rasteriser), SDL's software renderer straight into the window's pixels, which costs a fraction
// of the processor time and memory for the same picture.
#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/input/Touch.h"

class Application;

// How a window draws: chosen as above, or one renderer asked for.
enum class WindowRenderer { Automatic, Software, Accelerated };

struct DesktopOptions {
    bool headless = false;
    int frames = -1;              // frames to run; -1 = until the director ends (window) / 120 (headless)
    std::string screenshot;       // PNG of the last frame ("" = none)
    int width = 480, height = 800;  // window or headless surface, pixels
    bool fullscreen = false;      // window: the whole desktop, letterboxed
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
