/*
 * Trims spaces and converts between numbers and text. Reading goes through from_chars, which
 * ignores the locale and stops at the first character that does not belong to the number, so
 * "12px" gives 12. The conversions return true even for unusable text, which reads as 0, so the
 * result cannot be used to detect bad input.
 */
#include "StringUtil.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>

namespace {

// Start of the number in [p, end): past leading white space and a '+' sign.
const char* numberStart(const char* p, const char* end) {
    while (p < end && std::isspace(static_cast<unsigned char>(*p))) {
        ++p;
    }
    // from_chars rejects a leading plus, so it is skipped here. In "+-5" it stays, and the text
    // reads as 0.
    if (p + 1 < end && *p == '+' && p[1] != '-') {
        ++p;
    }
    return p;
}

}  // namespace

void StringUtil::trim(std::string& text) {
    // Only spaces count; tabs and line breaks stay.
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    size_t last = text.find_last_not_of(' ');
    text = text.substr(first, last - first + 1);
}

bool StringUtil::StrToNumber(const char* begin, const char* end, int& out) {
    const char* p = numberStart(begin, end);
    long long v = 0;
    auto res = std::from_chars(p, end, v);
    // 3000000000 fits a long long but not an int, so it becomes INT_MAX. Past long long v is not
    // set, hence the sign is read from the text.
    if (res.ec == std::errc::result_out_of_range || (res.ec == std::errc() && (v > INT_MAX || v < INT_MIN))) {
        out = (p < end && *p == '-') ? INT_MIN : INT_MAX;  // saturate like stream extraction
    } else if (res.ec != std::errc()) {
        out = 0;
    } else {
        out = static_cast<int>(v);
    }
    return true;
}

bool StringUtil::StrToNumber(const char* begin, const char* end, float& out) {
    const char* p = numberStart(begin, end);
    float v = 0;
    auto res = std::from_chars(p, end, v, std::chars_format::general);
    // A number too large for a float, such as 1e50, gives 0 and does not saturate as the int
    // version does.
    out = (res.ec == std::errc()) ? v : 0.0f;
    return true;
}

bool StringUtil::StrToNumber(const std::string& text, int& out, TypeCategoryBase) {
    return StrToNumber(text.data(), text.data() + text.size(), out);
}

bool StringUtil::StrToNumber(const std::string& text, float& out, TypeCategoryBase) {
    return StrToNumber(text.data(), text.data() + text.size(), out);
}

bool StringUtil::NumberToStr(int value, std::string& out, TypeCategoryBase) {
    out = std::to_string(value);
    return true;
}

bool StringUtil::NumberToStr(float value, std::string& out, TypeCategoryBase) {
    if (!std::isfinite(value)) {
        out = "0";
        return true;
    }
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    // to_chars writes the shortest text that reads back to the same float and no closing zero, so
    // the length comes from res.ptr.
    out.assign(buf, res.ptr);
    return true;
}
