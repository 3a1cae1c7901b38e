/*
 * Builds the lost-level window on one nine-slice panel and passes its two buttons on to callbacks
 * set from outside. Both handlers pass takeAnswer first, so the window runs one callback at most.
 * Only a missing panel makes onCreate fail; a missing button or picture is left out.
 */
#include "FailDialog.h"

#include "PopLayerFactory.h"
#include "Session.h"
#include "TweenUtil.h"
#include "Util.h"
#include "engine/scene/NineSlice.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"

namespace {
constexpr char kPanelFile[] = "res/bg/402X340_bg.png";
constexpr int kButtonPriority = -9999;
constexpr int kLostGuide = 28;
}  // namespace

FailDialog* FailDialog::create() { return initAndAutorelease(new FailDialog()); }

bool FailDialog::onCreate() {
    const float w = session->getScreenWidth();
    const float h = session->getScreenHeight();
    panel = NineSlice::create(kPanelFile);
    if (!panel) return false;
    panel->setAnchorPoint({0.5f, 0.5f});
    panel->setPreferredSize({400, 430});
    panel->setPosition({w / 2, h / 2 + 20});
    addChild(panel);
    // Children are placed from the panel's resulting size: at 400 by 430 the close button sits at
    // (387, 422).
    const Size p = panel->contentSize();

    if (Menu* close = Util::createMenuByFrameName("closeBtn.png", "closeBtn.png",
                                                  makeCallback(this, &FailDialog::homeCallBackHandler), kButtonPriority)) {
        close->setPosition({p.width - 13, p.height - 8});
        panel->addChild(close);
    }
    if (Sprite* tip = Sprite::createWithFrameName("tip_fial.png")) {
        tip->setPosition({p.width / 2, 270});
        panel->addChild(tip);
    }
    actionMenu = Util::createMenuByFrameName("Know.png", "Know.png", makeCallback(this, &FailDialog::propCallBackHandler),
                                             kButtonPriority);
    if (actionMenu) {
        actionMenu->setPosition({p.width / 2, 80});
        panel->addChild(actionMenu);
    }
    TweenUtil::showFreshGuide(panel, kLostGuide, 0, 0);
    return true;
}

void FailDialog::unregisterEventListeners() {}

void FailDialog::homeCallBackHandler(Ref*) {
    if (!takeAnswer()) return;
    // A local copy keeps the call independent of the member, whatever the callback does to this
    // dialog.
    Callback<> callback = homeCallback;
    retain();   // the callback may replace the scene this dialog is on
    callback();
    PopLayerFactory::removePopUp(this);
    release();
}

// Unlike the close button, this leaves the dialog up. Nothing of the dialog is used after the
// callback, so no retain is needed.
void FailDialog::propCallBackHandler(Ref*) {
    if (!takeAnswer()) return;
    if (actionMenu) actionMenu->setEnabled(false);
    Callback<> callback = propCallback;
    callback();
}
