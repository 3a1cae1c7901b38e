/*
 * Turns the bytes of a PNG file into a new RGBA surface in one pass. The header is checked first,
 * then the chunks are walked to gather the image data, which is inflated into a buffer of filtered
 * rows. Each row is then unfiltered from top to bottom, because its filter may refer to the
 * finished row above. The surface is handed to the caller only when every row has succeeded, and
 * it is then the caller's to free.
 */
#include "engine/render/PngDecoder.h"

#include <SDL.h>
#include <libdeflate.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// Each byte is widened before its shift: as a plain int, a first byte of 128 or more shifted by 24
// would run into the sign bit.
std::uint32_t bigEndian32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

// The predictor of the Paeth filter: whichever of left, up and up-left is nearest to left + up - up-left.
inline unsigned char paeth(int left, int up, int upLeft) {
    // The distances are simplified: left + up - upLeft minus left leaves up - upLeft. With left
    // 10, up 20 and upLeft 12 the prediction is 18, the distances are 8, 2 and 6, and up is taken.
    // Ties go to left, then up, as the format demands.
    int toLeft = std::abs(up - upLeft), toUp = std::abs(left - upLeft), toUpLeft = std::abs(left + up - 2 * upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft) return static_cast<unsigned char>(left);
    return static_cast<unsigned char>(toUp <= toUpLeft ? up : upLeft);
}

#if defined(__SSE2__)
// The Paeth filter undone for a row of 4-byte pixels, one pixel's four bytes at a time.
void unpaeth4(unsigned char* row, const unsigned char* in, const unsigned char* above, std::size_t bytes) {
    const __m128i zero = _mm_setzero_si128();
    // Nothing lies left of the first pixel, so both neighbours start at zero. Bytes are widened to
    // 16-bit lanes because the differences run from -510 to 510.
    __m128i left = zero, upLeft = zero;
    for (std::size_t x = 0; x < bytes; x += 4) {
        std::uint32_t word;
        // Copied through memcpy since the filtered bytes start one past the filter byte and need
        // not be aligned to 4.
        std::memcpy(&word, above + x, 4);
        __m128i up = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(word)), zero);
        __m128i toLeft = _mm_sub_epi16(up, upLeft);                 // up - upLeft
        __m128i toUp = _mm_sub_epi16(left, upLeft);                 // left - upLeft
        __m128i toUpLeft = _mm_add_epi16(toLeft, toUp);             // left + up - 2 upLeft
        toLeft = _mm_max_epi16(toLeft, _mm_sub_epi16(zero, toLeft));
        toUp = _mm_max_epi16(toUp, _mm_sub_epi16(zero, toUp));
        toUpLeft = _mm_max_epi16(toUpLeft, _mm_sub_epi16(zero, toUpLeft));
        // up where toUp <= toUpLeft, else upLeft; then left where toLeft is the smallest.
        __m128i takeUpLeft = _mm_cmpgt_epi16(toUp, toUpLeft);
        __m128i pick = _mm_or_si128(_mm_and_si128(takeUpLeft, upLeft), _mm_andnot_si128(takeUpLeft, up));
        __m128i notLeft = _mm_or_si128(_mm_cmpgt_epi16(toLeft, toUp), _mm_cmpgt_epi16(toLeft, toUpLeft));
        pick = _mm_or_si128(_mm_and_si128(notLeft, pick), _mm_andnot_si128(notLeft, left));
        std::memcpy(&word, in + x, 4);
        // The pick is within 0 to 255, so packing loses nothing; the byte addition wraps modulo
        // 256, as PNG filters require.
        __m128i value = _mm_add_epi8(_mm_packus_epi16(pick, zero), _mm_cvtsi32_si128(int(word)));
        word = std::uint32_t(_mm_cvtsi128_si32(value));
        std::memcpy(row + x, &word, 4);
        left = _mm_unpacklo_epi8(value, zero);
        upLeft = up;
    }
}
#endif

// Undoes one row's filter: `in` holds the filtered bytes, `above` the previous row already
// undone (zeros for the first row), `pixel` the bytes of one pixel. False for an unknown filter.
bool unfilterRow(int filter, unsigned char* row, const unsigned char* in, const unsigned char* above, std::size_t bytes,
                 std::size_t pixel) {
    switch (filter) {
        case 0:
            std::memcpy(row, in, bytes);
            return true;
        case 1:
            for (std::size_t x = 0; x < pixel; ++x) row[x] = in[x];
            // Runs left to right because it reads bytes this loop has already undone. The cast
            // keeps the low byte: 250 + 10 gives 4.
            for (std::size_t x = pixel; x < bytes; ++x) row[x] = static_cast<unsigned char>(in[x] + row[x - pixel]);
            return true;
        case 2:
            for (std::size_t x = 0; x < bytes; ++x) row[x] = static_cast<unsigned char>(in[x] + above[x]);
            return true;
        case 3:
            // The missing left pixel counts as zero, so only half of the byte above is added.
            // Further on the sum is taken as int before halving: 200 and 100 give 150, not a
            // wrapped value.
            for (std::size_t x = 0; x < pixel; ++x) row[x] = static_cast<unsigned char>(in[x] + (above[x] >> 1));
            for (std::size_t x = pixel; x < bytes; ++x)
                row[x] = static_cast<unsigned char>(in[x] + ((row[x - pixel] + above[x]) >> 1));
            return true;
        case 4:
#if defined(__SSE2__)
            if (pixel == 4) {
                unpaeth4(row, in, above, bytes);
                return true;
            }
#endif
            // With left and up-left both zero the Paeth predictor always comes out as up, so the
            // first pixel needs no call.
            for (std::size_t x = 0; x < pixel; ++x) row[x] = static_cast<unsigned char>(in[x] + above[x]);
            for (std::size_t x = pixel; x < bytes; ++x)
                row[x] = static_cast<unsigned char>(in[x] + paeth(row[x - pixel], above[x], above[x - pixel]));
            return true;
        default:
            return false;
    }
}
}  // namespace

PngResult decodePng(const unsigned char* data, std::size_t size, SDL_Surface*& out, std::string& error) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    out = nullptr;
    // 8 bytes of signature plus 25 of the IHDR chunk (length, type, 13 bytes of data, checksum)
    // must be there before any header field is read.
    if (size < 8 + 25 || std::memcmp(data, kSignature, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0 ||
        bigEndian32(data + 8) != 13) {
        error = "not a PNG file";
        return PngResult::Broken;
    }
    const unsigned char* header = data + 16;
    std::uint32_t width = bigEndian32(header), height = bigEndian32(header + 4);
    int depth = header[8], colour = header[9], interlace = header[12];
    if (width == 0 || height == 0) {
        error = "picture of no size";
        return PngResult::Broken;
    }
    // The side limit of 16384 also bounds the buffer below: at most 65537 x 16384 bytes, about 1
    // GiB, which fits even a 32-bit size_t.
    if (depth != 8 || (colour != 6 && colour != 2) || interlace != 0 || width > 1u << 14 || height > 1u << 14)
        return PngResult::Unsupported;
    const std::size_t pixel = colour == 6 ? 4 : 3;

    // The image data may be split over several IDAT chunks; a colour key (tRNS) is left to the
    // general loader.
    std::vector<unsigned char> packed;
    bool ended = false;
    for (std::size_t at = 8; at + 12 <= size;) {
        std::uint32_t length = bigEndian32(data + at);
        const unsigned char* type = data + at + 4;
        // The loop condition guarantees 12 bytes from `at`, so this subtraction cannot wrap, and a
        // huge length cannot overflow a sum.
        if (length > size - at - 12) {
            error = "chunk runs past the end of the file";
            return PngResult::Broken;
        }
        if (std::memcmp(type, "IDAT", 4) == 0) packed.insert(packed.end(), data + at + 8, data + at + 8 + length);
        else if (std::memcmp(type, "tRNS", 4) == 0) return PngResult::Unsupported;
        else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
            break;
        }
        at += 12 + std::size_t(length);
    }
    if (!ended || packed.empty()) {
        error = "no image data or no end";
        return PngResult::Broken;
    }

    const std::size_t bytes = width * pixel;  // one row without its filter byte
    std::vector<unsigned char> filtered((bytes + 1) * height);
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    if (!inflater) {
        error = "out of memory";
        return PngResult::Broken;
    }
    // With no pointer for the actual size, libdeflate succeeds only if the output fills the buffer
    // exactly, so too little data fails as well as too much.
    libdeflate_result inflated =
        libdeflate_zlib_decompress(inflater, packed.data(), packed.size(), filtered.data(), filtered.size(), nullptr);
    libdeflate_free_decompressor(inflater);
    if (inflated != LIBDEFLATE_SUCCESS) {
        error = "image data does not inflate to the picture's size";
        return PngResult::Broken;
    }

    // RGBA32 means the byte order R, G, B, A on any machine, the order of the PNG's own bytes, so
    // RGBA rows can be undone in place.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, int(width), int(height), 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = SDL_GetError();
        return PngResult::Broken;
    }
    auto* pixels = static_cast<unsigned char*>(surface->pixels);
    // RGB rows are undone into a row of their own and widened to RGBA.
    std::vector<unsigned char> zeros(bytes, 0), rgbRows(pixel == 3 ? 2 * bytes : 0);
    const unsigned char* above = zeros.data();
    for (std::uint32_t y = 0; y < height; ++y) {
        const unsigned char* in = filtered.data() + y * (bytes + 1);
        unsigned char* target = pixels + std::size_t(y) * std::size_t(surface->pitch);
        // RGB rows alternate between two halves of the buffer, so the previous row stays intact as
        // `above`, still 3 bytes a pixel as the filters need. RGBA rows use the surface's previous
        // row instead.
        unsigned char* row = pixel == 4 ? target : rgbRows.data() + (y % 2) * bytes;
        if (!unfilterRow(in[0], row, in + 1, above, bytes, pixel)) {
            SDL_FreeSurface(surface);
            error = "unknown row filter";
            return PngResult::Broken;
        }
        if (pixel == 3) {
            for (std::uint32_t x = 0; x < width; ++x) {
                target[4 * x] = row[3 * x];
                target[4 * x + 1] = row[3 * x + 1];
                target[4 * x + 2] = row[3 * x + 2];
                target[4 * x + 3] = 255;
            }
        }
        above = row;
    }
    out = surface;
    return PngResult::Decoded;
}
