#pragma once
// The MD5 message digest: construct, update with bytes (or a whole open file), finalize, then
// read the digest. Before finalize the digest is empty.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class MD5 {
public:
    MD5();
    // Digest of a whole text, finalized at once.
    explicit MD5(const std::string& text);

    void update(const unsigned char* bytes, size_t length);
    void update(const char* bytes, size_t length);
    // Reads the file from its current position to its end; the caller closes it.
    void update(FILE* file);
    MD5& finalize();

    // 16 bytes, or nothing before finalize.
    std::vector<unsigned char> raw_digest() const;
    // 32 lowercase hexadecimal characters, or "" before finalize.
    std::string hex_digest() const;

private:
    void transform(const unsigned char block[64]);

    uint32_t state_[4];
    uint64_t bitCount_ = 0;
    unsigned char buffer_[64];
    unsigned char digest_[16];
    bool finalized_ = false;
};
