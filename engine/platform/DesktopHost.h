#pragma once
// Runs an application on the desktop: in an SDL2 window with real time, sound and mouse input,
// or headless with fixed 1/60 s frames and an optional screenshot of the last one.
//
// Window: resizable, letterboxed with the fixed-width fit; the left mouse button is a single
// touch in design coordinates (origin lower left); Esc, Backspace and the back key raise the
// host's exit request (the handler the application set, else the program ends); losing focus
// or being minimised calls the application's background hook, getting it back the foreground
// hook; vsync, at most 60 frames per second; closing the window ends the program.
#include <functional>
#include <string>

class Application;

struct DesktopOptions {
    bool headless = false;
    int frames = -1;              // frames to run; -1 = until the director ends (window) / 120 (headless)
    std::string screenshot;       // PNG of the last frame ("" = none)
    int width = 480, height = 800;  // window or headless surface, pixels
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
