#pragma once
// Widgets: nodes that take touches through a widget group. The group is a layer with its own
// touch priority; it hands each touch to the top-most touchable widget under the finger
// (visible, enabled, touch-enabled, not clipped away by a layout). That widget gets began,
// moved and ended (released over it) or cancelled (released elsewhere, or taken over by a
// scroll view it sits in once the finger has moved far enough to mean a scroll).
#include <vector>

#include "engine/base/Callback.h"
#include "engine/scene/Layer.h"

enum class WidgetTouch { Began, Moved, Ended, Cancelled };

enum class LayoutGravity { Left, CenterHorizontal, Right };

// Space kept around a widget in a linear layout (points).
struct Margin {
    float left = 0, top = 0, right = 0, bottom = 0;
};

class Widget : public Node {
public:
    static Widget* create();
    bool init() override;

    // Disabled widgets take no touches (their look is left alone; see setBright).
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Not bright: shown in the disabled look.
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }
    // Pressed right now (a finger went down on it and is still over it).
    bool isHighlighted() const { return highlighted_; }

    // Called with every touch event the widget gets.
    void setTouchListener(Callback<Widget*, WidgetTouch> listener) { listener_ = listener; }

    // True when the world point lies on the widget and no clipping layout above hides it there.
    virtual bool hitTest(Vec2 worldPoint) const;
    // Visible up to the root, enabled and touch-enabled.
    bool isTouchable() const;

    Vec2 touchBeganPosition() const { return began_; }   // world points
    Vec2 touchMovedPosition() const { return moved_; }
    Vec2 touchEndedPosition() const { return ended_; }

    // Linear layouts read these.
    void setLayoutMargin(Margin margin) { margin_ = margin; }
    Margin layoutMargin() const { return margin_; }
    void setLayoutGravity(LayoutGravity gravity) { gravity_ = gravity; }
    LayoutGravity layoutGravity() const { return gravity_; }

    // The group's entry points.
    virtual void handleTouchBegan(const Touch& touch);
    virtual void handleTouchMoved(const Touch& touch);
    virtual void handleTouchEnded(const Touch& touch);
    virtual void handleTouchCancelled(const Touch& touch);

protected:
    Widget() = default;
    void setHighlighted(bool highlighted);
    void notify(WidgetTouch event);
    virtual void onHighlightChanged() {}
    virtual void onBrightChanged() {}
    // Released over the widget (after Ended was sent).
    virtual void onReleased() {}

    bool enabled_ = true;
    bool bright_ = true;
    bool touchEnabled_ = false;
    bool highlighted_ = false;
    Vec2 began_, moved_, ended_;
    Margin margin_;
    LayoutGravity gravity_ = LayoutGravity::Left;
    Callback<Widget*, WidgetTouch> listener_;
};

class ScrollView;

// The layer that carries widgets and their touches. Everything under it that is a widget takes
// part; its touch priority orders it among the other touch handlers (lower first).
class WidgetGroup : public Layer {
public:
    static WidgetGroup* create(int touchPriority = 0);
    bool init() override;

    // The top-most touchable widget at a world point, or null.
    Widget* widgetAt(Vec2 worldPoint) const;

    void onExit() override;
    bool touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void touchCancelled(const Touch& touch) override;

    // Finger travel (points) after which a scroll view takes a touch from a widget inside it.
    static constexpr float kScrollThreshold = 8;

private:
    void collect(Node* node, std::vector<Widget*>& out) const;
    void dropTarget();
    Widget* target_ = nullptr;      // retained while it holds the touch
    ScrollView* scroller_ = nullptr;  // the scroll view around the target that may take over
};
