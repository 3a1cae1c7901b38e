#include "engine/render/StretchRows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// Processors with AVX2 take four pixels at a time (the same sums).
#define STRETCH_ROWS_AVX2 1
#include <immintrin.h>
#endif

namespace {
#if STRETCH_ROWS_AVX2
bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// Source pixels [0, count) of two rows mixed, wy1 x upper + wy x lower per byte, into 16-bit
// lanes; how many it did (a multiple of four).
__attribute__((target("avx2"))) int mixRowsFours(const std::uint32_t* upper, const std::uint32_t* lower, int count, int wy1,
                                                 int wy, std::uint16_t* mixed) {
    const __m256i upperWeight = _mm256_set1_epi16(short(wy1)), lowerWeight = _mm256_set1_epi16(short(wy));
    int c = 0;
    for (; c + 4 <= count; c += 4) {
        const __m256i a = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + c)));
        const __m256i b = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + c)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(mixed + 4 * c),
                            _mm256_add_epi16(_mm256_mullo_epi16(a, upperWeight), _mm256_mullo_epi16(b, lowerWeight)));
    }
    return c;
}

// Pixels x and x + 1 along a mixed row: each one's two neighbours with their lanes side by
// side, times the weights, over 2^14.
__attribute__((target("avx2"))) inline __m256i alongRowPair(const std::uint16_t* mixed, const int* index,
                                                             const std::uint32_t* weights, int x) {
    const __m256i v =
        _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(mixed + 4 * index[x]))),
                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(mixed + 4 * index[x + 1])), 1);
    const __m256i w = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_set1_epi32(int(weights[x]))),
                                              _mm_set1_epi32(int(weights[x + 1])), 1);
    return _mm256_srli_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(v, _mm256_srli_si256(v, 8)), w), 14);
}

// Output pixels [from, to) along a mixed row, four at a time; how many it did.
__attribute__((target("avx2"))) int alongRowFours(const std::uint16_t* mixed, const int* index, const std::uint32_t* weights,
                                                  int from, int to, std::uint32_t* out, std::uint32_t keep) {
    const __m128i kept = _mm_set1_epi32(int(keep));
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    int x = from;
    for (; x + 4 <= to; x += 4) {
        const __m256i packed = _mm256_packus_epi16(_mm256_packs_epi32(alongRowPair(mixed, index, weights, x), alongRowPair(mixed, index, weights, x + 2)), _mm256_setzero_si256());
        // Packing works within each half: the pixels come as x, x + 2 | x + 1, x + 3.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + (x - from)),
                         _mm_and_si128(_mm256_castsi256_si128(_mm256_permutevar8x32_epi32(packed, order)), kept));
    }
    return x - from;
}
#endif
}  // namespace

bool smoothStretchOffered() {
#if defined(__SSE2__)
    return true;
#else
    return false;
#endif
}

NearestStretch::NearestStretch(int sourceWidth, int sourceHeight, int width, int height)
    : columns_(std::size_t(width)), rows_(std::size_t(height)) {
    auto axis = [](int source, int drawn, std::vector<int>& index) {
        const std::uint32_t inc = (std::uint32_t(source) << 16) / std::uint32_t(drawn);
        std::uint32_t position = inc / 2;
        for (int& i : index) {
            i = int(position >> 16);
            position += inc;
        }
    };
    axis(sourceWidth, width, columns_);
    axis(sourceHeight, height, rows_);
}

void NearestStretch::row(const std::uint32_t* sourceRow, int from, int to, std::uint32_t* out, std::uint32_t keep) const {
    const int* index = columns_.data();
    for (int x = from; x < to; ++x) *out++ = sourceRow[index[x]] & keep;
}

SmoothStretch::SmoothStretch(int sourceWidth, int sourceHeight, int width, int height)
    : columns_(std::size_t(width)), rows_(std::size_t(height)), weights_(std::size_t(width)),
      indices_(std::size_t(width)) {
    // `last`: the step past the source's end, the last pixel taken whole (a column: the pixel
    // before it with all the weight on the next; a row: the last row with none on the next).
    auto axis = [](int source, int drawn, std::vector<Step>& steps, Step last) {
        const std::uint32_t step = (std::uint32_t(source) << 16) / std::uint32_t(drawn);
        const int start = int((std::int64_t(step) * 0x8000 + 0x8000) >> 16) - 0x8000;
        std::int64_t position = start;
        for (Step& s : steps) {
            if (position < 0) {
                s = {0, 0};
            } else {
                const int index = int(std::uint32_t(position) >> 16);
                s = index > source - 2 ? last : Step{index, int(std::uint32_t(position >> 9) & 127)};
            }
            position += step;
        }
    };
    axis(sourceWidth, width, columns_, {sourceWidth - 2, 128});
    axis(sourceHeight, height, rows_, {sourceHeight - 1, 0});
    for (std::size_t x = 0; x < columns_.size(); ++x) {
        weights_[x] = std::uint32_t(columns_[x].weight) << 16 | std::uint32_t(128 - columns_[x].weight);
        indices_[x] = columns_[x].index;
    }
}

void SmoothStretch::row(const std::uint32_t* source, int pitch, int y, int from, int to, std::uint32_t* out,
                        std::uint32_t keep) {
    if (from >= to) return;
    const Step r = rows_[std::size_t(y)];
    const auto* upper = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const char*>(source) + long(r.index) * pitch);
    const auto* lower = r.weight ? reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const char*>(upper) + pitch) : upper;
    // The source columns the pixels take, each mixed once between the two rows (every output
    // pixel takes two neighbours, so mixing the columns first does no sum twice).
    const int first = columns_[std::size_t(from)].index, last = columns_[std::size_t(to - 1)].index + 1;
    const int count = last - first + 1;
    if (mixed_.size() < std::size_t(count + 2) * 4) mixed_.resize(std::size_t(count + 2) * 4);
    std::uint16_t* mixed = mixed_.data();
    const int wy = r.weight, wy1 = 128 - r.weight;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i upperWeight = _mm_set1_epi16(short(wy1)), lowerWeight = _mm_set1_epi16(short(wy));
    int c = 0;
#if STRETCH_ROWS_AVX2
    const bool wide = hasAvx2();
    if (wide) c = mixRowsFours(upper + first, lower + first, count, wy1, wy, mixed);
#endif
    for (; c + 4 <= count; c += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + first + c));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + first + c));
        const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), upperWeight),
                                         _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), lowerWeight));
        const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), upperWeight),
                                         _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), lowerWeight));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(mixed + 4 * c), lo);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(mixed + 4 * c + 8), hi);
    }
    for (; c < count; ++c) {
        const __m128i a = _mm_cvtsi32_si128(int(upper[first + c])), b = _mm_cvtsi32_si128(int(lower[first + c]));
        const __m128i m = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), upperWeight),
                                        _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), lowerWeight));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(mixed + 4 * c), m);
    }
    // Then along the row: the two neighbours' lanes side by side (a0 b0 a1 b1 ...), each pair
    // times its weights and added in one multiply-add, over 2^14.
    auto pixel = [&](int x) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mixed + 4 * (columns_[std::size_t(x)].index - first)));
        const __m128i pairs = _mm_unpacklo_epi16(v, _mm_srli_si128(v, 8));
        return _mm_srli_epi32(_mm_madd_epi16(pairs, _mm_set1_epi32(int(weights_[std::size_t(x)]))), 14);
    };
    const __m128i kept = _mm_set1_epi32(int(keep));
    int x = from;
#if STRETCH_ROWS_AVX2
    if (wide) {
        const int done = alongRowFours(mixed - 4 * first, indices_.data(), weights_.data(), from, to, out, keep);
        x += done;
        out += done;
    }
#endif
    for (; x + 2 <= to; x += 2) {
        const __m128i two = _mm_packs_epi32(pixel(x), pixel(x + 1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_and_si128(_mm_packus_epi16(two, two), kept));
        out += 2;
    }
    if (x < to) {
        const __m128i one = _mm_packs_epi32(pixel(x), pixel(x));
        *out = std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(one, one))) & keep;
    }
#else
    for (int c = 0; c < count; ++c)
        for (int k = 0; k < 4; ++k) {
            const int shift = 8 * k;
            mixed[4 * c + k] = std::uint16_t(wy1 * int((upper[first + c] >> shift) & 255) + wy * int((lower[first + c] >> shift) & 255));
        }
    for (int x = from; x < to; ++x) {
        const Step s = columns_[std::size_t(x)];
        const std::uint16_t* m = mixed + 4 * (s.index - first);
        std::uint32_t p = 0;
        for (int k = 0; k < 4; ++k) p |= std::uint32_t(((128 - s.weight) * m[k] + s.weight * m[4 + k]) >> 14) << (8 * k);
        *out++ = p & keep;
    }
#endif
}
