/*
 * Assembles the home screen from the map, settings button, side bar and top bar, then hands the
 * filled scene to TweenUtil::snowy. The constructor and destructor report to Session, so the home
 * state spans the object's whole life and does not follow onEnter and onExit. The settings button
 * opens its dialog as a pop-up over this scene.
 */
#include "HomeScene.h"

#include "HomeBackgroundLayer.h"
#include "LeftHandBar.h"
#include "PopLayerFactory.h"
#include "ResouceManager.h"
#include "Session.h"
#include "SettingDialog.h"
#include "SplashScene.h"
#include "TopLayer.h"
#include "TweenUtil.h"
#include "Util.h"
#include "engine/ui/Menu.h"

HomeScene* HomeScene::create() { return initAndAutorelease(new HomeScene()); }

HomeScene::HomeScene() { Session::sharedSession()->enterHome(); }

HomeScene::~HomeScene() { Session::sharedSession()->exitHome(); }

bool HomeScene::init() {
    if (!BaseScene::init()) return false;
    ResouceManager::sharedResouceManager()->preloadPlistTX();
    initDisplayView();
    TweenUtil::snowy(this);
    return true;
}

// A part whose create returns null is left out and the others are still added; mapLayer can
// therefore stay null after a successful init.
void HomeScene::initDisplayView() {
    mapLayer = HomeBackgroundLayer::create();
    if (mapLayer) addChild(mapLayer, 0, kMapTag);
    if (Menu* settings = Util::createMenuByFrameName("setBtn.png", "setBtn.png",
                                                     makeCallback(this, &HomeScene::setttingCallBack), kMenuPriority)) {
        settings->setPosition({430, 40});
        addChild(settings);
    }
    if (LeftHandBar* bar = LeftHandBar::create()) addChild(bar);
    if (TopLayer* top = TopLayer::create()) addChild(top);
}

void HomeScene::setttingCallBack(Ref*) {
    if (SettingDialog* dialog = SettingDialog::create())
        PopLayerFactory::addPopUp(this, dialog, PopLayerFactory::ModeScaleIn, true, 0.5f, -1000);
}

std::string HomeScene::getTargetPlatform() { return SplashScene::getTargetPlatform(); }
