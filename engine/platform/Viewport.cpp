/*
 * Places a design in a window and maps pixels back to it; both fits first raise the output size to
 * at least 1, so for a positive design width the scale that toDesign divides by stays above zero.
 */
#include "engine/platform/Viewport.h"

#include <algorithm>
#include <cmath>

Viewport Viewport::fit(int outputWidth, int outputHeight, float designWidth, float minDesignHeight) {
    Viewport v;
    outputWidth = std::max(1, outputWidth);
    outputHeight = std::max(1, outputHeight);
    // The widest viewport that still shows minDesignHeight: 1920 x 1080 with 480 x 800 gives 1080
    // x 480 / 800 = 648, so x = 636 and scale = 1.35.
    int widest = int(std::floor(float(outputHeight) * designWidth / minDesignHeight + 0.5f));
    v.width = std::clamp(widest, 1, outputWidth);
    v.height = outputHeight;
    v.x = (outputWidth - v.width) / 2;
    v.y = 0;
    v.scale = float(v.width) / designWidth;
    return v;
}

Viewport Viewport::fitDesign(int outputWidth, int outputHeight, Size design) {
    Viewport v;
    outputWidth = std::max(1, outputWidth);
    outputHeight = std::max(1, outputHeight);
    if (design.width <= 0 || design.height <= 0) return fit(outputWidth, outputHeight);
    v.scale = std::min(float(outputWidth) / design.width, float(outputHeight) / design.height);
    v.width = std::clamp(int(std::floor(design.width * v.scale + 0.5f)), 1, outputWidth);
    v.height = std::clamp(int(std::floor(design.height * v.scale + 0.5f)), 1, outputHeight);
    v.x = (outputWidth - v.width) / 2;
    v.y = (outputHeight - v.height) / 2;
    return v;
}

bool Viewport::toDesign(float pixelX, float pixelY, Vec2& design) const {
    // Written even when the result is false; y counts up from the viewport's bottom edge.
    design = Vec2((pixelX - float(x)) / scale, (float(y + height) - pixelY) / scale);
    return pixelX >= float(x) && pixelX < float(x + width) && pixelY >= float(y) && pixelY < float(y + height);
}
