/*
 * Centres one picture on the screen and passes it to Util::coverScreen; when the picture cannot be
 * loaded the layer stays empty and init still succeeds.
 */
#include "LotteryBackgroundLayer.h"

#include "Session.h"
#include "Util.h"
#include "engine/scene/Sprite.h"

LotteryBackgroundLayer* LotteryBackgroundLayer::create() { return initAndAutorelease(new LotteryBackgroundLayer()); }

bool LotteryBackgroundLayer::init() {
    if (!BaseLayer::init()) return false;
    if (Sprite* picture = Sprite::createWithFile("res/bg/main_bg.jpg")) {
        picture->setPosition({gameState_->getScreenWidth() / 2, gameState_->getScreenHeight() / 2});
        Util::coverScreen(picture);
        addChild(picture);
    }
    return true;
}
