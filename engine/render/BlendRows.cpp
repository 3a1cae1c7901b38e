#include "engine/render/BlendRows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// x / 255 rounded down, exact for x up to 255 x 255.
inline std::uint32_t over255(std::uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

inline std::uint32_t blendPixel(std::uint32_t s, std::uint32_t d, const std::uint32_t tint[4], std::uint32_t keep) {
    const std::uint32_t a = over255((s >> 24) * tint[3]);
    const std::uint32_t inva = 255 - a;
    std::uint32_t out = (a + over255(inva * (d >> 24))) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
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
    if (tinted) c = over255(_mm_mullo_epi16(c, tint));
    c = over255(_mm_mullo_epi16(c, a));
    const __m128i inva = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return _mm_add_epi16(c, over255(_mm_mullo_epi16(inva, d)));
}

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
        const auto* s = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const char*>(source) + long(y) * sourcePitch);
        auto* d = reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(target) + long(y) * targetPitch);
        int x = 0;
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
        return _mm_add_epi16(c, _mm_srli_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(full, a)), 8));
    };
#endif
    for (int y = 0; y < height; ++y) {
        const auto* s = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const char*>(source) + long(y) * sourcePitch);
        auto* d = reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(target) + long(y) * targetPitch);
        int x = 0;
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
        for (; x < width; ++x) {
            const std::uint32_t sp = s[x], a = sp >> 24;
            if (a == 0) continue;
            if (a == 255) {
                d[x] = sp;
                continue;
            }
            const std::uint32_t dp = d[x];
            std::uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const std::uint32_t c = shift == 24 ? 255 : (sp >> shift) & 255;
                out |= (((c * a) >> 8) + ((((dp >> shift) & 255) * (255 - a)) >> 8)) << shift;
            }
            d[x] = out;
        }
    }
}
