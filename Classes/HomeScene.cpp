#include "HomeScene.h"

#include "Session.h"
#include "engine/scene/Sprite.h"

HomeScene* HomeScene::create() { return initAndAutorelease(new HomeScene()); }

HomeScene::HomeScene() { Session::sharedSession()->enterHome(); }

HomeScene::~HomeScene() { Session::sharedSession()->exitHome(); }

bool HomeScene::init() {
    if (!BaseScene::init()) return false;
    initDisplayView();
    return true;
}

void HomeScene::initDisplayView() {
    if (Sprite* map = Sprite::createWithFile("res/bg/map_bg.jpg")) {
        map->setPosition({gameState_->getScreenWidth() / 2, gameState_->getScreenHeight() / 2});
        addChild(map, 0, 1);
    }
}
