#pragma once
// Small pieces shared by the drawing nodes.
#include <algorithm>

#include "engine/base/Geometry.h"

class Renderer;

// A node's colour with its displayed opacity (0..1) as the alpha of a tint.
inline Color4 tintOf(Color3 color, float opacity) {
    return Color4(color, static_cast<unsigned char>(std::clamp(opacity, 0.0f, 1.0f) * 255.0f + 0.5f));
}

// Switches the renderer to additive blending for one draw, when it supports that.
class BlendScope {
public:
    BlendScope(Renderer& renderer, bool additive);
    ~BlendScope();
    BlendScope(const BlendScope&) = delete;
    BlendScope& operator=(const BlendScope&) = delete;

private:
    class SdlRenderer* renderer_ = nullptr;
};
