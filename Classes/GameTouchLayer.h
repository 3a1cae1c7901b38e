#pragma once
// The level's aiming input: the topmost layer, drawing nothing. While switched on it claims every
// touch that reaches it (priority 0, swallowing) and hands it unchanged to the level scene.
#include "BaseLayer.h"

class GameTouchLayer : public BaseLayer {
public:
    static GameTouchLayer* create();
    // Touches start switched off; switched on, the layer registers at priority 0, swallowing.
    bool init() override;

    bool touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
};
