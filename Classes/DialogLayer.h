#pragma once
// The darkened backdrop beneath a modal dialog. While on screen it takes part in touch dispatch
// at its touch priority and claims (and so swallows) every touch that reaches it: the screen
// beneath cannot be touched, while the dialog's own buttons, served earlier, still can.
// PopLayerFactory makes the host of a modal dialog the touch dispatcher's modal root; the
// backdrop lets go of that place when it is destroyed, whichever way it goes.
#include "engine/scene/Layer.h"

class DialogLayer : public ColorLayer {
public:
    static DialogLayer* create(Color4 color, float width, float height);
    ~DialogLayer() override;

    bool touchBegan(const Touch& touch) override;   // always claims
    void touchMoved(const Touch& touch) override;   // nothing
    void touchEnded(const Touch& touch) override;   // nothing

protected:
    DialogLayer() = default;
};
