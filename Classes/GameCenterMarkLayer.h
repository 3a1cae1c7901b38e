#pragma once
// The level's effects layer: a container the level scene places bursts, scores and banners on.
#include "BaseLayer.h"

class GameCenterMarkLayer : public BaseLayer {
public:
    static GameCenterMarkLayer* create();
};
