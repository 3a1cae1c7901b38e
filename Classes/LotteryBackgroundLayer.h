#pragma once
// The lottery screen's background picture, centred on the screen.
#include "BaseLayer.h"

class LotteryBackgroundLayer : public BaseLayer {
public:
    static LotteryBackgroundLayer* create();
    bool init() override;

protected:
    LotteryBackgroundLayer() = default;
};
