#include "SettingDialog.h"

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

std::string resText(const char* key) {
    const char* text = StaticData::sharedStaticData()->stringFromKey(key);
    return text ? text : "";
}
}  // namespace

SettingDialog* SettingDialog::create() { return initAndAutorelease(new SettingDialog()); }

ToggleItem* SettingDialog::addSwitch(const char* onFrame, const char* offFrame, bool on, Vec2 at,
                                     Callback<Ref*> handler) {
    Sprite* back = Sprite::createWithFrameName("btbg.png");
    if (!back) back = Sprite::create();
    back->setPosition(at);
    addChild(back);
    ToggleItem* toggle = Util::createToggleMenuItemByFrameName(onFrame, offFrame, handler);
    if (!toggle) return nullptr;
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

    const std::string font = resText("frankfurter");
    if (Label* title = Label::create(resText("gameVersion"), font, kFontSize)) {
        title->setColor(kVersionTitleColor);
        title->setPosition({107, p.height / 2 - 40});
        panel->addChild(title);
    }
    if (Label* version = Label::create(resText("version"), font, kFontSize)) {
        version->setColor(kVersionColor);
        version->setPosition({220, p.height / 2 - 40});
        panel->addChild(version);
    }
    const Vec2 nickAt{70, p.height / 2 + 40};
    if (Label* label = Label::create(resText("nickLabel"), font, kFontSize)) {
        label->setColor(kVersionTitleColor);
        label->setPosition(nickAt);
        panel->addChild(label, 1001, kNickLabelTag);
    }
    nickName = Label::create(data->getNickName(), font, kFontSize);
    if (nickName) {
        nickName->setColor(kNickColor);
        nickName->setAlignment(TextAlign::Left);
        nickName->setAnchorPoint({0, 0.5f});
        nickName->setPosition({nickAt.x + 170, p.height / 2 + 42});
        panel->addChild(nickName);
    }
    return true;
}

void SettingDialog::musicCallBackHandler(Ref*) {
    GameAudioEngine* audio = GameAudioEngine::sharedEngine();
    audio->soundMenu1();
    audio->switchMusic(musicToggle && musicToggle->selectedIndex() == 0, &GameAudioEngine::musicEnterGame);
}

void SettingDialog::soundCallBackHandler(Ref*) {
    GameAudioEngine* audio = GameAudioEngine::sharedEngine();
    audio->soundMenu1();
    audio->switchSound(soundToggle && soundToggle->selectedIndex() == 0);
}
