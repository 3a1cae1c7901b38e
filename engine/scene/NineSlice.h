#pragma once
// A picture cut into a 3 x 3 grid that stretches to any size: the corners keep their size, the
// edges stretch along one axis and the centre along both. The cut is given as the centre
// rectangle in the picture's pixels (origin top left); an empty one cuts in thirds.
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

class NineSlice : public Node {
public:
    static NineSlice* create(const std::string& file, const Rect& centre = Rect());
    static NineSlice* createWithFrameName(const std::string& frameName, const Rect& centre = Rect());
    static NineSlice* createWithFrame(SpriteFrame* frame, const Rect& centre = Rect());
    ~NineSlice() override;

    // The size it is drawn at (points); the same as the content size.
    void setPreferredSize(Size size) { setContentSize(size); }
    Size preferredSize() const { return contentSize(); }
    // The centre rectangle, relative to the frame's rectangle.
    const Rect& centre() const { return centre_; }
    SpriteFrame* frame() const { return frame_; }

    void draw(Renderer& renderer, const Transform& world, float opacity) override;

protected:
    NineSlice() = default;
    bool initWithFrame(SpriteFrame* frame, const Rect& centre);
    SpriteFrame* frame_ = nullptr;  // retained
    Rect centre_;
};
