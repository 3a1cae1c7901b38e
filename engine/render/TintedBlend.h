#pragma once
// A translucent or tinted copy of ARGB8888 pixels blended over a 32-bit target of the same
// channel order (ARGB8888, or RGB888 whose top byte is spare), with the very sums SDL 2's
// software blitter does for such a copy, so the pixels are the same:
//   a = source alpha x alpha tint / 255
//   colour = (source colour x colour tint / 255) x a / 255 + (255 - a) x target colour / 255
//   alpha  = a + (255 - a) x target alpha / 255   (a target without alpha gets a 0 byte there)
// with every division rounded down. SDL does it pixel by pixel through its general code; here
// four pixels at a time, and four fully transparent source pixels leave the target as it is.
// (An untinted copy, alpha and colour tint all 255, takes another route in SDL with other sums:
// not this one.)
#include <cstdint>

struct BlendTint {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

// `width` x `height` pixels from `source` over `target`; pitches in bytes. `targetAlpha`: the
// target keeps an alpha byte (ARGB8888) rather than a spare one (RGB888).
void blendTintedRows(const std::uint32_t* source, int sourcePitch, std::uint32_t* target, int targetPitch, int width,
                     int height, BlendTint tint, bool targetAlpha);
