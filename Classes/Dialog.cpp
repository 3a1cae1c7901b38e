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

void Dialog::onExit() {
    Layer::onExit();
    answered = false;
}


void Dialog::onDestory() {
    closeCallback = {};
    holds.clear();   // the screen beneath goes on, unless something else holds it
    unregisterEventListeners();
}

void Dialog::keepHold(Holds::Token hold) { holds.push_back(std::move(hold)); }

bool Dialog::takeAnswer() {
    if (answered) return false;
    answered = true;
    return true;
}

void Dialog::updateDisplay() {}
void Dialog::registerEventListeners() {}
void Dialog::unregisterEventListeners() {}

bool Dialog::clickAndCall(Callback<> callback) {
    if (!takeAnswer()) return false;
    GameAudioEngine::sharedEngine()->soundMenu1();
    callback();
    return true;
}

void Dialog::closeCallBackHandler(Ref*) {
    // The callback runs first, so it may open another dialog or change the screen.
    retain();   // the callback may replace the scene this dialog is on
    if (clickAndCall(closeCallback)) PopLayerFactory::removePopUp(this);
    release();
}
