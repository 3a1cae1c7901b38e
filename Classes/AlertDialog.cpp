/*
 * Collects the pieces of a dialog through setters and assembles them when updateDisplay runs. The
 * picture and button setters build their sprite or menu at once and hold a reference to it. Taps
 * on the three answer buttons meet in answer(), which runs the stored callback and then removes
 * the dialog, while the close button goes straight to the base Dialog. A background has to be set
 * before display, since nothing is laid out without the panel.
 */
#include "AlertDialog.h"

#include <vector>

#include "PopLayerFactory.h"
#include "Session.h"
#include "Util.h"
#include "engine/scene/NineSlice.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"

namespace {
constexpr float kOneButtonY = 80;     // a single button, panel coordinates
constexpr float kButtonRowY = 68;     // two or three buttons in a row
constexpr float kButtonGap = 15;      // between neighbouring buttons

bool named(const char* name) { return name && *name; }

// Width of the widest item after horizontal scaling; the menu's own size is not consulted. An
// empty menu gives 0.
float menuWidth(Menu* menu) {
    float width = 0;
    for (Node* item : menu->children()) width = std::max(width, item->contentSize().width * item->scaleX());
    return width;
}
}  // namespace

AlertDialog* AlertDialog::create() { return initAndAutorelease(new AlertDialog); }

bool AlertDialog::init() {
    if (!Dialog::init()) return false;
    resetProperty();
    return true;
}

AlertDialog::~AlertDialog() { releaseElements(); }

void AlertDialog::releaseElements() {
    assignRetained(panel, static_cast<NineSlice*>(nullptr));
    assignRetained(iconSprite, static_cast<Sprite*>(nullptr));
    assignRetained(contentSprite, static_cast<Sprite*>(nullptr));
    assignRetained(positiveMenu, static_cast<Menu*>(nullptr));
    assignRetained(negativeMenu, static_cast<Menu*>(nullptr));
    assignRetained(neutralMenu, static_cast<Menu*>(nullptr));
    assignRetained(closeMenu, static_cast<Menu*>(nullptr));
}

void AlertDialog::resetProperty() {
    releaseElements();
    positiveCallback = {};
    negativeCallback = {};
    neutralCallback = {};
    showClose = true;
}

void AlertDialog::onDestory() {
    Dialog::onDestory();
    resetProperty();
}

// The close button takes this flag during layout, so a call after updateDisplay leaves the button
// as it was.
void AlertDialog::showCloseVisable(bool visible) { showClose = visible; }

void AlertDialog::setBackground(const char* file) {
    if (!named(file)) return;
    NineSlice* made = NineSlice::create(file);
    if (!made) return;
    made->setAnchorPoint({0.5f, 0.5f});
    // The height is provisional: updateDisplay replaces it once the number of pictures and buttons
    // is known.
    made->setPreferredSize({kPanelWidth, 400});
    assignRetained(panel, made);
}

namespace {
// Null covers both an absent name and a frame that could not be made; in either case the setters
// keep the picture they hold.
Sprite* scaledFrame(const char* frameName, float scale) {
    if (!named(frameName)) return nullptr;
    Sprite* sprite = Sprite::createWithFrameName(frameName);
    if (sprite) sprite->setScale(scale);
    return sprite;
}
}  // namespace

void AlertDialog::setMessageIconFrameName(const char* frameName, float scale) {
    if (Sprite* sprite = scaledFrame(frameName, scale)) assignRetained(iconSprite, sprite);
}

void AlertDialog::setMessageContentFrameName(const char* frameName, float scale) {
    if (Sprite* sprite = scaledFrame(frameName, scale)) assignRetained(contentSprite, sprite);
}

void AlertDialog::setMessageIcon(const char* file, float scale) {
    if (!named(file)) return;
    Sprite* sprite = Sprite::createWithFile(file);
    if (!sprite) return;
    sprite->setScale(scale);
    assignRetained(iconSprite, sprite);
}

void AlertDialog::setMessageContent(const char* frameName, float scale) { setMessageContentFrameName(frameName, scale); }

// The two names are handled separately: a null or empty one leaves its picture alone while the
// other is still applied.
void AlertDialog::setMessage(const char* iconFrameName, const char* contentFrameName) {
    setMessageIconFrameName(iconFrameName, 1.0f);
    setMessageContentFrameName(contentFrameName, 1.0f);
}

void AlertDialog::setView(Node*) {}

Menu* AlertDialog::makeButton(const char* frameName, void (AlertDialog::*handler)(Ref*)) {
    return Util::createMenuByFrameName(frameName, frameName, Callback<Ref*>(this, handler), kButtonTouchPriority);
}

void AlertDialog::setPositiveButton(const char* frameName, Callback<> callback) {
    if (!named(frameName)) return;
    // The callback is stored only once the menu exists, so a failed build leaves the earlier
    // button paired with its earlier callback.
    if (Menu* menu = makeButton(frameName, &AlertDialog::positiveCallBackHandler)) {
        positiveCallback = callback;
        assignRetained(positiveMenu, menu);
    }
}

void AlertDialog::setNegativeButton(const char* frameName, Callback<> callback) {
    if (!named(frameName)) return;
    if (Menu* menu = makeButton(frameName, &AlertDialog::negativeCallBackHandler)) {
        negativeCallback = callback;
        assignRetained(negativeMenu, menu);
    }
}

void AlertDialog::setNeutralButton(const char* frameName, Callback<> callback) {
    if (!named(frameName)) return;
    if (Menu* menu = makeButton(frameName, &AlertDialog::neutralCallBackHandler)) {
        neutralCallback = callback;
        assignRetained(neutralMenu, menu);
    }
}

void AlertDialog::answer(Callback<> callback) {
    // A false result ends the tap here, with neither callback nor removal.
    if (!takeAnswer()) return;
    retain();   // the callback may replace the scene this dialog is on
    // Taking the dialog down clears the stored callbacks: run a copy first.
    if (callback) callback();
    PopLayerFactory::removePopUp(this);
    release();
}

void AlertDialog::positiveCallBackHandler(Ref*) { answer(positiveCallback); }
void AlertDialog::negativeCallBackHandler(Ref*) { answer(negativeCallback); }
void AlertDialog::neutralCallBackHandler(Ref*) { answer(neutralCallback); }

void AlertDialog::updateDisplay() {
    // A panel that already has a parent has been laid out, so a repeated call does nothing rather
    // than adding the children twice.
    if (!panel || panel->parent()) return;
    float w = session->getScreenWidth();
    float h = session->getScreenHeight();
    panel->setPosition(w / 2, h / 2);
    addChild(panel);

    std::vector<Sprite*> images;
    for (Sprite* image : {iconSprite, contentSprite})
        if (image) images.push_back(image);
    std::vector<Menu*> buttons;
    for (Menu* button : {positiveMenu, negativeMenu, neutralMenu})
        if (button) buttons.push_back(button);
    for (Sprite* image : images) panel->addChild(image);
    for (Menu* button : buttons) panel->addChild(button);

    // Each picture or button adds 100 to a base of 170: two pictures and two buttons give 4 * 100
    // + 170 = 570.
    float height = static_cast<float>(buttons.size() + images.size()) * 100 + 170;
    panel->setPreferredSize({kPanelWidth, height});
    float W = kPanelWidth, H = height;

    if (images.size() == 2) {
        float hi = iconSprite->contentSize().height;
        float hc = contentSprite->contentSize().height;
        // Half the stack's height, counting both pictures plus 80. With hi = 60 and hc = 100, t is
        // 120, which puts the icon's centre 90 above the panel's middle and the content's 25 below
        // it. The extra 45 lifts the content, leaving 35 of the 80 between unscaled pictures.
        float t = (hi + hc + 80) / 2;
        iconSprite->setPosition(W / 2, H / 2 + t - hi / 2);
        contentSprite->setPosition(W / 2, H / 2 - t + hc / 2 + 45);
    } else if (images.size() == 1) {
        images[0]->setPosition(W / 2, H / 2 + 60);
    }

    if (buttons.size() == 1) {
        buttons[0]->setPosition(W / 2, kOneButtonY);
    } else if (!buttons.empty()) {
        // A centred row, kButtonGap apart.
        float row = kButtonGap * static_cast<float>(buttons.size() - 1);
        for (Menu* button : buttons) row += menuWidth(button);
        // For two buttons 120 wide the row is 255, so x starts at 72.5 and the centres fall at
        // 132.5 and 267.5, evenly about the middle of the panel.
        float x = W / 2 - row / 2;
        for (Menu* button : buttons) {
            float bw = menuWidth(button);
            button->setPosition(x + bw / 2, kButtonRowY);
            x += bw + kButtonGap;
        }
    }

    Menu* close = Util::createMenuByFrameName("closeBtn.png", "closeBtn.png",
                                              Callback<Ref*>(static_cast<Dialog*>(this), &Dialog::closeCallBackHandler),
                                              kButtonTouchPriority);
    if (close) {
        close->setPosition(W - 30, H - 15);
        // An unwanted close button is still made and merely hidden, so getCloseMenu returns it
        // either way.
        close->setVisible(showClose);
        panel->addChild(close);
        assignRetained(closeMenu, close);
    }
}
