#pragma once
// Base of the game's layers and dialogs: an engine layer that knows the process-wide session.
#include "engine/scene/Layer.h"

class Session;

class BaseLayer : public Layer {
public:
    bool init() override;

protected:
    BaseLayer();
    Session* gameState_ = nullptr;
};
