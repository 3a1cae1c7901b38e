#pragma once
// A small scene of the engine's own pieces (sprites, labels, actions, a bar, snow), shown by
// the player until the game's application takes its place.
#include "engine/base/Application.h"

class DemoApplication : public Application {
public:
    bool launched() override;
    void enteredBackground() override;
    void enteringForeground() override;
};
