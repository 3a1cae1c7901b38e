/*
 * Takes the shared session at construction and again once init succeeds.
 */
#include "BaseLayer.h"

#include "Session.h"

BaseLayer::BaseLayer() : gameState_(Session::sharedSession()) {}

bool BaseLayer::init() {
    if (!Layer::init()) return false;
    gameState_ = Session::sharedSession();
    return true;
}
