#pragma once
// Text helpers and the cell conversions of CSV tables.
//
// A CSV record is bound by position: field N of its field list (TForEach.h) sits in column N - 1.
// Number cells hold one decimal number; list cells hold numbers separated by commas (a trailing
// comma adds nothing, an empty cell is an empty list). Non-numeric text reads as 0.
#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "TForEach.h"

// Tags that pick the conversion of a field: a single number, or a list of numbers.
struct TypeCategoryBase {};
struct TypeCategoryKnow {};

template <class T>
struct TypeCategory {
    using type = TypeCategoryBase;
};
template <class T>
struct TypeCategory<std::vector<T>> {
    using type = TypeCategoryKnow;
};

class StringUtil {
public:
    // Removes leading and trailing spaces (only ' ', not tabs).
    static void trim(std::string& text);

    // One number from the text: leading blanks skipped, trailing text ignored, 0 when the text
    // holds no number. Always true.
    static bool StrToNumber(const std::string& text, int& out, TypeCategoryBase = {});
    static bool StrToNumber(const std::string& text, float& out, TypeCategoryBase = {});
    // The same for the characters [begin, end).
    static bool StrToNumber(const char* begin, const char* end, int& out);
    static bool StrToNumber(const char* begin, const char* end, float& out);
    // The comma-separated numbers of the text, appended to `out`. Always true.
    template <class T>
    static bool StrToNumber3(const std::string& text, std::vector<T>& out, TypeCategoryKnow = {}) {
        const char* p = text.data();
        const char* end = p + text.size();
        out.reserve(out.size() + static_cast<size_t>(std::count(p, end, ',')) + 1);
        while (true) {
            const char* comma = static_cast<const char*>(std::memchr(p, ',', static_cast<size_t>(end - p)));
            if (comma == nullptr) {
                if (p < end) {  // nothing after a trailing comma
                    T v{};
                    StrToNumber(p, end, v);
                    out.push_back(v);
                }
                return true;
            }
            T v{};
            StrToNumber(p, comma, v);
            out.push_back(v);
            p = comma + 1;
        }
    }

    // Decimal text of the value (floats in their shortest form that reads back the same).
    static bool NumberToStr(int value, std::string& out, TypeCategoryBase = {});
    static bool NumberToStr(float value, std::string& out, TypeCategoryBase = {});
    // Every element followed by the separator, the last one too ("1,2,3,").
    template <class T>
    static bool NumberToStr(const std::vector<T>& values, std::string& out, char separator) {
        out.clear();
        std::string piece;
        for (const T& v : values) {
            NumberToStr(v, piece, TypeCategoryBase());
            out += piece;
            out += separator;
        }
        return true;
    }

    // Field visitor: field N from column N - 1 of a row; false when the row is too short.
    struct TStrToNumber {
        const std::vector<std::string>& row;
        template <int N, class M>
        bool operator()(Int2Type<N>, const char*, M& member) {
            if (row.size() < static_cast<size_t>(N)) {
                return false;
            }
            if constexpr (std::is_same_v<typename TypeCategory<M>::type, TypeCategoryKnow>) {
                return StrToNumber3(row[N - 1], member, TypeCategoryKnow());
            } else {
                return StrToNumber(row[N - 1], member, TypeCategoryBase());
            }
        }
    };

    // Field visitor: the cell text of field N, appended to a row (lists with a comma separator).
    struct TNumberToStr {
        std::vector<std::string>& row;
        template <int N, class M>
        bool operator()(Int2Type<N>, const char*, const M& member) {
            std::string cell;
            bool ok = false;
            if constexpr (std::is_same_v<typename TypeCategory<M>::type, TypeCategoryKnow>) {
                ok = NumberToStr(member, cell, ',');
            } else {
                ok = NumberToStr(member, cell, TypeCategoryBase());
            }
            row.push_back(std::move(cell));
            return ok;
        }
    };
};
