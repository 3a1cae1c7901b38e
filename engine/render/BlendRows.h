#pragma once
// Blended copies of ARGB8888 pixels over a 32-bit target of the same channel order (ARGB8888,
// or RGB888 whose top byte is spare), with the very sums SDL 2's software blitter does for
// them, so the pixels are the same; SDL does them pixel by pixel, these four at a time.
//
// Translucent or tinted copies (SDL's general route, the same on every processor):
//   a = source alpha x alpha tint / 255
//   colour = (source colour x colour tint / 255) x a / 255 + (255 - a) x target colour / 255
//   alpha  = a + (255 - a) x target alpha / 255   (a target without alpha gets a 0 byte there)
// with every division rounded down; four fully transparent source pixels leave the colour as
// it is.
//
// Untinted copies (SDL's own route for x86 processors), each byte of the pixel, the alpha or
// spare byte taking 255 for the source's:
//   a = 0: the target as it is;  a = 255: the source pixel;
//   otherwise source x a / 256 + target x (255 - a) / 256, each rounded down.
// SDL takes other routes with other sums on other processors, so there blendPlainRows is not
// offered (plainBlendOffered false).
#include <cstdint>

struct BlendTint {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

// `width` x `height` pixels from `source` over `target`; pitches in bytes. `targetAlpha`: the
// target keeps an alpha byte (ARGB8888) rather than a spare one (RGB888).
void blendTintedRows(const std::uint32_t* source, int sourcePitch, std::uint32_t* target, int targetPitch, int width,
                     int height, BlendTint tint, bool targetAlpha);

// Additive copies (SDL's general route): the colour taken as for a blend,
//   c = (source colour x colour tint / 255) x a / 255,   a = source alpha x alpha tint / 255,
// added to the target's, at most 255; the target's alpha byte stays (a spare byte comes out 0).
void addTintedRows(const std::uint32_t* source, int sourcePitch, std::uint32_t* target, int targetPitch, int width,
                   int height, BlendTint tint, bool targetAlpha);

// Whether blendPlainRows gives SDL's pixels on this processor.
bool plainBlendOffered();

// `width` x `height` untinted pixels from `source` over `target`.
void blendPlainRows(const std::uint32_t* source, int sourcePitch, std::uint32_t* target, int targetPitch, int width,
                    int height);

// `width` pixels copied, the top byte of each left 0 (an opaque copy into RGB888).
void copyRowWithoutAlpha(const std::uint32_t* source, std::uint32_t* target, int width);
