#pragma once
// Base of every scene of the game: an engine scene that knows the process-wide session.
#include "engine/scene/Scene.h"

class Session;

class BaseScene : public Scene {
public:
    bool init() override;

protected:
    BaseScene();
    Session* gameState_ = nullptr;
};
