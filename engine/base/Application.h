#pragma once
// The game's application object. The host calls these hooks: once when launching has finished,
// and when the app goes to the background and comes back.
class Application {
public:
    Application();
    virtual ~Application();
    static Application* current();               // the one made last (null if none)

    virtual bool launched() = 0;                  // set up the director and run the first scene
    virtual void enteredBackground() = 0;         // typically pauses the director and the music
    virtual void enteringForeground() = 0;
};
