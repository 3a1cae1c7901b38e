#pragma once
// The lottery screen, pushed over the home map: the background, the wheel and the top bar.
#include "BaseScene.h"

class LotteryMainLayer;

class LotteryScene : public BaseScene {
public:
    static LotteryScene* create();
    bool init() override;
    LotteryMainLayer* getMainLayer() const { return mainLayer; }

protected:
    LotteryScene() = default;
    LotteryMainLayer* mainLayer = nullptr;   // a child
};
