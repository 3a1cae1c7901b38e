#pragma once
// The home map's side buttons: the lottery button, which slides in from the left edge.
#include "BaseLayer.h"

class Menu;
class Ref;

class LeftHandBar : public BaseLayer {
public:
    static LeftHandBar* create();
    bool init() override;

    void lotteryCallBack(Ref* sender);
    Menu* getLotteryButton() const { return lotteryButton; }

protected:
    LeftHandBar() = default;
    Menu* lotteryButton = nullptr;   // a child
};
