#include "PopLayerFactory.h"

#include <algorithm>

#include "Dialog.h"
#include "DialogLayer.h"
#include "Session.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"

std::vector<Dialog*> PopLayerFactory::_dialogs;

void PopLayerFactory::addPopUp(Node* host, Dialog* dialog) {
    addPopUp(host, dialog, ModeNone, true, 0.5f, kDefaultTouchPriority);
}

void PopLayerFactory::addPopUp(Node* host, Dialog* dialog, int mode, bool modal, float opacity,
                               int touchPriority) {
    if (!host || !dialog) return;
    // A dialog opened from a layer lands on that layer's scene.
    if (host->parent()) host = host->parent();
    if (isPopUp(dialog)) return;

    Session* session = Session::sharedSession();
    float w = session->getScreenWidth();
    float h = session->getScreenHeight();

    Layer* layer = nullptr;
    if (modal) {
        auto alpha = static_cast<unsigned char>(opacity * 255.0f);   // truncated: 0.5 gives 127
        layer = DialogLayer::create(Color4(0, 0, 0, alpha), w, h);
        if (!layer) return;
        host->addChild(layer, kModalZOrder, kModalTag);
    } else {
        layer = Layer::create();
        if (!layer) return;
        layer->setContentSize({w, h});
        host->addChild(layer, kPlainZOrder, kPlainTag);
    }
    layer->setTouchPriority(touchPriority);
    layer->setKeepsRunning(true);
    if (modal) Director::instance().touchDispatcher().pushModalRoot(layer);
    // Centred by its anchor, so that it covers the screen exactly.
    layer->setPositionsByCorner(false);
    layer->setAnchorPoint({0.5f, 0.5f});
    layer->setPosition(w / 2, h / 2);

    // The dialog stays at (0, 0), so its coordinates are screen coordinates.
    layer->addChild(dialog);
    _dialogs.push_back(dialog);

    switch (mode) {
    case ModeScaleIn:
        dialog->setScale(0);
        dialog->runAction(ScaleTo::create(0.2f, 1.0f));
        break;
    case ModeSlideDown:
        dialog->setPosition(0, h);
        dialog->runAction(MoveTo::create(0.3f, {0, 0}));
        break;
    default:
        break;
    }
    dialog->updateDisplay();
}

void PopLayerFactory::removePopUp(Dialog* dialog) { removePopUp(dialog, ModeNone); }

void PopLayerFactory::removePopUp(Dialog* dialog, int) {
    auto it = std::find(_dialogs.begin(), _dialogs.end(), dialog);
    if (it == _dialogs.end()) return;
    dialog->onDestory();
    // onDestory may itself have opened or closed dialogs: look the entry up again.
    it = std::find(_dialogs.begin(), _dialogs.end(), dialog);
    if (it != _dialogs.end()) _dialogs.erase(it);
    if (Node* layer = dialog->parent()) {
        Director::instance().touchDispatcher().popModalRoot(layer);
        // Usually called from one of the dialog's own buttons, in the middle of a touch: the
        // host layer (with the dialog and its menus) stays alive until the end of the frame.
        layer->retain();
        layer->autorelease();
        layer->removeFromParent(true);
    }
}

void PopLayerFactory::removeAllPopUp() {
    while (!_dialogs.empty()) removePopUp(_dialogs.front());
}

bool PopLayerFactory::isPopUp(const Dialog* dialog) {
    return dialog && std::find(_dialogs.begin(), _dialogs.end(), dialog) != _dialogs.end();
}

bool PopLayerFactory::isPopUping() { return !_dialogs.empty(); }
