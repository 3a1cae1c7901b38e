#pragma once
// The base of every pop-up window. A dialog is a full-screen layer that PopLayerFactory hosts
// above the current screen; it is never added to a scene directly. Subclasses build their
// content in onCreate, lay out what setters configured in updateDisplay, and stop their timers
// and drop their callbacks in unregisterEventListeners.
//
// A dialog answers once: the first of its buttons that acts takes the dialog's one answer, and
// every later tap, on the same button or another, does nothing, until the dialog is gone (its
// effect usually takes a while: a scene change, a life flying off). Buttons that only change a
// setting (switches, pickers) do not answer.
#include <vector>

#include "engine/base/Callback.h"
#include "engine/base/Holds.h"
#include "engine/scene/Layer.h"

class Session;

class Dialog : public Layer {
public:
    static Dialog* create();
    bool init() override;       // base layer, session, no close callback, then onCreate
    // Off stage (its scene covered by the level it started, or gone): the answer has had its
    // effect, and a dialog that comes back with its scene (the level grid) answers again.
    void onExit() override;
    ~Dialog() override;         // a dialog that is still listed as open is taken off the list

    virtual bool onCreate();                   // builds the content; the base builds nothing
    virtual void onDestory();                  // taken off screen: drops the close callback
    virtual void updateDisplay();              // placed on screen
    virtual void registerEventListeners();
    virtual void unregisterEventListeners();
    virtual void closeCallBackHandler(Ref* sender);   // the close button

    // Called when the close button is pressed, before the dialog is taken down.
    void setCloseCallFunc(Callback<> callback) { closeCallback = callback; }
    template <class T, class Base>
    void setCloseCallFunc(T* target, void (Base::*selector)()) {
        setCloseCallFunc(Callback<>(target, selector));
    }
    const Callback<>& getCloseCallFunc() const { return closeCallback; }

    // Keeps `hold` (say, on the level beneath) until the dialog is taken down or destroyed.
    void keepHold(Holds::Token hold);
    // Takes the dialog's one answer: true the first time, false ever after (a second tap).
    bool takeAnswer();
    bool hasAnswered() const { return answered; }

protected:
    Dialog() = default;
    // A button's answer, once (see takeAnswer): the menu click, then the callback. It runs
    // from a copy, so the callback may take this dialog down. False when already answered.
    bool clickAndCall(Callback<> callback);

    Session* session = nullptr;   // the process-wide session (not owned): screen size
    Callback<> closeCallback;     // receiver and member function of the close button
    bool answered = false;
    std::vector<Holds::Token> holds;   // released when the dialog is taken down
};
