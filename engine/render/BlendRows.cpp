/*
 * Blends rows of 32-bit pixels in the widest steps the build and processor allow: eights where
 * there is a version for them, then fours, then single pixels, each stage starting at the x where
 * the last stopped. The stages of one route must agree on every pixel, so a change to a sum has to
 * be made in its wide and scalar forms alike, or the right end of a row would differ from the
 * rest. Tinted and plain blending keep separate sums, one dividing by 255 and the other by 256.
 * Only the answer of the processor check is kept between calls.
 */
#include "engine/render/BlendRows.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// Processors with AVX2 (most x86 ones since 2013) take eight pixels at a time.
#define BLEND_ROWS_AVX2 1
#include <immintrin.h>
#endif

namespace {
// x / 255 rounded down, exact for x up to 255 x 255.
inline std::uint32_t over255(std::uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// The scalar form that the tinted vector loops must match. A channel's two parts are at most a and
// 255 - a, so their sum stays within 255 and cannot carry into the next byte. With a = 128, a
// white tint and source 200 over target 50: 200 x 128 / 255 = 100 and 127 x 50 / 255 = 24, giving
// 124.
inline std::uint32_t blendPixel(std::uint32_t s, std::uint32_t d, const std::uint32_t tint[4], std::uint32_t keep) {
    const std::uint32_t a = over255((s >> 24) * tint[3]);
    const std::uint32_t inva = 255 - a;
    std::uint32_t out = (a + over255(inva * (d >> 24))) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        // The tint is ordered blue, green, red, alpha so that shift / 8 finds its channel, blue
        // being the low byte. Each division rounds down before the next product; folding the two
        // into one would change some pixels.
        const std::uint32_t c = over255(over255(((s >> shift) & 255) * tint[shift / 8]) * a);
        out |= (c + over255(inva * ((d >> shift) & 255))) << shift;
    }
    return out & keep;
}

#if defined(__SSE2__)
// The same in 16-bit lanes, every product staying under 2^16: x / 255 is x x 0x8081 / 2^23,
// exact for any 16-bit x.
inline __m128i over255(__m128i x) { return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(short(0x8081))), 7); }

// Two pixels, one channel a lane (B G R A B G R A). `tinted`: a colour tint other than white
// (white leaves the colour as it is).
template <bool tinted>
inline __m128i blendTwo(__m128i s, __m128i d, __m128i tint, __m128i alphaTint, __m128i alphaLanes) {
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);   // each pixel's alpha, four times
    a = over255(_mm_mullo_epi16(a, alphaTint));
    // The alpha lane taken as 255 untinted comes out as a itself.
    __m128i c = _mm_or_si128(s, alphaLanes);
    // The tint's alpha lane is 255, so this step leaves the 255 put there by alphaLanes as it is.
    if (tinted) c = over255(_mm_mullo_epi16(c, tint));
    c = over255(_mm_mullo_epi16(c, a));
    const __m128i inva = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return _mm_add_epi16(c, over255(_mm_mullo_epi16(inva, d)));
}

#if BLEND_ROWS_AVX2
// The check runs once and its answer is kept, so asking for every row costs little. The
// eight-pixel functions are compiled for AVX2 even when the rest of the program is not, so call
// them only after this returned true; a processor without AVX2 cannot execute them.
bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// The sums of blendTwo and blendPlainRows, eight pixels at a time; each returns how many pixels
// of the row it did (a multiple of eight), the rest being left to the four-at-a-time loops.
__attribute__((target("avx2"))) inline __m256i over255Wide(__m256i x) {
    return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(short(0x8081))), 7);
}

// blendTwo on twice the lanes. The shuffles work within each 128-bit half, where two whole pixels
// lie, so each pixel still gets its own alpha.
template <bool tinted>
__attribute__((target("avx2"))) inline __m256i blendFour(__m256i s, __m256i d, __m256i tint, __m256i alphaTint,
                                                          __m256i alphaLanes) {
    __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
    a = over255Wide(_mm256_mullo_epi16(a, alphaTint));
    __m256i c = _mm256_or_si256(s, alphaLanes);
    if (tinted) c = over255Wide(_mm256_mullo_epi16(c, tint));
    c = over255Wide(_mm256_mullo_epi16(c, a));
    const __m256i inva = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    return _mm256_add_epi16(c, over255Wide(_mm256_mullo_epi16(inva, d)));
}

template <bool tinted>
__attribute__((target("avx2"))) int blendTintedEights(const std::uint32_t* s, std::uint32_t* d, int width, BlendTint tint,
                                                      bool targetAlpha) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i tintLanes = _mm256_setr_epi16(tint.b, tint.g, tint.r, 255, tint.b, tint.g, tint.r, 255, tint.b, tint.g,
                                                tint.r, 255, tint.b, tint.g, tint.r, 255);
    const __m256i alphaTint = _mm256_set1_epi16(tint.a);
    const __m256i alphaLanes = _mm256_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255);
    const __m256i keepMask = _mm256_set1_epi32(targetAlpha ? -1 : 0x00FFFFFF);
    const __m256i alphaBytes = _mm256_set1_epi32(int(0xFF000000u));
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i sp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
        const __m256i dp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x));
        // Looks at the source's alpha before the tint and is only a shortcut: with a = 0 the full
        // sum gives 255 x target / 255, the target itself. The byte mask has 32 bits here, so all
        // eight pixels clear reads as -1.
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(sp, alphaBytes), zero)) == -1) {
            if (!targetAlpha) _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), _mm256_and_si256(dp, keepMask));
            continue;
        }
        // Unpacking and packing work within each half, so the pixels come back in their order.
        const __m256i lo = blendFour<tinted>(_mm256_unpacklo_epi8(sp, zero), _mm256_unpacklo_epi8(dp, zero), tintLanes,
                                             alphaTint, alphaLanes);
        const __m256i hi = blendFour<tinted>(_mm256_unpackhi_epi8(sp, zero), _mm256_unpackhi_epi8(dp, zero), tintLanes,
                                             alphaTint, alphaLanes);
        // The lanes are at most 255 already, so the saturating pack alters no value.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), _mm256_and_si256(_mm256_packus_epi16(lo, hi), keepMask));
    }
    return x;
}

__attribute__((target("avx2"))) int blendPlainEights(const std::uint32_t* s, std::uint32_t* d, int width) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaBytes = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i alphaLanes = _mm256_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255);
    const __m256i full = _mm256_set1_epi16(255);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i sp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
        const __m256i alpha = _mm256_and_si256(sp, alphaBytes);
        // Each mask is all ones or all zeros over a pixel's four bytes, so it serves both the
        // whole-group tests and the choice pixel by pixel at the end.
        const __m256i clear = _mm256_cmpeq_epi32(alpha, zero), solid = _mm256_cmpeq_epi32(alpha, alphaBytes);
        if (_mm256_movemask_epi8(clear) == -1) continue;
        if (_mm256_movemask_epi8(solid) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), sp);
            continue;
        }
        const __m256i dp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x));
        __m256i halves[2];
        for (int k = 0; k < 2; ++k) {
            const __m256i sw = k ? _mm256_unpackhi_epi8(sp, zero) : _mm256_unpacklo_epi8(sp, zero);
            const __m256i dw = k ? _mm256_unpackhi_epi8(dp, zero) : _mm256_unpacklo_epi8(dp, zero);
            const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sw, 0xFF), 0xFF);
            // The OR makes the alpha lane 255 whatever it held. The shift divides by 256;
            // over255Wide here would give other pixels than the scalar loop of blendPlainRows.
            const __m256i c = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_or_si256(sw, alphaLanes), a), 8);
            halves[k] = _mm256_add_epi16(c, _mm256_srli_epi16(_mm256_mullo_epi16(dw, _mm256_sub_epi16(full, a)), 8));
        }
        const __m256i mixed = _mm256_packus_epi16(halves[0], halves[1]);
        // The sum is not exact at the ends: a source byte of 200 at a = 255 would come out as 200
        // x 255 >> 8 = 199, and so would a target byte of 200 at a = 0. In a mixed group such
        // pixels are therefore taken over unblended.
        const __m256i kept = _mm256_or_si256(_mm256_and_si256(clear, dp), _mm256_and_si256(solid, sp));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x),
                            _mm256_or_si256(_mm256_andnot_si256(_mm256_or_si256(clear, solid), mixed), kept));
    }
    return x;
}
#endif

// With `tinted` false the vector code ignores tint.r, tint.g and tint.b, so the caller must have
// found all three to be 255. The single-pixel tail multiplies by them in either case, which
// changes nothing at 255.
template <bool tinted>
void blendRowsQuickly(const std::uint32_t* source, int sourcePitch, std::uint32_t* target, int targetPitch, int width,
                      int height, BlendTint tint, bool targetAlpha) {
    const std::uint32_t channels[4] = {tint.b, tint.g, tint.r, tint.a};
    const std::uint32_t keep = targetAlpha ? 0xFFFFFFFFu : 0x00FFFFFFu;
    const __m128i zero = _mm_setzero_si128();
    const __m128i tintLanes = _mm_setr_epi16(tint.b, tint.g, tint.r, 255, tint.b, tint.g, tint.r, 255);
    const __m128i alphaTint = _mm_set1_epi16(tint.a);
    const __m128i alphaLanes = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
    const __m128i keepMask = _mm_set1_epi32(int(keep));
    const __m128i alphaBytes = _mm_set1_epi32(int(0xFF000000u));
    for (int y = 0; y < height; ++y) {
        // Pitches are in bytes, so the row is found through a char pointer; added to a uint32_t
        // pointer, the pitch would move four times too far.
        const auto* s = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const char*>(source) + long(y) * sourcePitch);
        auto* d = reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(target) + long(y) * targetPitch);
        int x = 0;
#if BLEND_ROWS_AVX2
        if (hasAvx2()) x = blendTintedEights<tinted>(s, d, width, tint, targetAlpha);
#endif
        // With AVX2 a row of 15 pixels is done as 0-7 there, 8-11 here and 12-14 by blendPixel.
        // Loads and stores are the unaligned kind, as nothing here ensures that a row starts on a
        // 16-byte boundary.
        for (; x + 4 <= width; x += 4) {
            const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
            const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sp, alphaBytes), zero)) == 0xFFFF) {
                // Clear pixels leave the colour as it is; a spare byte still comes out 0.
                if (!targetAlpha) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_and_si128(dp, keepMask));
                continue;
            }
            const __m128i lo =
                blendTwo<tinted>(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero), tintLanes, alphaTint, alphaLanes);
            const __m128i hi =
                blendTwo<tinted>(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero), tintLanes, alphaTint, alphaLanes);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_and_si128(_mm_packus_epi16(lo, hi), keepMask));
        }
        for (; x < width; ++x) d[x] = blendPixel(s[x], d[x], channels, keep);
    }
}
#endif
}  // namespace

void blendTintedRows(const std::uint32_t* source, int sourcePitch, std::uint32_t* target, int targetPitch, int width,
                     int height, BlendTint tint, bool targetAlpha) {
#if defined(__SSE2__)
    // Only the colour channels choose the version; tint.a is applied in both, so a plain fade
    // takes the shorter one.
    if (tint.r == 255 && tint.g == 255 && tint.b == 255)
        blendRowsQuickly<false>(source, sourcePitch, target, targetPitch, width, height, tint, targetAlpha);
    else
        blendRowsQuickly<true>(source, sourcePitch, target, targetPitch, width, height, tint, targetAlpha);
#else
    const std::uint32_t channels[4] = {tint.b, tint.g, tint.r, tint.a};
    const std::uint32_t keep = targetAlpha ? 0xFFFFFFFFu : 0x00FFFFFFu;
    for (int y = 0; y < height; ++y) {
        const auto* s = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const char*>(source) + long(y) * sourcePitch);
        auto* d = reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(target) + long(y) * targetPitch);
        for (int x = 0; x < width; ++x) d[x] = blendPixel(s[x], d[x], channels, keep);
    }
#endif
}

// Works in fours and singles only. Clear source pixels need no test of their own: a = 0 makes c 0,
// and the target's colour stands.
void addTintedRows(const std::uint32_t* source, int sourcePitch, std::uint32_t* target, int targetPitch, int width,
                   int height, BlendTint tint, bool targetAlpha) {
    const std::uint32_t channels[3] = {tint.b, tint.g, tint.r};
    const std::uint32_t keep = targetAlpha ? 0xFFFFFFFFu : 0x00FFFFFFu;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i tintLanes = _mm_setr_epi16(tint.b, tint.g, tint.r, 0, tint.b, tint.g, tint.r, 0);
    const __m128i alphaTint = _mm_set1_epi16(tint.a);
    // Here -1 sets every bit of the lane, a mask for choosing between sum and target, unlike the
    // 255 that the blending functions OR in as an alpha value.
    const __m128i alphaLanes = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i keepMask = _mm_set1_epi32(int(keep));
    // Two pixels, one channel a lane: the colour lanes added, the alpha lane the target's.
    auto two = [&](__m128i s, __m128i d) {
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        a = over255(_mm_mullo_epi16(a, alphaTint));
        const __m128i c = over255(_mm_mullo_epi16(over255(_mm_mullo_epi16(s, tintLanes)), a));
        // c + d is at most 510, so the signed minimum compares correctly; 200 + 100 = 300 comes
        // out as 255.
        const __m128i sum = _mm_min_epi16(_mm_add_epi16(c, d), full);
        return _mm_or_si128(_mm_andnot_si128(alphaLanes, sum), _mm_and_si128(alphaLanes, d));
    };
#endif
    for (int y = 0; y < height; ++y) {
        const auto* s = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const char*>(source) + long(y) * sourcePitch);
        auto* d = reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(target) + long(y) * targetPitch);
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= width; x += 4) {
            const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
            const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
            const __m128i lo = two(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero));
            const __m128i hi = two(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_and_si128(_mm_packus_epi16(lo, hi), keepMask));
        }
#endif
        for (; x < width; ++x) {
            const std::uint32_t sp = s[x], dp = d[x];
            const std::uint32_t a = over255((sp >> 24) * tint.a);
            // Starts from the target's top byte with the colour bits 0, so each capped channel can
            // be ORed into its place.
            std::uint32_t out = dp & 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                const std::uint32_t c = over255(over255(((sp >> shift) & 255) * channels[shift / 8]) * a);
                out |= std::min<std::uint32_t>(c + ((dp >> shift) & 255), 255) << shift;
            }
            d[x] = out & keep;
        }
    }
}

// Settled at compile time by the same __SSE2__ test that guards the vector code, so the answer
// cannot change during a run.
bool plainBlendOffered() {
#if defined(__SSE2__)
    return true;
#else
    return false;
#endif
}

void blendPlainRows(const std::uint32_t* source, int sourcePitch, std::uint32_t* target, int targetPitch, int width,
                    int height) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaBytes = _mm_set1_epi32(int(0xFF000000u));
    const __m128i alphaLanes = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
    const __m128i full = _mm_set1_epi16(255);
    // Two pixels, one channel a lane.
    auto two = [&](__m128i s, __m128i d) {
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        const __m128i c = _mm_srli_epi16(_mm_mullo_epi16(_mm_or_si128(s, alphaLanes), a), 8);
        // White at a = 128 over white gives 127 + 126 = 253 here, where the tinted sum gives 128 +
        // 127 = 255, so the two routes cannot stand in for each other.
        return _mm_add_epi16(c, _mm_srli_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(full, a)), 8));
    };
#endif
    for (int y = 0; y < height; ++y) {
        const auto* s = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const char*>(source) + long(y) * sourcePitch);
        auto* d = reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(target) + long(y) * targetPitch);
        int x = 0;
#if BLEND_ROWS_AVX2
        if (hasAvx2()) x = blendPlainEights(s, d, width);
#endif
#if defined(__SSE2__)
        for (; x + 4 <= width; x += 4) {
            const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
            const __m128i alpha = _mm_and_si128(sp, alphaBytes);
            const __m128i clear = _mm_cmpeq_epi32(alpha, zero), solid = _mm_cmpeq_epi32(alpha, alphaBytes);
            if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
            if (_mm_movemask_epi8(solid) == 0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), sp);
                continue;
            }
            const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
            const __m128i mixed = _mm_packus_epi16(two(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero)),
                                                   two(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero)));
            // Clear pixels keep the target's, opaque ones take the source's.
            const __m128i kept = _mm_or_si128(_mm_and_si128(clear, dp), _mm_and_si128(solid, sp));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x),
                             _mm_or_si128(_mm_andnot_si128(_mm_or_si128(clear, solid), mixed), kept));
        }
#endif
        // Does the whole row in a build without SSE2. The tests for 0 and 255 are part of the
        // result, not just shortcuts, and match the clear and solid masks above.
        for (; x < width; ++x) {
            const std::uint32_t sp = s[x], a = sp >> 24;
            if (a == 0) continue;
            if (a == 255) {
                d[x] = sp;
                continue;
            }
            const std::uint32_t dp = d[x];
            std::uint32_t out = 0;
            // Runs over the top byte too. The two parts add up to at most 254, so no byte carries
            // into the next.
            for (int shift = 0; shift < 32; shift += 8) {
                const std::uint32_t c = shift == 24 ? 255 : (sp >> shift) & 255;
                out |= (((c * a) >> 8) + ((((dp >> shift) & 255) * (255 - a)) >> 8)) << shift;
            }
            d[x] = out;
        }
    }
}

// Handles a single row and takes no pitch, so stepping from row to row is up to the caller.
void copyRowWithoutAlpha(const std::uint32_t* source, std::uint32_t* target, int width) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i keep = _mm_set1_epi32(0x00FFFFFF);
    for (; x + 4 <= width; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + x),
                         _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x)), keep));
#endif
    for (; x < width; ++x) target[x] = source[x] & 0x00FFFFFFu;
}
