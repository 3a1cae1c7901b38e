/*
 * Builds the pause dialog and routes its taps. onCreate() makes the panel first, because
 * addButton() and addSwitch() attach what they build to it, and then ties each control to a
 * handler. The home and replay handlers pass the tap on to stored callbacks, while the two
 * switches act on the audio engine directly. The switches start from the saved flags, and the
 * percentage stays at "0%" until setPercent() is called.
 */
#include "PauseDialog.h"

#include <cstdio>

#include "GameAudioEngine.h"
#include "Session.h"
#include "StaticData.h"
#include "Util.h"
#include "WriteData.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"

namespace {
constexpr char kPanelFile[] = "res/bg/432X264_bg.png";
constexpr int kButtonPriority = -9999;
constexpr float kPercentFontSize = 25;
constexpr Color3 kPercentOutline{120, 70, 30};
constexpr float kSwitchOffsetX = 90;   // the two switches sit this far left and right of the middle
constexpr float kSwitchY = 10;

GameAudioEngine* audio() { return GameAudioEngine::sharedEngine(); }
}  // namespace

PauseDialog* PauseDialog::create() { return initAndAutorelease(new PauseDialog()); }

bool PauseDialog::onCreate() {
    const float w = session->getScreenWidth();
    const float h = session->getScreenHeight();
    panel = Sprite::createWithFile(kPanelFile);
    // Only the panel is essential: without it the dialog fails, while a missing button, caption or
    // label is just left out.
    if (!panel) return false;
    panel->setPosition({w / 2, h / 2 + 20});
    addChild(panel);
    const Size p = panel->contentSize();

    addButton("closeBtn.png", nullptr, {p.width - 20, p.height - 10}, &PauseDialog::closeCallBackHandler);
    // The number follows the caption a gap after its end, whatever its width ("0%" to "100%").
    float numberX = 145;
    if (Sprite* caption = Sprite::createWithFrameName("gkwcd.png")) {
        caption->setPosition({80, p.height - 25});
        panel->addChild(caption);
        // Half the width reaches the caption's right end from its centre: a caption 100 points
        // wide gives 80 + 50 + 8 = 138. The 145 above serves only when there is no caption.
        numberX = caption->position().x + caption->contentSize().width / 2 + 8;
    }
    percentLabel = Label::create("0%", StaticData::sharedStaticData()->stringFromKey("frankfurter"), kPercentFontSize);
    if (percentLabel) {
        percentLabel->setColor({255, 255, 255});
        percentLabel->setOutline(kPercentOutline, 2);   // white alone is lost on the light panel
        // Anchored at its left edge, so a longer number grows to the right and never back over the
        // caption.
        percentLabel->setAnchorPoint({0, 0.5f});
        percentLabel->setPosition({numberX, p.height - 26});
        panel->addChild(percentLabel);
    }
    addButton("menubg.png", "menu.png", {80, 80}, &PauseDialog::homeCallBackHandler);
    addButton("menubg.png", "replay.png", {p.width - 70, 80}, &PauseDialog::restartCallBackHandler);
    WriteData* save = WriteData::instance();
    // Index 0 is the "off" picture and 1 the "on" picture. The handlers read index 1 as on, so the
    // order of the two frame names must not be swapped.
    musicToggle = addSwitch(p.width / 2 - kSwitchOffsetX, "musicClose.png", "musicBtn.png", save->x_musicFlag ? 1 : 0,
                            &PauseDialog::musicCallBackHandler);
    soundToggle = addSwitch(p.width / 2 + kSwitchOffsetX, "soundClose.png", "soundBtn.png", save->x_soundFlag ? 1 : 0,
                            &PauseDialog::soundCallBackHandler);
    // Resuming is the same as closing, so this button shares its handler with the close button in
    // the corner.
    addButton("play.png", nullptr, {p.width / 2, 135}, &PauseDialog::closeCallBackHandler);
    return true;
}

// Returns null when the menu cannot be made. The icon becomes a child of the menu's first item,
// not of the menu, so it is placed in that item's own coordinates.
Node* PauseDialog::addButton(const char* frame, const char* icon, Vec2 at, void (PauseDialog::*handler)(Ref*)) {
    Menu* menu = Util::createMenuByFrameName(frame, frame, Callback<Ref*>(this, handler), kButtonPriority);
    if (!menu) return nullptr;
    menu->setPosition(at);
    panel->addChild(menu);
    if (icon && !menu->children().empty()) {
        if (Sprite* picture = Sprite::createWithFrameName(icon)) {
            // On the middle of the round plate.
            Node* plate = menu->children().front();
            picture->setPosition({plate->contentSize().width / 2, plate->contentSize().height / 2});
            plate->addChild(picture);
        }
    }
    return menu;
}

// Returns null when the plate or the toggle cannot be made; in the second case the empty plate
// stays on the panel.
ToggleItem* PauseDialog::addSwitch(float x, const char* off, const char* on, int state,
                                   void (PauseDialog::*handler)(Ref*)) {
    Sprite* plate = Sprite::createWithFrameName("btbg.png");
    if (!plate) return nullptr;
    plate->setPosition({x, kSwitchY});
    panel->addChild(plate);
    ToggleItem* toggle = Util::createToggleMenuItemByFrameName(off, on, Callback<Ref*>(this, handler));
    if (!toggle) return nullptr;
    toggle->setSelectedIndex(std::size_t(state));
    Menu* menu = Menu::create({toggle});
    menu->setTouchPriority(kButtonPriority);
    menu->setPosition({plate->contentSize().width / 2, plate->contentSize().height / 2});
    plate->addChild(menu);
    return toggle;
}

// Drops both stored callbacks, so this dialog no longer refers to whoever set them. The switches
// are unaffected, as they do not go through callbacks from outside.
void PauseDialog::unregisterEventListeners() {
    homeCallback = {};
    restartCallback = {};
}

void PauseDialog::setPercent(int n) {
    // Room for any int: the longest, "-2147483648%", takes 12 characters and the terminator. The
    // number is not clamped to 0..100.
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", n);
    if (percentLabel) percentLabel->setString(text);
}

void PauseDialog::homeCallBackHandler(Ref*) {
    clickAndCall(homeCallback);
}

void PauseDialog::restartCallBackHandler(Ref*) {
    clickAndCall(restartCallback);
}

void PauseDialog::musicCallBackHandler(Ref* sender) {
    // The click is requested before the setting changes, so it is played under the old one.
    audio()->soundMenu1();
    auto* toggle = static_cast<ToggleItem*>(sender);
    // The selected index is taken as the new state, which relies on the toggle having flipped
    // before this handler runs. A null sender counts as off.
    audio()->switchMusic(toggle && toggle->selectedIndex() == 1, &GameAudioEngine::musicComLev);
}

void PauseDialog::soundCallBackHandler(Ref* sender) {
    audio()->soundMenu1();
    auto* toggle = static_cast<ToggleItem*>(sender);
    audio()->switchSound(toggle && toggle->selectedIndex() == 1);
}
