/*
 * Stacks the lottery screen's layers; one that cannot be created is skipped and the scene still
 * opens, so getMainLayer() may return null after a successful init.
 */
#include "LotteryScene.h"

#include "LotteryBackgroundLayer.h"
#include "LotteryMainLayer.h"
#include "TopLayer.h"
#include "TweenUtil.h"

LotteryScene* LotteryScene::create() { return initAndAutorelease(new LotteryScene()); }

bool LotteryScene::init() {
    if (!BaseScene::init()) return false;
    if (LotteryBackgroundLayer* background = LotteryBackgroundLayer::create()) addChild(background);
    mainLayer = LotteryMainLayer::create();
    if (mainLayer) addChild(mainLayer);
    if (TopLayer* top = TopLayer::create()) addChild(top);
    TweenUtil::snowy(this);
    return true;
}
