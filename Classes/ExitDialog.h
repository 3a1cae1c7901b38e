#pragma once
// The question the device's back key asks: a black screen with OK and cancel. It appears over
// the home map, the level grid, the lottery and a level (which it pauses), never over the
// splash; at most one is on screen. OK waits a moment, ends the analytics session and the
// engine; cancel takes it away, and the level goes on unless something else (a pause dialog, a
// prompt) still holds it. The dialog answers once.
#include "Dialog.h"

class Menu;

class ExitDialog : public Dialog {
public:
    static constexpr unsigned kExitWaitMs = 500;

    static ExitDialog* create();
    ~ExitDialog() override;
    bool onCreate() override;

    void okCallBackHandler(Ref* sender);
    void cancelCallBackHandler(Ref* sender);
    static void exit();

    // The exit dialog on screen, or null.
    static ExitDialog* openDialog() { return s_openExitDialog; }
    Menu* getOkButton() const { return okButton; }
    Menu* getCancelButton() const { return cancelButton; }

protected:
    ExitDialog() = default;
    static ExitDialog* s_openExitDialog;   // not owned: the dialog host holds it
    Menu* okButton = nullptr;
    Menu* cancelButton = nullptr;
};

// The exit request of the host's back key.
void nativeExitApp();
