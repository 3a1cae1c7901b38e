/*
 * Passes the start, moves and end of a touch to the GameScene that is this layer's parent, once
 * the scene has switched touches on.
 */
#include "GameTouchLayer.h"

#include "GameScene.h"

GameTouchLayer* GameTouchLayer::create() { return initAndAutorelease(new GameTouchLayer()); }

bool GameTouchLayer::init() {
    if (!BaseLayer::init()) return false;
    setTouchPriority(0);
    setSwallowsTouches(true);
    setTouchEnabled(false);
    return true;
}

namespace {
GameScene* sceneOf(Node* layer) { return dynamic_cast<GameScene*>(layer->parent()); }
}  // namespace

bool GameTouchLayer::touchBegan(const Touch& touch) {
    // Under another parent the touch is still claimed, but nothing acts on it.
    if (GameScene* scene = sceneOf(this)) scene->onTouchBegan(touch);
    return true;
}

void GameTouchLayer::touchMoved(const Touch& touch) {
    if (GameScene* scene = sceneOf(this)) scene->onTouchMoved(touch);
}

void GameTouchLayer::touchEnded(const Touch& touch) {
    if (GameScene* scene = sceneOf(this)) scene->onTouchEnded(touch);
}
