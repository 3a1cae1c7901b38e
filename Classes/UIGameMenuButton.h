#pragma once
// A widget button that grows a little while the finger is on it.
#include "engine/ui/Button.h"

class UIGameMenuButton : public Button {
public:
    static constexpr int kPressActionTag = 1254;   // the growth and shrink actions

    // An empty button; the textures and the touch listener come afterwards.
    static UIGameMenuButton* create();

    void handleTouchBegan(const Touch& touch) override;   // accepted: scales to 1.1 in 0.1 s
    void handleTouchEnded(const Touch& touch) override;   // back to 1.0, then the button's own end
    void handleTouchCancelled(const Touch& touch) override;

protected:
    UIGameMenuButton() = default;
    void runPressScale(float scale);
};
