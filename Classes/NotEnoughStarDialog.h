#pragma once
// The notice that a chapter needs more stars before it opens; it names how many are missing.
// The opener decides what closing it does (the dialog base's close callback).
#include "Dialog.h"

class Label;
class NineSlice;
class Sprite;

class NotEnoughStarDialog : public Dialog {
public:
    static NotEnoughStarDialog* create();
    bool onCreate() override;

    // Fills the "notEnoughStar" text with the number of missing stars.
    void setStarNum(int n);
    Label* getMessageLabel() const { return messageLabel; }

protected:
    NotEnoughStarDialog() = default;
    Label* messageLabel = nullptr;   // a child of the panel
    NineSlice* panel = nullptr;
    Sprite* star = nullptr;          // a child of the panel, right of the message
};
