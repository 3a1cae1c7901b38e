#pragma once
// The settings dialog of the home map: the music and sound switches, both saved at once, the
// game's version and the player's nickname.
#include "Dialog.h"

class Label;
class Ref;
class Sprite;
class ToggleItem;

class SettingDialog : public Dialog {
public:
    static constexpr int kButtonPriority = -9999;
    static constexpr int kNickLabelTag = 1112;
    static constexpr float kFontSize = 35;

    static SettingDialog* create();
    bool onCreate() override;

    void musicCallBackHandler(Ref* sender);
    void soundCallBackHandler(Ref* sender);

    ToggleItem* getMusicToggle() const { return musicToggle; }
    ToggleItem* getSoundToggle() const { return soundToggle; }
    Label* getNickName() const { return nickName; }

protected:
    SettingDialog() = default;
    ToggleItem* addSwitch(const char* onFrame, const char* offFrame, bool on, Vec2 at, Callback<Ref*> handler);

    Sprite* panel = nullptr;   // children
    ToggleItem* musicToggle = nullptr;
    ToggleItem* soundToggle = nullptr;
    Label* nickName = nullptr;
};
