#pragma once
// The game's application object: sets the engine up once launching has finished, starts the
// usage-analytics session, hooks the host's back key to the exit dialog and runs the splash.
// Going to the background stops the frame loop and the music, and holds a level on stage for
// that reason (its pause, counted among the dialogs' and the boss's); coming back resumes them.
#include "engine/base/Application.h"
#include "engine/base/Holds.h"

class GameApplication : public Application {
public:
    static constexpr float kDesignWidth = 480;
    static constexpr float kDesignHeight = 800;
    static constexpr double kFrameInterval = 1.0 / 60.0;   // seconds

    bool launched() override;
    void enteredBackground() override;
    void enteringForeground() override;

private:
    Holds::Token away_;   // the level's hold while in the background
};
