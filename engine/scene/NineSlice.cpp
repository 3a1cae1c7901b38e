#include "engine/scene/NineSlice.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/DrawHelpers.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

NineSlice* NineSlice::create(const std::string& file, const Rect& centre) {
    Texture* texture = TextureCache::instance().get(file);
    if (!texture) return nullptr;
    return createWithFrame(SpriteFrame::create(texture, Rect(0, 0, float(texture->width()), float(texture->height()))),
                           centre);
}

NineSlice* NineSlice::createWithFrameName(const std::string& frameName, const Rect& centre) {
    SpriteFrame* frame = SpriteFrameCache::instance().frame(frameName);
    if (!frame) {
        logLine("no sprite frame %s", frameName.c_str());
        return nullptr;
    }
    return createWithFrame(frame, centre);
}

NineSlice* NineSlice::createWithFrame(SpriteFrame* frame, const Rect& centre) {
    NineSlice* slice = new NineSlice;
    if (slice->init() && slice->initWithFrame(frame, centre)) {
        slice->autorelease();
        return slice;
    }
    delete slice;
    return nullptr;
}

NineSlice::~NineSlice() {
    if (frame_) frame_->release();
}

bool NineSlice::initWithFrame(SpriteFrame* frame, const Rect& centre) {
    if (!frame || !frame->texture()) return false;
    assignRetained(frame_, frame);
    Size size = frame->rect().size;
    centre_ = centre;
    if (centre_.size.width <= 0 || centre_.size.height <= 0) {
        centre_ = Rect(size.width / 3, size.height / 3, size.width / 3, size.height / 3);
    }
    // Keep the centre inside the picture.
    centre_.origin.x = std::clamp(centre_.origin.x, 0.0f, size.width);
    centre_.origin.y = std::clamp(centre_.origin.y, 0.0f, size.height);
    centre_.size.width = std::min(centre_.size.width, size.width - centre_.origin.x);
    centre_.size.height = std::min(centre_.size.height, size.height - centre_.origin.y);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(size);
    return true;
}

namespace {
// Lines the pieces' edges up on whole output pixels so neighbouring pieces meet exactly, with
// neither a gap nor a doubly blended line between them, at any scale. Each edge is rounded to
// its nearest pixel boundary; a piece then spans from just past its first boundary to a little
// past its last one, which a renderer that truncates the position and the width apart (SDL's
// software copy) and one that samples pixel centres both fill as exactly the pixels between.
struct PixelEdges {
    float origin, scale;   // pixel = origin + sign * design * scale
    float sign;            // +1 for x, -1 for y (pixels run down)
    float a, t;            // design = a * local + t

    float pixelOf(float local) const { return origin + sign * (a * local + t) * scale; }
    float localOf(float pixel) const { return ((pixel - origin) / (sign * scale) - t) / a; }
    // The local span drawn for the piece between local edges `from` and `to`; false when it
    // covers no pixel.
    bool span(float from, float to, float& low, float& high) const {
        float p0 = std::round(pixelOf(from)), p1 = std::round(pixelOf(to));
        float first = std::min(p0, p1), last = std::max(p0, p1);
        if (first == last) return false;
        float start = first >= 0 ? first + 0.125f : first - 0.125f;   // truncation goes towards zero
        float end = last + 0.25f;
        float l0 = localOf(start), l1 = localOf(end);
        low = std::min(l0, l1);
        high = std::max(l0, l1);
        return true;
    }
};
}  // namespace

void NineSlice::draw(Renderer& renderer, const Transform& world, float opacity) {
    if (!frame_) return;
    const Rect& rect = frame_->rect();
    Size box = contentSize();
    // Source columns and rows in texture pixels (rows from the top).
    float sx[4] = {rect.minX(), rect.minX() + centre_.minX(), rect.minX() + centre_.maxX(), rect.maxX()};
    float sy[4] = {rect.minY(), rect.minY() + centre_.minY(), rect.minY() + centre_.maxY(), rect.maxY()};
    float left = centre_.minX(), right = rect.size.width - centre_.maxX();
    float top = centre_.minY(), bottom = rect.size.height - centre_.maxY();
    // When the box is smaller than the fixed borders, the borders shrink in proportion.
    float kx = left + right > box.width && left + right > 0 ? box.width / (left + right) : 1;
    float ky = top + bottom > box.height && top + bottom > 0 ? box.height / (top + bottom) : 1;
    // Destination columns left to right and rows bottom to top (node space, y up).
    float dx[4] = {0, left * kx, box.width - right * kx, box.width};
    float dy[4] = {0, bottom * ky, box.height - top * ky, box.height};
    // Without rotation or skew the pieces are plain copies, lined up on the output's pixels.
    Vec2 origin;
    float scale = 1;
    const bool aligned = world.b == 0 && world.c == 0 && world.a != 0 && world.d != 0 &&
                         renderer.pixelGrid(origin, scale) && scale > 0;
    const PixelEdges xs{origin.x, scale, 1, world.a, world.tx};
    const PixelEdges ys{origin.y, scale, -1, world.d, world.ty};
    Color4 tint = tintOf(color_, opacity);
    for (int row = 0; row < 3; ++row) {      // row 0 = bottom of the box = bottom of the picture
        for (int col = 0; col < 3; ++col) {
            Rect source(sx[col], sy[2 - row], sx[col + 1] - sx[col], sy[3 - row] - sy[2 - row]);
            Rect local(dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]);
            if (source.size.width <= 0 || source.size.height <= 0 || local.size.width <= 0 || local.size.height <= 0)
                continue;
            if (aligned) {
                float x0, x1, y0, y1;
                if (!xs.span(dx[col], dx[col + 1], x0, x1) || !ys.span(dy[row], dy[row + 1], y0, y1)) continue;
                local = Rect(x0, y0, x1 - x0, y1 - y0);
            }
            renderer.drawTexture(*frame_->texture(), source, false, world, local, tint);
        }
    }
}
