/*
 * Builds the backdrop that claims the touches reaching it, and leaves the dispatcher's modal stack
 * on destruction.
 */
#include "DialogLayer.h"

#include "engine/base/Director.h"

DialogLayer* DialogLayer::create(Color4 color, float width, float height) {
    auto* layer = new DialogLayer;
    if (!layer->initWithColor(color, width, height)) {
        // Nothing else owns the layer before autorelease, so a failed one is deleted directly.
        delete layer;
        return nullptr;
    }
    // Registered for single touches, swallowing, whenever it is on a running scene.
    layer->setSwallowsTouches(true);
    layer->setTouchEnabled(true);
    layer->autorelease();
    return layer;
}

DialogLayer::~DialogLayer() { Director::instance().touchDispatcher().popModalRoot(this); }

bool DialogLayer::touchBegan(const Touch&) { return true; }
void DialogLayer::touchMoved(const Touch&) {}
void DialogLayer::touchEnded(const Touch&) {}
