/*
 * Gathers the report's fields from the host and writes them as one JSON array of bounded length.
 * loginArray splits each text into escaped pieces, measures them, finds one byte limit shared by
 * all the texts and joins whole pieces up to it. As cuts fall between pieces, a shortened text
 * still parses.
 */
#include "StatisticsLogin.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "HostBridge.h"

namespace {

// Empty text is not decimal, so an empty channel is written as a quoted empty text instead of
// leaving a gap between commas.
bool isDecimal(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// One character of the text (a UTF-8 sequence stays whole) and its escaped form.
struct Piece {
    std::string escaped;
};

std::vector<Piece> escapedPieces(const std::string& text) {
    std::vector<Piece> pieces;
    // The header has no increment: each branch moves i past the bytes its piece has used.
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        Piece piece;
        if (c == '"' || c == '\\') {
            piece.escaped = {'\\', static_cast<char>(c)};
            ++i;
        } else if (c < 0x20) {
            char code[8];
            // A line feed (0x0A) becomes six characters ending in 000a; with the closing zero that
            // takes 7 of the 8 bytes.
            std::snprintf(code, sizeof code, "\\u%04x", c);
            piece.escaped = code;
            ++i;
        } else {
            // A lead byte takes the continuation bytes after it, so 0xE2 0x82 0xAC makes one piece
            // of three bytes. A continuation byte without a lead becomes a piece of its own.
            size_t end = i + 1;
            if (c >= 0xC0)
                while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
            piece.escaped = text.substr(i, end - i);
            i = end;
        }
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

// The escaped text cut to at most `limit` bytes at a piece boundary.
std::string joined(const std::vector<Piece>& pieces, size_t limit) {
    std::string out;
    for (const Piece& piece : pieces) {
        // Stops at the first piece that does not fit rather than trying later ones, so the result
        // is a true beginning of the text.
        if (out.size() + piece.escaped.size() > limit) break;
        out += piece.escaped;
    }
    return out;
}

size_t escapedLength(const std::vector<Piece>& pieces) {
    size_t length = 0;
    for (const Piece& piece : pieces) length += piece.escaped.size();
    return length;
}

}  // namespace

StatisticsLogin StatisticsLogin::fromHost(HostBridge& host, int gameId, const std::string& channel) {
    StatisticsLogin login;
    login.gameId = gameId;
    login.channel = channel;
    login.versionCode = host.getVersionCode();
    login.imei = host.getImei();
    login.imsi = host.getImsi();
    login.deviceId = host.getDeviceId();
    login.platform = platformName();
    login.deviceModel = host.getDeviceModel();
    login.deviceName = host.getDeviceName();
    return login;
}

const char* StatisticsLogin::platformName() {
#if defined(__ANDROID__)
    return "Android";
#elif defined(__EMSCRIPTEN__)
    return "Emscripten";
#elif defined(__native_client__)
    return "NaCl";
#elif defined(_WIN32)
    return "Windows";
#elif defined(__APPLE__)
    return "MacOS";
#elif defined(__linux__)
    return "Linux";
#else
    return "unknown";
#endif
}

std::string StatisticsLogin::loginArray(bool* shortened) const {
    const bool bareChannel = isDecimal(channel);
    // The texts in array order after the game id; the channel first.
    const std::string* texts[] = {&channel, &versionCode, &imei, &imsi, &deviceId, &platform, &deviceModel, &deviceName};
    constexpr size_t kTexts = sizeof texts / sizeof texts[0];
    std::vector<Piece> pieces[kTexts];
    for (size_t i = 0; i < kTexts; ++i) pieces[i] = escapedPieces(*texts[i]);

    const std::string head = "[" + std::to_string(gameId);
    // Brackets, commas and quotes around everything but the texts themselves.
    const size_t frame = head.size() + 1 + kTexts + 2 * (kTexts - 1) + (bareChannel ? 0 : 2);
    // Game id 7 with a decimal channel gives a frame of 2 + 1 + 8 + 14 = 25 bytes, which leaves
    // 732 - 25 = 707 for the texts.
    const size_t budget = kMaxArrayLength > frame ? kMaxArrayLength - frame : 0;

    size_t lengths[kTexts], total = 0, longest = 0;
    for (size_t i = 0; i < kTexts; ++i) {
        lengths[i] = escapedLength(pieces[i]);
        total += lengths[i];
        longest = std::max(longest, lengths[i]);
    }
    // Over budget: the largest per-text limit at which everything fits, so the longest texts
    // give up the most.
    size_t limit = longest;
    if (total > budget) {
        // Limit 0 fits, as its sum is 0, so the search has an answer. With lengths 10, 300 and
        // 500, the rest empty and a budget of 707, it ends at 397: the first two stay whole and
        // the third is cut.
        size_t low = 0, high = longest;
        while (low < high) {
            // Rounded up so that low = middle makes progress; rounded down, low and high one apart
            // could repeat forever.
            size_t middle = (low + high + 1) / 2, sum = 0;
            for (size_t length : lengths) sum += std::min(length, middle);
            if (sum <= budget) low = middle; else high = middle - 1;
        }
        limit = low;
    }
    if (shortened) *shortened = total > budget;

    std::string out = head;
    for (size_t i = 0; i < kTexts; ++i) {
        bool quoted = i > 0 || !bareChannel;
        out += ',';
        if (quoted) out += '"';
        // A text may end a few bytes under the limit where the next piece is too long, so the
        // array can come out shorter than the maximum but not longer.
        out += joined(pieces[i], limit);
        if (quoted) out += '"';
    }
    out += ']';
    return out;
}
