#pragma once
// Base64 text of bytes: the standard alphabet, "=" padding, no line breaks.
#include <cstddef>
#include <string>

class CBase64 {
public:
    // Replaces `out` with the Base64 text of `count` bytes; always true.
    static bool Encode(const unsigned char* bytes, size_t count, std::string& out);
};
