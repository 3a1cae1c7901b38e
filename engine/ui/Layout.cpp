/*
 * Arranges children lazily: changes to size, type or children only set dirty_, and the next
 * visit() of a visible layout runs doLayout() before drawing. The background is a child too, but
 * it is placed by placeBackground() as soon as it or the size changes, and the vertical
 * arrangement skips it.
 */
#include "engine/ui/Layout.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"

Layout* Layout::create() { return initAndAutorelease(new Layout); }

Layout* Layout::create(Size size) {
    Layout* layout = create();
    if (layout) layout->setContentSize(size);
    return layout;
}

bool Layout::init() {
    if (!Widget::init()) return false;
    setAnchorPoint({0, 0});
    setTouchEnabled(false);
    return true;
}

bool Layout::setBackgroundImage(const std::string& name, TextureSource source, bool stretch) {
    Sprite* picture = makeWidgetPicture(name, source);
    if (!picture) return false;
    // The Node versions are called directly, so swapping the background does not mark the
    // arrangement dirty.
    if (background_) Node::removeChild(background_);
    background_ = picture;
    stretchBackground_ = stretch;
    Node::addChild(picture, -1000000, kNoTag);
    placeBackground();
    return true;
}

void Layout::placeBackground() {
    if (!background_) return;
    Size size = contentSize();
    background_->setPosition(size.width / 2, size.height / 2);
    Size own = background_->contentSize();
    // A picture without width or height keeps its scale, which avoids a division by zero. A 50x50
    // picture in a 200x100 layout gets scales 4 and 2.
    if (stretchBackground_ && own.width > 0 && own.height > 0) {
        background_->setScale(size.width / own.width, size.height / own.height);
    }
}

void Layout::setLayoutType(LayoutType type) {
    type_ = type;
    dirty_ = true;
}

void Layout::setContentSize(Size size) {
    Widget::setContentSize(size);
    placeBackground();
    dirty_ = true;
}

void Layout::addChild(Node* child, int z, int tag) {
    Widget::addChild(child, z, tag);
    dirty_ = true;
}

void Layout::removeChild(Node* child, bool cleanup) {
    // The pointer is cleared before the child goes, or placeBackground() would later use a removed
    // node.
    if (child == background_) background_ = nullptr;
    Widget::removeChild(child, cleanup);
    dirty_ = true;
}

void Layout::doLayout() {
    dirty_ = false;
    if (type_ != LayoutType::Vertical) return;
    Size box = contentSize();
    float top = box.height;  // where the next child's top margin starts
    for (Node* child : children()) {
        if (child == background_) continue;
        Widget* widget = dynamic_cast<Widget*>(child);
        Margin margin = widget ? widget->layoutMargin() : Margin();
        LayoutGravity gravity = widget ? widget->layoutGravity() : LayoutGravity::Left;
        float w = child->contentSize().width * child->scaleX();
        float h = child->contentSize().height * child->scaleY();
        // Positions refer to the anchor, so the lower left corner found below is shifted by anchor
        // times the scaled size.
        Vec2 anchor = child->positionsByCorner() ? Vec2(0, 0) : child->anchorPoint();
        float left = margin.left;
        if (gravity == LayoutGravity::CenterHorizontal) left = (box.width - w) / 2 + margin.left - margin.right;
        if (gravity == LayoutGravity::Right) left = box.width - w - margin.right;
        // With a box 100 high, a child 20 high and margins of 5 above and 3 below, bottom is 75
        // and the next child starts from 72.
        float bottom = top - margin.top - h;
        child->setPosition(left + anchor.x * w, bottom + anchor.y * h);
        top = bottom - margin.bottom;
    }
}

void Layout::visit(Renderer& renderer, const Transform& parentWorld) {
    if (!isVisible()) return;
    if (dirty_) doLayout();
    if (!clipping_) {
        Widget::visit(renderer, parentWorld);
        return;
    }
    // The clip needs this node's own transform included, while Widget::visit() still gets the
    // parent's.
    Transform world = parentWorld * localTransform();
    renderer.pushClip(world.applyRect(Rect(Vec2(0, 0), contentSize())));
    Widget::visit(renderer, parentWorld);
    renderer.popClip();
}
