/*
 * Makes a design-sized node that is placed by corner yet anchored at centre.
 */
#include "engine/scene/Scene.h"

#include "engine/base/Director.h"

Scene* Scene::create() { return initAndAutorelease(new Scene); }

bool Scene::init() {
    setPositionsByCorner(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::instance().designSize());
    return true;
}
