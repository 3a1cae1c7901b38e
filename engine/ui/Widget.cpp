/*
 * Turns the touches a layer receives into events on single widgets. WidgetGroup::touchBegan()
 * gathers the widgets in drawing order, takes the last one that is touchable and hit, and retains
 * it together with the nearest touchable scroll view around it. Later moves and the release go to
 * that target without a new search, unless vertical travel hands the touch to the scroll view. The
 * widget keeps its pressed state and touch positions up to date and reports to its listener;
 * dropTarget() ends the hold.
 */
#include "engine/ui/Widget.h"

#include "engine/ui/ButtonPresses.h"

#include <cmath>

#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"

Widget* Widget::create() { return initAndAutorelease(new Widget); }

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Ends the pressed look at once if a finger is down; touchBegan() checks isTouchable() just
    // when a touch starts.
    if (!enabled) setHighlighted(false);
}

void Widget::setBright(bool bright) {
    if (bright == bright_) return;
    bright_ = bright;
    onBrightChanged();
}

void Widget::setHighlighted(bool highlighted) {
    // Moves call this repeatedly, so the hook runs just when the finger crosses the widget's edge.
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    onHighlightChanged();
}

bool Widget::hitTest(Vec2 worldPoint) const {
    Vec2 local = convertToNodeSpace(worldPoint);
    Size size = contentSize();
    if (local.x < 0 || local.y < 0 || local.x > size.width || local.y > size.height) return false;
    // The point must lie inside each clipping layout above, so a row scrolled out of its list is
    // not hit.
    for (const Node* up = parent(); up; up = up->parent()) {
        const Layout* layout = dynamic_cast<const Layout*>(up);
        if (layout && layout->isClippingEnabled()) {
            Vec2 p = layout->convertToNodeSpace(worldPoint);
            Size s = layout->contentSize();
            if (p.x < 0 || p.y < 0 || p.x > s.width || p.y > s.height) return false;
        }
    }
    return true;
}

bool Widget::isTouchable() const {
    if (!enabled_ || !touchEnabled_) return false;
    for (const Node* n = this; n; n = n->parent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

void Widget::notify(WidgetTouch event) {
    if (listener_) listener_(this, event);
}

void Widget::handleTouchBegan(const Touch& touch) {
    began_ = moved_ = touch.location;
    setHighlighted(true);
    notify(WidgetTouch::Began);
}

void Widget::handleTouchMoved(const Touch& touch) {
    moved_ = touch.location;
    setHighlighted(hitTest(touch.location));
    notify(WidgetTouch::Moved);
}

void Widget::handleTouchEnded(const Touch& touch) {
    ended_ = touch.location;
    // Releasing off the widget counts as a cancel, which lets the user slide away to change their
    // mind.
    bool over = hitTest(touch.location);
    setHighlighted(false);
    if (over) {
        if (listener_) ButtonPresses::add();
        notify(WidgetTouch::Ended);
        onReleased();
    } else {
        notify(WidgetTouch::Cancelled);
    }
}

void Widget::handleTouchCancelled(const Touch& touch) {
    ended_ = touch.location;
    setHighlighted(false);
    notify(WidgetTouch::Cancelled);
}

WidgetGroup* WidgetGroup::create(int touchPriority) {
    WidgetGroup* group = new WidgetGroup;
    if (!group->init()) {
        delete group;
        return nullptr;
    }
    group->setTouchPriority(touchPriority);
    group->autorelease();
    return group;
}

bool WidgetGroup::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    setSwallowsTouches(true);
    return true;
}

void WidgetGroup::collect(Node* node, std::vector<Widget*>& out) const {
    // Drawing order: children below zero, the node, then the rest.
    const auto& children = node->children();
    size_t i = 0;
    // Relies on children being sorted by z: with children at -1, 0 and 2 the order is -1, the
    // node, 0, 2.
    for (; i < children.size() && children[i]->zOrder() < 0; ++i) collect(children[i], out);
    if (Widget* widget = dynamic_cast<Widget*>(node)) out.push_back(widget);
    for (; i < children.size(); ++i) collect(children[i], out);
}

Widget* WidgetGroup::widgetAt(Vec2 worldPoint) const {
    std::vector<Widget*> widgets;
    for (Node* child : children()) collect(child, widgets);
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        // A widget that is not touchable is passed over and does not block those beneath it.
        if ((*it)->isTouchable() && (*it)->hitTest(worldPoint)) return *it;
    }
    return nullptr;
}

void WidgetGroup::dropTarget() {
    if (target_) target_->release();
    if (scroller_) scroller_->release();
    target_ = nullptr;
    scroller_ = nullptr;
}

void WidgetGroup::onExit() {
    dropTarget();
    Layer::onExit();
}

bool WidgetGroup::touchBegan(const Touch& touch) {
    // One touch at a time: a second finger is refused while a target is held.
    if (!isVisible() || target_) return false;
    Widget* hit = widgetAt(touch.location);
    if (!hit) return false;
    target_ = hit;
    target_->retain();
    // Starting at the parent keeps a scroll view that was hit itself from becoming its own
    // scroller_.
    for (Node* up = hit->parent(); up && up != this; up = up->parent()) {
        ScrollView* scroll = dynamic_cast<ScrollView*>(up);
        if (scroll && scroll->isTouchable()) {
            scroller_ = scroll;
            scroller_->retain();
            break;
        }
    }
    target_->handleTouchBegan(touch);
    return true;
}

void WidgetGroup::touchMoved(const Touch& touch) {
    if (!target_) return;
    // Counts vertical travel from the start of the touch: begun at y 200, it stays with the widget
    // at 208 and changes hands at 209.
    if (scroller_ && std::fabs(touch.location.y - touch.startLocation.y) > kScrollThreshold) {
        // The finger means to scroll: the widget lets go, the scroll view drags from here.
        Widget* old = target_;
        // The retain held by scroller_ passes to target_, so none is added; the old widget is
        // released after it has heard of the cancel.
        target_ = scroller_;
        scroller_ = nullptr;
        old->handleTouchCancelled(touch);
        old->release();
        // Begins at the current point, so the container does not jump by the distance already
        // travelled.
        target_->handleTouchBegan(touch);
        return;
    }
    target_->handleTouchMoved(touch);
}

void WidgetGroup::touchEnded(const Touch& touch) {
    if (target_) target_->handleTouchEnded(touch);
    dropTarget();
}

void WidgetGroup::touchCancelled(const Touch& touch) {
    if (target_) target_->handleTouchCancelled(touch);
    dropTarget();
}
