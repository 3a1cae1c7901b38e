#pragma once
// A vertical scroll view: a clipping layout over a taller inner container that the finger drags
// up and down; a flick keeps it gliding, slowing down, after the finger has left. With bounce on, dragging past an end gives way at half speed and springs back
// when released; off, the container stops at the ends. Percentages run from 0 (the top of the
// inner container showing) to 100 (its bottom showing). Children added to the scroll view go
// into the inner container, and its layout type is the inner container's (a vertical list).
#include "engine/ui/Layout.h"

class ScrollView : public Layout {
public:
    static ScrollView* create(Size viewSize);
    bool init() override;

    Layout* innerContainer() const { return inner_; }
    // At least the view's size.
    void setInnerContainerSize(Size size);
    Size innerContainerSize() const;
    Vec2 innerContainerPosition() const;
    // Clamped to the scroll range.
    void setInnerContainerPosition(Vec2 position);

    void setBounceEnabled(bool bounce) { bounce_ = bounce; }
    bool isBounceEnabled() const { return bounce_; }

    void jumpToTop() { jumpToPercentVertical(0); }
    void jumpToBottom() { jumpToPercentVertical(100); }
    void jumpToPercentVertical(float percent);
    // Scrolls there over `seconds`; `attenuated` slows down towards the end.
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    void scrollToTop(float seconds, bool attenuated) { scrollToPercentVertical(0, seconds, attenuated); }
    void scrollToBottom(float seconds, bool attenuated) { scrollToPercentVertical(100, seconds, attenuated); }
    bool isScrolling() const { return autoScroll_; }
    float percentVertical() const;

    // Seconds a released over-drag takes to spring back.
    static constexpr float kBounceBackTime = 0.3f;
    // A glide keeps this share of its speed after each second.
    static constexpr float kGlideKeptPerSecond = 0.05f;
    bool isGliding() const { return glideSpeed_ != 0; }

    // A mouse wheel turned `notches` (positive: away from the user, showing what is above) over
    // the world point `at`: the scroll view entered last that is shown there moves by
    // kWheelStep points a notch, within its ends. False when no scroll view is there.
    static bool wheelAt(Vec2 at, float notches);
    static constexpr float kWheelStep = 60;
    // Moves the list as the wheel does (`notches` as above), within the ends.
    void scrollByWheel(float notches);

    void setContentSize(Size size) override;
    // Arranges the inner container's children.
    void setLayoutType(LayoutType type) override { inner_->setLayoutType(type); }
    LayoutType layoutType() const override { return inner_->layoutType(); }
    void addChild(Node* child, int z, int tag) override;
    using Node::addChild;

    void handleTouchBegan(const Touch& touch) override;
    void handleTouchMoved(const Touch& touch) override;
    void handleTouchEnded(const Touch& touch) override;
    void handleTouchCancelled(const Touch& touch) override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

protected:
    ScrollView() = default;
    float minY() const;  // container y with its top showing
    float maxY() const { return 0; }  // container y with its bottom showing
    float yForPercent(float percent) const;
    void startAutoScroll(float targetY, float seconds, bool attenuated);
    void endDrag();

    Layout* inner_ = nullptr;
    bool bounce_ = false;
    bool dragging_ = false;
    float lastTouchY_ = 0;
    bool autoScroll_ = false;
    float fromY_ = 0, toY_ = 0, scrollTime_ = 0, scrollElapsed_ = 0;
    bool attenuated_ = false;
    float clock_ = 0;          // seconds of updates, to time the finger's moves
    float lastMoveTime_ = 0;
    float dragSpeed_ = 0;      // units per second, smoothed over the last moves
    float glideSpeed_ = 0;     // units per second after a flick
};
