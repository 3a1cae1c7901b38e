#pragma once
// A rectangle of a texture that a sprite can show. The texture is owned by the texture cache;
// the frame only points at it.
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

class Texture;

class SpriteFrame : public Ref {
public:
    // rect: texture pixels (origin top left); offset: points from the centre of the original
    // image to the centre of the trimmed rect; originalSize: untrimmed size in points.
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated = false,
                               Vec2 offset = {}, Size originalSize = {});

    Texture* texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    bool rotated() const { return rotated_; }
    Vec2 offset() const { return offset_; }
    Size originalSize() const { return originalSize_; }
    const std::string& name() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

private:
    Texture* texture_ = nullptr;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    std::string name_;
};

// Something that shows one sprite frame at a time (sprites); frame animations drive it.
class FrameDisplay {
public:
    virtual ~FrameDisplay() = default;
    virtual void setDisplayFrame(SpriteFrame* frame) = 0;
    virtual SpriteFrame* displayFrame() const = 0;
};
