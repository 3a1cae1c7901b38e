/*
 * Builds frames already autoreleased, so a caller that keeps one must retain it.
 */
#include "engine/scene/SpriteFrame.h"

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, Vec2 offset,
                                 Size originalSize) {
    auto* frame = new SpriteFrame;
    frame->texture_ = texture;
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    // One positive side keeps the given size: 0x10 stays, 0x0 becomes the rect's.
    frame->originalSize_ = (originalSize.width > 0 || originalSize.height > 0) ? originalSize : rect.size;
    frame->autorelease();
    return frame;
}
