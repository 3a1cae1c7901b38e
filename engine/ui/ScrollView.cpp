/*
 * Scrolls a taller inner container by changing its y alone, from minY() (view height minus
 * container height, top showing) up to 0 (bottom showing). A finger drag moves it directly;
 * releasing it turns into a glide, or into a timed spring back when it was left past an end.
 * update() carries the glide and the timed scroll forward and holds both while a finger drags.
 * Views add themselves to a shared list in onEnter() and leave it in onExit(), which is how the
 * static wheelAt() finds them.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Scroll views on stage, in the order they came on (the wheel asks the last one first).
std::vector<ScrollView*>& onStage() {
    static std::vector<ScrollView*> views;
    return views;
}

bool shownUpTheTree(const Node* node) {
    for (; node; node = node->parent())
        if (!node->isVisible()) return false;
    return true;
}
}  // namespace

ScrollView* ScrollView::create(Size viewSize) {
    ScrollView* view = new ScrollView;
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    // Set after init(), so that the container exists and is sized along with the view.
    view->setContentSize(viewSize);
    view->autorelease();
    return view;
}

bool ScrollView::init() {
    if (!Layout::init()) return false;
    inner_ = Layout::create();
    if (!inner_) return false;
    Layout::addChild(inner_, 0, kNoTag);
    // Clipping also makes Widget::hitTest() refuse touches on children scrolled out of the view.
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void ScrollView::addChild(Node* child, int z, int tag) {
    // The container itself goes on the view; later children go inside the container so that they
    // scroll with it.
    if (!inner_ || child == inner_) {
        Layout::addChild(child, z, tag);
        return;
    }
    inner_->addChild(child, z, tag);
}

void ScrollView::setContentSize(Size size) {
    Layout::setContentSize(size);
    if (!inner_) return;
    // Passing the current size applies the minimum again: a 400 high container in a view grown to
    // 500 becomes 500.
    setInnerContainerSize(inner_->contentSize());
}

void ScrollView::setInnerContainerSize(Size size) {
    Size view = contentSize();
    size.width = std::max(size.width, view.width);
    size.height = std::max(size.height, view.height);
    // Keep what is at the top of the view in place.
    float fromTop = inner_->contentSize().height + inner_->position().y;
    inner_->setContentSize(size);
    inner_->setPosition(0, fromTop - size.height);
    // Shrinking can leave y out of range: in a 300 high view, a container cut from 600 to 400 at y
    // 0 lands at 200 and is clamped to 0.
    setInnerContainerPosition(inner_->position());
}

Size ScrollView::innerContainerSize() const { return inner_->contentSize(); }

Vec2 ScrollView::innerContainerPosition() const { return inner_->position(); }

float ScrollView::minY() const { return contentSize().height - inner_->contentSize().height; }

void ScrollView::setInnerContainerPosition(Vec2 position) {
    // std::clamp needs minY() <= maxY(), so the container must not be shorter than the view.
    inner_->setPosition(0, std::clamp(position.y, minY(), maxY()));
}

float ScrollView::yForPercent(float percent) const {
    float p = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    // With a 300 high view and a 700 high container minY() is -400, so 25 percent gives -300.
    return minY() + (maxY() - minY()) * p;
}

float ScrollView::percentVertical() const {
    float range = maxY() - minY();
    if (range <= 0) return 0;
    return std::clamp((inner_->position().y - minY()) / range * 100.0f, 0.0f, 100.0f);
}

void ScrollView::jumpToPercentVertical(float percent) {
    autoScroll_ = false;
    glideSpeed_ = 0;
    inner_->setPosition(0, yForPercent(percent));
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    startAutoScroll(yForPercent(percent), seconds, attenuated);
}

void ScrollView::startAutoScroll(float targetY, float seconds, bool attenuated) {
    glideSpeed_ = 0;
    // update() divides by scrollTime_, so a time of zero or less lands at once instead.
    if (seconds <= 0) {
        autoScroll_ = false;
        inner_->setPosition(0, targetY);
        return;
    }
    autoScroll_ = true;
    fromY_ = inner_->position().y;
    toY_ = targetY;
    scrollTime_ = seconds;
    scrollElapsed_ = 0;
    attenuated_ = attenuated;
}

void ScrollView::onEnter() {
    Layout::onEnter();
    scheduleUpdate();
    onStage().push_back(this);
}

void ScrollView::onExit() {
    auto& views = onStage();
    // The list holds plain pointers, so a view must be off it before it can be deleted; the others
    // keep their order.
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
    unscheduleUpdate();
    Layout::onExit();
}

bool ScrollView::wheelAt(Vec2 at, float notches) {
    const auto& views = onStage();
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        ScrollView* view = *it;
        const Vec2 p = view->convertToNodeSpace(at);
        const Size size = view->contentSize();
        if (p.x < 0 || p.y < 0 || p.x > size.width || p.y > size.height || !shownUpTheTree(view)) continue;
        view->scrollByWheel(notches);
        return true;
    }
    return false;
}

void ScrollView::scrollByWheel(float notches) {
    if (dragging_) return;
    autoScroll_ = false;
    glideSpeed_ = 0;
    // Showing what is above means a lower y: two notches take -100 to -220.
    setInnerContainerPosition(Vec2(0, inner_->position().y - notches * kWheelStep));
}

void ScrollView::update(float dt) {
    // Counts during a drag too, because handleTouchMoved() and endDrag() time the finger by it.
    clock_ += dt;
    if (dragging_) return;
    if (glideSpeed_ != 0) {
        float y = inner_->position().y + glideSpeed_ * dt;
        // The power makes the slowdown independent of frame rate: half a second keeps about 22
        // percent, in one step or many.
        glideSpeed_ *= std::pow(kGlideKeptPerSecond, dt);
        if (std::fabs(glideSpeed_) < 10) glideSpeed_ = 0;
        if (y < minY() || y > maxY()) {
            glideSpeed_ = 0;
            if (bounce_) {
                // Placed past the end first, since startAutoScroll() takes its starting point from
                // the container's position.
                inner_->setPosition(0, y);
                startAutoScroll(std::clamp(y, minY(), maxY()), kBounceBackTime, true);
                return;
            }
            y = std::clamp(y, minY(), maxY());
        }
        inner_->setPosition(0, y);
        return;
    }
    if (!autoScroll_) return;
    scrollElapsed_ += dt;
    float t = std::min(1.0f, scrollElapsed_ / scrollTime_);
    // The cubic curve covers 87.5 percent of the way in half the time.
    float eased = attenuated_ ? 1 - (1 - t) * (1 - t) * (1 - t) : t;
    inner_->setPosition(0, fromY_ + (toY_ - fromY_) * eased);
    if (t >= 1) autoScroll_ = false;
}

void ScrollView::handleTouchBegan(const Touch& touch) {
    Layout::handleTouchBegan(touch);
    dragging_ = true;
    autoScroll_ = false;
    glideSpeed_ = 0;
    dragSpeed_ = 0;
    lastMoveTime_ = clock_;
    lastTouchY_ = touch.location.y;
}

void ScrollView::handleTouchMoved(const Touch& touch) {
    Layout::handleTouchMoved(touch);
    if (!dragging_) return;
    // Finger travel in the view's own units.
    float dy = convertToNodeSpace(Vec2(touch.location.x, touch.location.y)).y -
               convertToNodeSpace(Vec2(touch.location.x, lastTouchY_)).y;
    lastTouchY_ = touch.location.y;
    float y = inner_->position().y + dy;
    if (y < minY() || y > maxY()) {
        if (!bounce_) y = std::clamp(y, minY(), maxY());
        else y = inner_->position().y + dy / 2;  // gives way at half speed past the ends
    }
    // Measured after clamping or halving, so the fling follows the container's speed, not the
    // finger's.
    float moved = y - inner_->position().y;
    inner_->setPosition(0, y);
    float since = clock_ - lastMoveTime_;
    // Moves between two updates see the same clock_; skipping the later ones avoids dividing by
    // zero.
    if (since > 0) {
        dragSpeed_ = 0.5f * dragSpeed_ + 0.5f * moved / since;
        lastMoveTime_ = clock_;
    }
}

void ScrollView::endDrag() {
    dragging_ = false;
    // A finger that stopped before lifting does not fling.
    glideSpeed_ = clock_ - lastMoveTime_ < 0.1f ? dragSpeed_ : 0;
    dragSpeed_ = 0;
    float y = inner_->position().y;
    float clamped = std::clamp(y, minY(), maxY());
    // Past an end, springing back takes the place of any fling.
    if (clamped != y) {
        glideSpeed_ = 0;
        startAutoScroll(clamped, kBounceBackTime, true);
    }
}

void ScrollView::handleTouchEnded(const Touch& touch) {
    Layout::handleTouchEnded(touch);
    endDrag();
}

void ScrollView::handleTouchCancelled(const Touch& touch) {
    Layout::handleTouchCancelled(touch);
    endDrag();
}
