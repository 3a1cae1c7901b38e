/*
 * Computes an MD5 digest over input that may arrive in pieces of any size. The update overloads
 * funnel into the byte version, which gathers 64-byte blocks and passes each full one to transform
 * to be mixed into state_. bitCount_ serves both as the message length and as the fill level of
 * buffer_, so the two must advance together. finalize pads through the same update path, writes
 * digest_ and closes the object to further input; the readers then only format digest_.
 */
#include "MD5.h"

#include <cstring>

namespace {

// n must stay within 1 to 31, since shifting a 32-bit value by 32 is undefined; kShift holds 4 to
// 23.
constexpr uint32_t rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Per-round shift amounts and the sine-derived constants of the algorithm.
constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613,
    0xfd469501, 0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193,
    0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d,
    0x02441453, 0xd8a1e681, 0xe7d3fbc8, 0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed,
    0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a, 0xfffa3942, 0x8771f681, 0x6d9d6122,
    0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70, 0x289b7ec6, 0xeaa127fa,
    0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665, 0xf4292244,
    0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb,
    0xeb86d391};

}  // namespace

MD5::MD5() : state_{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476} {
    std::memset(buffer_, 0, sizeof buffer_);
    std::memset(digest_, 0, sizeof digest_);
}

MD5::MD5(const std::string& text) : MD5() {
    update(text.data(), text.size());
    finalize();
}

void MD5::transform(const unsigned char block[64]) {
    uint32_t m[16];
    for (int i = 0; i < 16; ++i) {
        // Words are assembled low byte first whatever the machine's byte order: bytes 01 02 03 04
        // give 0x04030201.
        m[i] = uint32_t(block[i * 4]) | uint32_t(block[i * 4 + 1]) << 8 |
               uint32_t(block[i * 4 + 2]) << 16 | uint32_t(block[i * 4 + 3]) << 24;
    }
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        // The old d is saved before it is overwritten, and a changes last because the sum for b
        // still reads it. The unsigned sums wrap modulo 2^32, as the algorithm needs.
        uint32_t next = d;
        d = c;
        c = b;
        b = b + rotl(a + f + kSine[i] + m[g], kShift[i]);
        a = next;
    }
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
}

void MD5::update(const unsigned char* bytes, size_t length) {
    if (finalized_ || bytes == nullptr) {
        return;
    }
    // Bytes already waiting in buffer_, taken before bitCount_ grows to include the new ones.
    size_t used = static_cast<size_t>((bitCount_ / 8) % 64);
    bitCount_ += static_cast<uint64_t>(length) * 8;
    size_t i = 0;
    if (used > 0) {
        size_t take = 64 - used < length ? 64 - used : length;
        std::memcpy(buffer_ + used, bytes, take);
        i = take;
        if (used + take < 64) {
            return;
        }
        transform(buffer_);
    }
    for (; i + 64 <= length; i += 64) {
        transform(bytes + i);
    }
    // Fewer than 64 bytes remain. 150 bytes into an empty buffer make two blocks and leave 22
    // here, which the next call finds as used.
    std::memcpy(buffer_, bytes + i, length - i);
}

void MD5::update(const char* bytes, size_t length) {
    update(reinterpret_cast<const unsigned char*>(bytes), length);
}

void MD5::update(FILE* file) {
    if (file == nullptr) {
        return;
    }
    unsigned char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        update(chunk, n);
    }
}

MD5& MD5::finalize() {
    if (finalized_) {
        return *this;
    }
    // The length is captured before padding, because update counts the padding bytes too.
    unsigned char length[8];
    for (int i = 0; i < 8; ++i) {
        length[i] = static_cast<unsigned char>(bitCount_ >> (8 * i));
    }
    static const unsigned char padding[64] = {0x80};
    size_t used = static_cast<size_t>((bitCount_ / 8) % 64);
    // Pads to 56 bytes modulo 64, leaving room for the 8 length bytes, and always adds at least
    // the 0x80: 55 used takes 1, 56 used takes 64.
    size_t padLength = used < 56 ? 56 - used : 120 - used;
    update(padding, padLength);
    update(length, 8);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            digest_[i * 4 + j] = static_cast<unsigned char>(state_[i] >> (8 * j));
        }
    }
    // Set only now, since update ignores its input once this is true.
    finalized_ = true;
    return *this;
}

std::vector<unsigned char> MD5::raw_digest() const {
    if (!finalized_) {
        return {};
    }
    return std::vector<unsigned char>(digest_, digest_ + 16);
}

std::string MD5::hex_digest() const {
    if (!finalized_) {
        return std::string();
    }
    static const char hex[] = "0123456789abcdef";
    std::string out(32, '0');
    for (int i = 0; i < 16; ++i) {
        out[i * 2] = hex[digest_[i] >> 4];
        out[i * 2 + 1] = hex[digest_[i] & 15];
    }
    return out;
}
