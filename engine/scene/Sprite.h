#pragma once
// A picture on screen: a whole texture or one sprite frame, drawn as a textured quad with the
// node's full transform, colour and displayed opacity. Its content size is the frame's
// original (untrimmed) size; a trimmed frame sits at its offset inside it.
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

class Texture;

class Sprite : public Node, public FrameDisplay {
public:
    static Sprite* create();                                   // empty until given a frame
    static Sprite* createWithFile(const std::string& file);    // a picture by resource name
    static Sprite* createWithFrameName(const std::string& frameName);
    static Sprite* createWithFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture* texture);        // the whole texture
    ~Sprite() override;

    bool initWithFile(const std::string& file);
    bool initWithFrame(SpriteFrame* frame);

    // Shows another frame; the content size follows it.
    void setDisplayFrame(SpriteFrame* frame) override;
    SpriteFrame* displayFrame() const override { return frame_; }
    // Shows the frame of that name from the sprite-frame cache; false (frame unchanged, a log
    // line) when there is none.
    bool setFrameName(const std::string& frameName);
    // Shows a whole picture by resource name; false when it cannot be loaded.
    bool setFile(const std::string& file);

    Texture* texture() const;
    // The shown rectangle in texture pixels (origin top left).
    Rect textureRect() const;

    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }
    bool flipX() const { return flipX_; }
    bool flipY() const { return flipY_; }

    // Particles and glows: added to what is below instead of blended over it.
    void setAdditive(bool additive) { additive_ = additive; }
    bool additive() const { return additive_; }

    void draw(Renderer& renderer, const Transform& world, float opacity) override;

protected:
    Sprite() = default;
    // Where the frame's rectangle sits in node space.
    Rect frameQuad() const;

    SpriteFrame* frame_ = nullptr;  // retained
    bool flipX_ = false;
    bool flipY_ = false;
    bool additive_ = false;
};
