#pragma once
// Stretches of 32-bit pixels with the very steps and sums of SDL 2's software scaling, so the
// pixels are the same, made one output row (or part of one) at a time: a stretched copy can go
// straight into its target, or through a row-sized buffer into a blend, rather than through a
// scratch picture of the drawn size as SDL makes one at every draw.
//
// Nearest (SDL_SoftStretch, and the scaled blitters): along each axis a 16.16 fixed-point step
//   inc = (source << 16) / drawn, the pixel at position i taking source index (inc / 2 + i x inc) >> 16.
//
// Smooth (SDL_SoftStretchLinear, whose x86 form SDL takes wherever the processor has SSE2):
//   step = (source << 16) / drawn, start = (step x 2^15 + 2^15) >> 16 - 2^15, and position i at
//   p = start + i x step; where p < 0 the first source pixel is taken whole, where p >> 16 is past
//   source - 2 the last one; elsewhere index p >> 16 and weight w = (p >> 9) & 127 of the next pixel
//   (of 128). Each byte of the pixel is
//     (wx' x (wy' x a + wy x c) + wx x (wy' x b + wy x d)) >> 14,   wx' = 128 - wx, wy' = 128 - wy,
//   a, b the two source pixels side by side in the upper row, c, d below them: nothing rounded
//   between the two directions (SDL's plain C form rounds there, so elsewhere these are not offered).
#include <cstdint>
#include <vector>

// Whether SmoothStretch gives SDL's pixels on this processor.
bool smoothStretchOffered();

class NearestStretch {
public:
    NearestStretch(int sourceWidth, int sourceHeight, int width, int height);
    // The source row output row `y` takes.
    int sourceRow(int y) const { return rows_[std::size_t(y)]; }
    // Output pixels [from, to) of a row taking source row `sourceRow` (pixels of the source part,
    // its first at index 0), into `out`, each and-ed with `keep` (a target's spare byte left 0).
    void row(const std::uint32_t* sourceRow, int from, int to, std::uint32_t* out, std::uint32_t keep = ~0u) const;

private:
    std::vector<int> columns_, rows_;
};

class SmoothStretch {
public:
    // Source parts at least 2 pixels wide (SDL reads outside narrower ones).
    SmoothStretch(int sourceWidth, int sourceHeight, int width, int height);
    // Output pixels [from, to) of row `y` into `out`, from the source part whose first row is at
    // `source` (rows `pitch` bytes apart), each and-ed with `keep`.
    void row(const std::uint32_t* source, int pitch, int y, int from, int to, std::uint32_t* out, std::uint32_t keep = ~0u);

private:
    struct Step {
        int index;
        int weight;   // of index + 1, of 128
    };
    std::vector<Step> columns_, rows_;
    std::vector<std::uint32_t> weights_;   // per column: (weight << 16) | (128 - weight)
    std::vector<int> indices_;             // per column: its index alone
    std::vector<std::uint16_t> mixed_;     // a row's source pixels mixed between its two rows
};
