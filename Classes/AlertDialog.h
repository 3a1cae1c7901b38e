#pragma once
// The general-purpose dialog: a stretchable panel with one or two message pictures, a row of up
// to three picture buttons and a close button. Setters only record what to show; the dialog is
// laid out when it is shown (updateDisplay). A setter given no name changes nothing.
#include "Dialog.h"

class Menu;
class NineSlice;
class Sprite;

class AlertDialog : public Dialog {
public:
    static constexpr int kButtonTouchPriority = -9999;
    static constexpr float kPanelWidth = 400;

    static AlertDialog* create();
    bool init() override;
    ~AlertDialog() override;

    void onDestory() override;
    void updateDisplay() override;

    virtual void resetProperty();
    virtual void showCloseVisable(bool visible);
    virtual void setBackground(const char* file);
    virtual void setMessageIconFrameName(const char* frameName, float scale);
    virtual void setMessageContentFrameName(const char* frameName, float scale);
    virtual void setMessageIcon(const char* file, float scale);
    virtual void setMessageContent(const char* frameName, float scale);
    virtual void setMessage(const char* iconFrameName, const char* contentFrameName);
    virtual void setView(Node* view);
    virtual void setPositiveButton(const char* frameName, Callback<> callback);
    virtual void setNegativeButton(const char* frameName, Callback<> callback);
    virtual void setNeutralButton(const char* frameName, Callback<> callback);
    virtual void positiveCallBackHandler(Ref* sender);
    virtual void negativeCallBackHandler(Ref* sender);
    virtual void neutralCallBackHandler(Ref* sender);

    template <class T, class Base>
    void setPositiveButton(const char* frameName, T* target, void (Base::*selector)()) {
        setPositiveButton(frameName, Callback<>(target, selector));
    }
    template <class T, class Base>
    void setNegativeButton(const char* frameName, T* target, void (Base::*selector)()) {
        setNegativeButton(frameName, Callback<>(target, selector));
    }
    template <class T, class Base>
    void setNeutralButton(const char* frameName, T* target, void (Base::*selector)()) {
        setNeutralButton(frameName, Callback<>(target, selector));
    }

    bool isCloseShown() const { return showClose; }
    NineSlice* getPanel() const { return panel; }
    Sprite* getIconSprite() const { return iconSprite; }
    Sprite* getContentSprite() const { return contentSprite; }
    Menu* getPositiveMenu() const { return positiveMenu; }
    Menu* getNegativeMenu() const { return negativeMenu; }
    Menu* getNeutralMenu() const { return neutralMenu; }
    Menu* getCloseMenu() const { return closeMenu; }

protected:
    AlertDialog() = default;
    void releaseElements();
    Menu* makeButton(const char* frameName, void (AlertDialog::*handler)(Ref*));
    void answer(Callback<> callback);

    // Every element is held here (one reference each) from its setter until resetProperty.
    bool showClose = true;
    NineSlice* panel = nullptr;
    Sprite* iconSprite = nullptr;
    Sprite* contentSprite = nullptr;
    Menu* positiveMenu = nullptr;
    Menu* negativeMenu = nullptr;
    Menu* neutralMenu = nullptr;
    Menu* closeMenu = nullptr;
    Callback<> positiveCallback;
    Callback<> negativeCallback;
    Callback<> neutralCallback;
};
