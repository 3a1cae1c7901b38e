#include "StringUtil.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>

namespace {

// Start of the number in `text`: past leading white space and a '+' sign.
const char* numberStart(const std::string& text) {
    const char* p = text.c_str();
    while (*p != '\0' && std::isspace(static_cast<unsigned char>(*p))) {
        ++p;
    }
    if (*p == '+' && p[1] != '-') {
        ++p;
    }
    return p;
}

}  // namespace

void StringUtil::trim(std::string& text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    size_t last = text.find_last_not_of(' ');
    text = text.substr(first, last - first + 1);
}

bool StringUtil::StrToNumber(const std::string& text, int& out, TypeCategoryBase) {
    const char* p = numberStart(text);
    const char* end = text.c_str() + text.size();
    long long v = 0;
    auto res = std::from_chars(p, end, v);
    if (res.ec == std::errc::result_out_of_range || (res.ec == std::errc() && (v > INT_MAX || v < INT_MIN))) {
        out = (*p == '-') ? INT_MIN : INT_MAX;  // saturate like stream extraction
    } else if (res.ec != std::errc()) {
        out = 0;
    } else {
        out = static_cast<int>(v);
    }
    return true;
}

bool StringUtil::StrToNumber(const std::string& text, float& out, TypeCategoryBase) {
    const char* p = numberStart(text);
    const char* end = text.c_str() + text.size();
    float v = 0;
    auto res = std::from_chars(p, end, v, std::chars_format::general);
    out = (res.ec == std::errc()) ? v : 0.0f;
    return true;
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
    out.assign(buf, res.ptr);
    return true;
}
