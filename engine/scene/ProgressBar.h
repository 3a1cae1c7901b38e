#pragma once
// Shows part of a sprite as a bar. The shown part is `percentage` (0..100) of the picture along
// the axes whose change rate is 1 (x for a horizontal bar), growing from the mid-point: a
// mid-point of (0, y) fills from the left, (1, y) from the right, (0.5, y) from the middle out.
#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

class Sprite;

class ProgressBar : public Node {
public:
    // A horizontal bar filling from the left, starting at 0 %.
    static ProgressBar* create(Sprite* sprite);
    ~ProgressBar() override;

    void setPercentage(float percentage);            // clamped to 0..100
    float percentage() const { return percentage_; }
    void setMidpoint(Vec2 midpoint) { midpoint_ = midpoint; }  // 0..1 of the picture
    Vec2 midpoint() const { return midpoint_; }
    void setChangeRate(Vec2 rate) { changeRate_ = rate; }      // per axis: 1 = follows, 0 = full
    Vec2 changeRate() const { return changeRate_; }
    Sprite* sprite() const { return sprite_; }

    // The shown part, in node space.
    Rect shownRect() const;

    void draw(Renderer& renderer, const Transform& world, float opacity) override;

protected:
    ProgressBar() = default;
    bool initWithSprite(Sprite* sprite);
    Sprite* sprite_ = nullptr;  // retained, not a child
    float percentage_ = 0;
    Vec2 midpoint_{0, 0.5f};
    Vec2 changeRate_{1, 0};
};

// Moves a progress bar's percentage from one value to another over `duration` seconds.
class ProgressFromTo : public IntervalAction {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

protected:
    using IntervalAction::IntervalAction;
    float from_ = 0, to_ = 0;
    ProgressBar* bar_ = nullptr;
};
