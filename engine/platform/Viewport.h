#pragma once
// Where the design screen goes in a window: the fixed-width fit (pixels per point = viewport
// width / design width) inside a letterbox. A window wider than the design aspect gets black
// bars left and right, so the design is never shorter than the minimum height; a taller window
// is used whole and simply shows more design height.
#include "engine/base/Geometry.h"

struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;  // pixels in the window's output
    float scale = 1;                          // pixels per design point

    // Fits a design `designWidth` points wide and at least `minDesignHeight` high into an
    // output of `outputWidth` x `outputHeight` pixels.
    static Viewport fit(int outputWidth, int outputHeight, float designWidth = 480, float minDesignHeight = 800);
    // Shows a design of a fixed size whole in the output, as large as it goes: bars left and
    // right when the output is wider than the design's shape, above and below when taller.
    static Viewport fitDesign(int outputWidth, int outputHeight, Size design);

    // Output pixel (y down) to design point (y up); false when it lies outside the viewport.
    bool toDesign(float pixelX, float pixelY, Vec2& design) const;
};
