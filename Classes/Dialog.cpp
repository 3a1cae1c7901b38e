#include "Dialog.h"

#include "GameAudioEngine.h"
#include "PopLayerFactory.h"
#include "Session.h"

Dialog* Dialog::create() { return initAndAutorelease(new Dialog); }

bool Dialog::init() {
    if (!Layer::init()) return false;
    session = Session::sharedSession();
    closeCallback = {};
    onCreate();   // its answer does not decide whether the dialog exists
    return true;
}

Dialog::~Dialog() { PopLayerFactory::removePopUp(this); }

bool Dialog::onCreate() { return true; }

void Dialog::onDestory() {
    closeCallback = {};
    unregisterEventListeners();
}

void Dialog::updateDisplay() {}
void Dialog::registerEventListeners() {}
void Dialog::unregisterEventListeners() {}

void Dialog::clickAndCall(Callback<> callback) {
    GameAudioEngine::sharedEngine()->soundMenu1();
    callback();
}

void Dialog::closeCallBackHandler(Ref*) {
    // The callback runs first, so it may open another dialog or change the screen.
    clickAndCall(closeCallback);
    PopLayerFactory::removePopUp(this);
}
