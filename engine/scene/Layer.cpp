/*
 * Keeps a layer's entry in the touch dispatcher in step with its state, and builds filled layers
 * on top of that. reregister is the one place that adds a handler, and registered_ records whether
 * an entry exists, so that it is removed once and not added twice. ColorLayer keeps its fill in
 * the node's own colour and opacity and paints it over its content size.
 */
#include "engine/scene/Layer.h"

#include "engine/base/Director.h"
#include "engine/render/Renderer.h"

namespace {
TouchDispatcher& dispatcher() { return Director::instance().touchDispatcher(); }
}

Layer* Layer::create() { return initAndAutorelease(new Layer); }

bool Layer::init() {
    setPositionsByCorner(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::instance().designSize());
    return true;
}

Layer::~Layer() {
    // The dispatcher was given a bare pointer to this layer, so the entry must not outlive it.
    if (registered_) dispatcher().removeHandler(this);
}

void Layer::reregister() {
    bool want = touchEnabled_ && running_;
    // Priority and swallowing are handed over when the handler is added, so a change means
    // removing the entry and adding it anew.
    if (registered_) dispatcher().removeHandler(this);
    registered_ = false;
    if (want) {
        dispatcher().addHandler(this, touchPriority_, swallows_);
        registered_ = true;
    }
}

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    reregister();
}

void Layer::setTouchPriority(int priority) {
    if (touchPriority_ == priority) return;
    touchPriority_ = priority;
    // Without an entry there is nothing to update; the stored value is used at the next
    // registration.
    if (registered_) reregister();
}

void Layer::setSwallowsTouches(bool swallows) {
    if (swallows_ == swallows) return;
    swallows_ = swallows;
    if (registered_) reregister();
}

void Layer::onEnter() {
    Node::onEnter();
    // reregister reads running_, which belongs to Node, so the base class goes first.
    reregister();
}

void Layer::onExit() {
    // The entry is removed directly, since reregister would still go by running_ before
    // Node::onExit has run.
    if (registered_) {
        dispatcher().removeHandler(this);
        registered_ = false;
    }
    Node::onExit();
}

bool Layer::touchBegan(const Touch&) { return false; }
void Layer::touchMoved(const Touch&) {}
void Layer::touchEnded(const Touch&) {}
void Layer::touchCancelled(const Touch&) {}

ColorLayer* ColorLayer::create(Color4 color) {
    Size s = Director::instance().designSize();
    return create(color, s.width, s.height);
}

ColorLayer* ColorLayer::create(Color4 color, float width, float height) {
    auto* layer = new ColorLayer;
    if (layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool ColorLayer::initWithColor(Color4 color, float width, float height) {
    if (!Layer::init()) return false;
    // This replaces the design size set by Layer::init, so it has to come after it.
    setContentSize({width, height});
    setFillColor(color);
    return true;
}

void ColorLayer::setFillColor(Color4 color) {
    setColor(color.rgb());
    setOpacity(color.a);
}

void ColorLayer::draw(Renderer& renderer, const Transform& world, float opacity) {
    // The 0.5 rounds to the nearest step: an opacity of 0.5 gives 128, and 1 gives 255.
    Color4 c(color_, static_cast<unsigned char>(opacity * 255.0f + 0.5f));
    renderer.fillRect(world, Rect({0, 0}, contentSize_), c);
}
