#pragma once
// A full-screen node that can take touches. With touches enabled it registers with the touch
// dispatcher while it is running (priority: lower is served first; swallowing keeps claimed
// touches from handlers served later).
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Node.h"

class Layer : public Node, public TouchHandler {
public:
    static Layer* create();
    bool init() override;
    ~Layer() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchPriority(int priority);
    int touchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool swallows);
    bool swallowsTouches() const { return swallows_; }

    void onEnter() override;
    void onExit() override;

    // Defaults: claim nothing.
    bool touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void touchCancelled(const Touch& touch) override;

private:
    void reregister();
    bool touchEnabled_ = false;
    bool registered_ = false;
    bool swallows_ = true;
    int touchPriority_ = 0;
};

// A layer filled with one colour (RGBA), of a given size (points).
class ColorLayer : public Layer {
public:
    static ColorLayer* create(Color4 color);                      // design size
    static ColorLayer* create(Color4 color, float width, float height);
    bool initWithColor(Color4 color, float width, float height);

    Color4 fillColor() const { return Color4(color_, opacity_); }
    void setFillColor(Color4 color);
    void draw(Renderer& renderer, const Transform& world, float opacity) override;
};
