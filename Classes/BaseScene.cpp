/*
 * Stores the shared session when constructed; init just runs Scene's.
 */
#include "BaseScene.h"

#include "Session.h"

BaseScene::BaseScene() : gameState_(Session::sharedSession()) {}

bool BaseScene::init() { return Scene::init(); }
