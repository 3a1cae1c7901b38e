/*
 * Builds a framed panel with two on/off switches and two lines of text, then passes the player's
 * taps on to the audio engine. The panel comes first, because its size places and limits
 * everything else. The saved flags are read once, to set the starting face of each switch; after
 * that the toggle's own index tells what the player chose. Index 0 means on throughout, both when
 * a switch is made and when its handler reads it.
 */
#include "SettingDialog.h"

#include <algorithm>

#include "GameAudioEngine.h"
#include "Session.h"
#include "StaticData.h"
#include "Util.h"
#include "WriteData.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"

namespace {
const Color3 kVersionTitleColor{181, 75, 18};
const Color3 kVersionColor{204, 0, 255};
const Color3 kNickColor{0, 0, 0};
constexpr float kBorder = 22;   // the panel's frame and a little air inside it
constexpr float kGap = 10;      // between two texts on a line

// A missing key gives an empty string, since building a std::string from a null pointer is
// undefined.
std::string resText(const char* key) {
    const char* text = StaticData::sharedStaticData()->stringFromKey(key);
    return text ? text : "";
}
}  // namespace

SettingDialog* SettingDialog::create() { return initAndAutorelease(new SettingDialog()); }

// Puts the switch's plate on the dialog itself, so `at` is in the dialog's coordinates and not the
// panel's. Returns null when the toggle can't be made; the plate then stays without a button.
ToggleItem* SettingDialog::addSwitch(const char* onFrame, const char* offFrame, bool on, Vec2 at,
                                     Callback<Ref*> handler) {
    Sprite* back = Sprite::createWithFrameName("btbg.png");
    // An empty sprite stands in for a missing plate image, so the button still has a parent to sit
    // on.
    if (!back) back = Sprite::create();
    back->setPosition(at);
    addChild(back);
    ToggleItem* toggle = Util::createToggleMenuItemByFrameName(onFrame, offFrame, handler);
    if (!toggle) return nullptr;
    // The on frame was passed first and so has index 0; the off frame has index 1.
    toggle->setSelectedIndex(on ? 0 : 1);
    Menu* menu = Menu::create({toggle});
    menu->setTouchPriority(kButtonPriority);
    const Size b = back->contentSize();
    menu->setPosition({b.width / 2, b.height / 2});
    back->addChild(menu);
    return toggle;
}

bool SettingDialog::onCreate() {
    const float w = session->getScreenWidth(), h = session->getScreenHeight();
    panel = Sprite::createWithFile("res/bg/432X264_bg.png");
    // Without the panel there is no size to lay the rest out by, so creation fails here. Other
    // missing images or labels only leave their own part out.
    if (!panel) return false;
    panel->setPosition({w / 2, h / 2});
    addChild(panel);
    const Size p = panel->contentSize();
    if (Menu* close = Util::createMenuByFrameName("closeBtn.png", "closeBtn.png",
                                                  makeCallback(this, &SettingDialog::closeCallBackHandler),
                                                  kButtonPriority)) {
        close->setPosition({w - 65, p.height - 20});
        panel->addChild(close);
    }
    if (Sprite* title = Sprite::createWithFrameName("set.png")) {
        title->setPosition({p.width / 2, p.height - 25});
        panel->addChild(title);
    }
    WriteData* data = WriteData::instance();
    musicToggle = addSwitch("musicBtn.png", "musicClose.png", data->x_musicFlag != 0, {p.width / 2 - 60, p.height + 10},
                            makeCallback(this, &SettingDialog::musicCallBackHandler));
    soundToggle = addSwitch("soundBtn.png", "soundClose.png", data->x_soundFlag != 0, {p.width / 2 + 100, p.height + 10},
                            makeCallback(this, &SettingDialog::soundCallBackHandler));

    // The texts keep their places and fit the panel's inside (its border is kBorder wide) at
    // the largest font size that does.
    const std::string font = resText("frankfurter");
    const float versionY = p.height / 2 - 40, versionTitleX = 107, versionX = 220;
    // Made before its title on the left, because the title's room ends where this text begins.
    Label* version = Label::create(resText("version"), font, kFontSize);
    if (version) {
        version->setColor(kVersionColor);
        version->setPosition({versionX, versionY});
        // The label is centred on its position, so it may be twice as wide as the distance to the
        // nearer limit. On a panel 432 wide that is 2 * (432 - 22 - 220) = 380.
        Util::fitLabel(version, 2 * (p.width - kBorder - versionX));
        panel->addChild(version);
    }
    if (Label* title = Label::create(resText("gameVersion"), font, kFontSize)) {
        title->setColor(kVersionTitleColor);
        title->setPosition({versionTitleX, versionY});
        // With no version text the title may run as far as the panel's right border.
        const float versionLeft = version ? versionX - version->contentSize().width / 2 : p.width - kBorder;
        // The tighter side decides. The left side leaves 107 - 22 = 85; a version text 100 wide
        // begins at 170 and leaves 170 - 10 - 107 = 53, so the title gets 2 * 53 = 106.
        Util::fitLabel(title, 2 * std::min(versionTitleX - kBorder, versionLeft - kGap - versionTitleX));
        panel->addChild(title);
    }
    const Vec2 nickAt{70, p.height / 2 + 40};
    if (Label* label = Label::create(resText("nickLabel"), font, kFontSize)) {
        label->setColor(kVersionTitleColor);
        label->setPosition(nickAt);
        Util::fitLabel(label, 2 * (nickAt.x - kBorder));
        panel->addChild(label, 1001, kNickLabelTag);
    }
    nickName = Label::create(data->getNickName(), font, kFontSize);
    if (nickName) {
        nickName->setColor(kNickColor);
        nickName->setAlignment(TextAlign::Left);
        nickName->setAnchorPoint({0, 0.5f});
        nickName->setPosition({nickAt.x + 170, p.height / 2 + 42});
        // Anchored at its left edge, the name grows only to the right, so the room is the plain
        // distance to the border and isn't doubled.
        Util::fitLabel(nickName, p.width - kBorder - nickName->position().x);
        panel->addChild(nickName);
    }
    return true;
}

void SettingDialog::musicCallBackHandler(Ref*) {
    GameAudioEngine* audio = GameAudioEngine::sharedEngine();
    audio->soundMenu1();
    // The handler reads the index the toggle shows now; a missing toggle counts as off. The second
    // argument names the engine's method for the music that belongs to this screen.
    audio->switchMusic(musicToggle && musicToggle->selectedIndex() == 0, &GameAudioEngine::musicEnterGame);
}

void SettingDialog::soundCallBackHandler(Ref*) {
    GameAudioEngine* audio = GameAudioEngine::sharedEngine();
    // The click is requested before the switch, while the earlier sound setting still holds.
    audio->soundMenu1();
    audio->switchSound(soundToggle && soundToggle->selectedIndex() == 0);
}
