#pragma once
// What the scene graph draws through. The platform layer implements it (a window, a software
// surface for screenshots); headless runs attach none and nothing is drawn.
#include "engine/base/Geometry.h"

class Texture;  // defined by the resource layer

class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void beginFrame(const Color4& clear) = 0;   // start of a frame's drawing
    virtual void endFrame() = 0;                        // present / finish the frame

    // A solid rectangle given in the node's own space (`local`), placed by `world`.
    virtual void fillRect(const Transform& world, const Rect& local, const Color4& color) = 0;

    // A part of a texture: `source` in texture pixels (origin top left), drawn into `local`
    // (node space, points) and placed by `world`; `tint` multiplies the texels, alpha included.
    virtual void drawTexture(const Texture& texture, const Rect& source, bool rotated,
                             const Transform& world, const Rect& local, const Color4& tint) = 0;

    // How design space lands on the output's pixels, for nodes that line their pieces up on
    // whole pixels: pixel x = origin.x + x * scale, pixel y = origin.y - y * scale (y down).
    // A renderer without a pixel grid answers false.
    virtual bool pixelGrid(Vec2& origin, float& scale) const {
        (void)origin;
        (void)scale;
        return false;
    }

    // Clip later drawing to a rectangle in design space (nested clips intersect).
    virtual void pushClip(const Rect& designRect) = 0;
    virtual void popClip() = 0;

    // Before the first frame of a scene (or the first into this renderer) is drawn, the director
    // finds the pictures it draws (a visit that draws nothing) and tells a renderer that asks for
    // it of each one's rows, so that it can decode them all at once, side by side, instead of one
    // after another as the frame meets them. By default nothing is asked for.
    virtual bool decodesAhead() const { return false; }
    // The coming frame draws `texture`'s rows [top, bottom).
    virtual void decodeAhead(const Texture& texture, int top, int bottom) {
        (void)texture;
        (void)top;
        (void)bottom;
    }
};
