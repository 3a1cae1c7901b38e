/*
 * Shows one texture frame as a quad. Whatever gives a sprite its picture ends in setDisplayFrame,
 * which retains the frame and takes the content size from it; whole pictures are first wrapped in
 * a frame, so drawing has one path. frameQuad places the possibly trimmed frame inside the content
 * box, and draw mirrors that quad if asked and hands it to the renderer.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/DrawHelpers.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

namespace {
SpriteFrame* wholeTextureFrame(Texture* texture) {
    // Null passes through, because createWithFrame and initWithFrame both refuse a null frame.
    if (!texture) return nullptr;
    return SpriteFrame::create(texture, Rect(0, 0, float(texture->width()), float(texture->height())));
}
}  // namespace

Sprite* Sprite::create() { return initAndAutorelease(new Sprite); }

Sprite* Sprite::createWithFile(const std::string& file) {
    Sprite* sprite = new Sprite;
    if (sprite->init() && sprite->initWithFile(file)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

Sprite* Sprite::createWithFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::instance().frame(frameName);
    if (!frame) {
        logLine("no sprite frame %s", frameName.c_str());
        return nullptr;
    }
    return createWithFrame(frame);
}

Sprite* Sprite::createWithFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    Sprite* sprite = new Sprite;
    if (sprite->init() && sprite->initWithFrame(frame)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

Sprite* Sprite::createWithTexture(Texture* texture) { return createWithFrame(wholeTextureFrame(texture)); }

Sprite::~Sprite() {
    if (frame_) frame_->release();
}

bool Sprite::initWithFile(const std::string& file) {
    Texture* texture = TextureCache::instance().get(file);
    if (!texture) return false;
    return initWithFrame(wholeTextureFrame(texture));
}

bool Sprite::initWithFrame(SpriteFrame* frame) {
    if (!frame) return false;
    // Set here rather than in setDisplayFrame, so that changing the frame later keeps an anchor
    // chosen by the caller.
    setAnchorPoint({0.5f, 0.5f});
    setDisplayFrame(frame);
    return true;
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    assignRetained(frame_, frame);
    // A null frame empties the sprite but leaves its last content size.
    if (frame_) setContentSize(frame_->originalSize());
}

bool Sprite::setFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::instance().frame(frameName);
    if (!frame) {
        logLine("no sprite frame %s", frameName.c_str());
        return false;
    }
    setDisplayFrame(frame);
    return true;
}

bool Sprite::setFile(const std::string& file) {
    Texture* texture = TextureCache::instance().get(file);
    if (!texture) return false;
    setDisplayFrame(wholeTextureFrame(texture));
    return true;
}

Texture* Sprite::texture() const { return frame_ ? frame_->texture() : nullptr; }

Rect Sprite::textureRect() const { return frame_ ? frame_->rect() : Rect(); }

// For an original of 100 x 100, a trimmed rectangle of 60 x 40 and an offset of (5, 0), the quad
// starts at (25, 30). Stretching the content width to 200 doubles the horizontal values: start 50,
// width 120.
Rect Sprite::frameQuad() const {
    if (!frame_) return {};
    const Rect& rect = frame_->rect();
    Size original = contentSize();
    Size source = frame_->originalSize();
    // The frame is drawn at its own pixel size, centred in the original plus the trim offset;
    // a content size other than the original stretches the whole.
    float sx = source.width > 0 ? original.width / source.width : 1;
    float sy = source.height > 0 ? original.height / source.height : 1;
    float x = (source.width - rect.size.width) / 2 + frame_->offset().x;
    float y = (source.height - rect.size.height) / 2 + frame_->offset().y;
    return Rect(x * sx, y * sy, rect.size.width * sx, rect.size.height * sy);
}

void Sprite::draw(Renderer& renderer, const Transform& world, float opacity) {
    if (!frame_ || !frame_->texture()) return;
    Rect quad = frameQuad();
    // Flipping mirrors the quad inside the content box; a negative extent tells the renderer
    // to run the texture the other way.
    Size box = contentSize();
    // In a box 100 wide, a quad from 25 to 85 becomes start 75 with width -60, covering 15 to 75,
    // so the trimmed margins swap sides too.
    if (flipX_) quad = Rect(box.width - quad.minX(), quad.minY(), -quad.size.width, quad.size.height);
    if (flipY_) quad = Rect(quad.minX(), box.height - quad.minY(), quad.size.width, -quad.size.height);
    BlendScope blend(renderer, additive_);
    renderer.drawTexture(*frame_->texture(), frame_->rect(), frame_->rotated(), world, quad, tintOf(color_, opacity));
}
