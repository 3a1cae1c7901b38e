#pragma once
// What the statistics server in the client tests does with what it receives and sends: it
// checks a login body's signature and reads its array, and it can gzip a reply.
#include <zlib.h>

#include <string>

#include "MD5.h"

inline std::string base64Decode(const std::string& text) {
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=') break;
        size_t value = alphabet.find(c);
        if (value == std::string::npos) return "<not base64>";
        buffer = (buffer << 6) | unsigned(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += char((buffer >> bits) & 0xFF);
        }
    }
    return out;
}

inline std::string gzipped(const std::string& text) {
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(compressBound(uLong(text.size())) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = uInt(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// The login array carried by "sign=<32 hex>&data=<Base64>" ("%3D%3D" read as "=="), or "" when
// the form is wrong or the signature is not MD5(signText + data).
inline std::string signedLoginArray(const std::string& body, const std::string& signText) {
    if (body.rfind("sign=", 0) != 0 || body.size() < 43 || body.compare(37, 6, "&data=") != 0) return "";
    std::string data = body.substr(43);
    size_t escaped = data.find("%3D%3D");
    if (escaped != std::string::npos) data.replace(escaped, 6, "==");
    if (MD5(signText + data).hex_digest() != body.substr(5, 32)) return "";
    return base64Decode(data);
}
