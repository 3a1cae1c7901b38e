#pragma once
// The window of a lost level. Its close button and its main button both lead to the level's
// booster window; the main button answers one tap only.
#include "Dialog.h"

class Menu;
class NineSlice;

class FailDialog : public Dialog {
public:
    static FailDialog* create();

    bool onCreate() override;
    void unregisterEventListeners() override;   // the callbacks stay: the scene is left anyway

    virtual void homeCallBackHandler(Ref* sender);   // the close button
    virtual void propCallBackHandler(Ref* sender);   // the main button

    void setHomeCallFunc(Callback<> callback) { homeCallback = callback; }
    void setPropCallFunc(Callback<> callback) { propCallback = callback; }
    template <class T, class Base>
    void setHomeCallFunc(T* target, void (Base::*selector)()) { setHomeCallFunc(Callback<>(target, selector)); }
    template <class T, class Base>
    void setPropCallFunc(T* target, void (Base::*selector)()) { setPropCallFunc(Callback<>(target, selector)); }

    Menu* getActionMenu() const { return actionMenu; }
    NineSlice* getPanel() const { return panel; }

protected:
    FailDialog() = default;

    Callback<> homeCallback;
    Callback<> propCallback;
    Menu* actionMenu = nullptr;   // a child of the panel
    NineSlice* panel = nullptr;
};
