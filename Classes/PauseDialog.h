#pragma once
// The level's pause window: how much of the field is cleared, the music and sound switches, and
// buttons for home, restart and resume (the close button and the play button both resume).
#include "Dialog.h"

class Label;
class Sprite;
class ToggleItem;

class PauseDialog : public Dialog {
public:
    static PauseDialog* create();

    bool onCreate() override;
    void unregisterEventListeners() override;   // drops the home and restart callbacks

    virtual void homeCallBackHandler(Ref* sender);
    virtual void restartCallBackHandler(Ref* sender);
    virtual void musicCallBackHandler(Ref* sender);
    void soundCallBackHandler(Ref* sender);

    // Shows n followed by "%".
    void setPercent(int n);
    void setHomeCallFunc(Callback<> callback) { homeCallback = callback; }
    void setRestartCallFunc(Callback<> callback) { restartCallback = callback; }
    template <class T, class Base>
    void setHomeCallFunc(T* target, void (Base::*selector)()) { setHomeCallFunc(Callback<>(target, selector)); }
    template <class T, class Base>
    void setRestartCallFunc(T* target, void (Base::*selector)()) { setRestartCallFunc(Callback<>(target, selector)); }

    Label* getPercentLabel() const { return percentLabel; }
    Sprite* getPanel() const { return panel; }
    ToggleItem* getMusicToggle() const { return musicToggle; }
    ToggleItem* getSoundToggle() const { return soundToggle; }

protected:
    PauseDialog() = default;
    Node* addButton(const char* frame, const char* icon, Vec2 at, void (PauseDialog::*handler)(Ref*));
    ToggleItem* addSwitch(float x, const char* off, const char* on, int state, void (PauseDialog::*handler)(Ref*));

    Callback<> homeCallback;
    Callback<> restartCallback;
    Label* percentLabel = nullptr;    // children of the panel
    Sprite* panel = nullptr;
    ToggleItem* musicToggle = nullptr;
    ToggleItem* soundToggle = nullptr;
};
