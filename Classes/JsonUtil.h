#pragma once
// Reads JSON text into bound records and writes records as compact JSON.
//
// Parsing uses a rapidjson document (UTF-8, memory-pool allocator, default flags). Records are
// bound through their field list (TForEach.h): reading visits the fields in declaration order and
// stops at the first failing one, so earlier fields keep what was read and later ones keep their
// old values. A missing key fails a number, string or array field; a missing nested record is not
// an error and leaves the record as it was. A value of the wrong JSON type (a string where a number
// is declared, an object where an array is declared) fails its field like a missing key.
// Reading never recurses on the machine stack and refuses text nested deeper than kMaxDepth (no
// file or reply of the game comes near it) with one log line; that is the only thing here that logs.
// Writing appends to a string stream; it needs no JSON library.
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "TForEach.h"

class JsonUtil {
public:
    using Value = rapidjson::Value;
    using Document = rapidjson::Document;

    // Objects and arrays inside one another deeper than this are refused.
    static constexpr int kMaxDepth = 64;

    // --- documents ---------------------------------------------------------------------------
    // Parses NUL-terminated `text` into `doc`; false for a null text or a parse error.
    static bool readJsonStr(const char* text, Document& doc);
    // Reads the whole file (a relative path along the resource search path, an absolute path as
    // is) and parses it; false when it is missing, empty or not JSON.
    static bool readJsonFile(const char* path, Document& doc);

    // The whole file (a relative path along the resource search path, an absolute path as is);
    // false, quietly, when it is missing or unreadable.
    static bool readWholeFile(const char* path, std::string& text);

    // --- records -----------------------------------------------------------------------------
    template <BoundRecord T>
    static bool readJsonStr(const char* text, T& record) {
        Document doc;
        return readJsonStr(text, doc) && getValue(doc, nullptr, record);
    }
    template <BoundRecord T>
    static bool readJsonFile(const char* path, T& record) {
        Document doc;
        return readJsonFile(path, doc) && getValue(doc, nullptr, record);
    }
    // The record's compact JSON text ("" if a step failed, which no field type does today).
    template <BoundRecord T>
    static std::string writeJsonStr(const T& record) {
        std::ostringstream out;
        TJsonWriteVistor writer(out);
        if (!writer.write(record)) {
            return std::string();
        }
        return out.str();
    }
    // Writes the record's text to `fileName` inside the writable directory, replacing the file;
    // true only when every byte was written.
    template <BoundRecord T>
    static bool writeJsonFile(const char* fileName, const T& record) {
        return writeTextFile(fileName, writeJsonStr(record));
    }

    // --- values ------------------------------------------------------------------------------
    // Every overload reads member `key` of the object `value`, or `value` itself when the key is
    // null or empty. False when the key is missing or the value has the wrong JSON type.
    static bool getValue(const Value& value, const char* key, int& out);
    static bool getValue(const Value& value, const char* key, unsigned int& out);
    static bool getValue(const Value& value, const char* key, long& out);
    static bool getValue(const Value& value, const char* key, unsigned long& out);
    static bool getValue(const Value& value, const char* key, long long& out);
    static bool getValue(const Value& value, const char* key, unsigned long long& out);
    static bool getValue(const Value& value, const char* key, short& out);
    static bool getValue(const Value& value, const char* key, unsigned short& out);
    static bool getValue(const Value& value, const char* key, char& out);
    static bool getValue(const Value& value, const char* key, unsigned char& out);
    // True only for the literal true; a number is accepted and reads as false.
    static bool getValue(const Value& value, const char* key, bool& out);
    static bool getValue(const Value& value, const char* key, float& out);
    static bool getValue(const Value& value, const char* key, double& out);
    // The string is cleared first, so it is empty after a failed read.
    static bool getValue(const Value& value, const char* key, std::string& out);
    // A pointer into the document (valid while it lives); null after a failed read.
    static bool getValue(const Value& value, const char* key, const char*& out);
    // The member itself; true only for a non-empty key naming a member of an object.
    static bool getValue(const Value& value, const char* key, const Value*& out);
    // Element `index` of an array.
    static bool getValue(const Value& value, int index, const Value*& out);

    // A nested record under `key`, or the record at `value` itself when the key is null or empty.
    template <BoundRecord T>
    static bool getValue(const Value& value, const char* key, T& record) {
        if (key != nullptr && *key != '\0') {
            if (!value.IsObject()) {
                return false;
            }
            auto it = value.FindMember(key);
            if (it == value.MemberEnd()) {
                return true;  // an absent nested record keeps its defaults
            }
            return readRecord(it->value, record);
        }
        return readRecord(value, record);
    }

    // An array under `key` (or `value` itself): the vector takes the array's size, existing
    // elements are overwritten field by field, new ones start from their defaults.
    template <class T>
    static bool getValue(const Value& value, const char* key, std::vector<T>& out) {
        const Value* array = member(value, key);
        if (array == nullptr || !array->IsArray()) {
            return false;
        }
        out.resize(array->Size());
        for (rapidjson::SizeType i = 0; i < array->Size(); ++i) {
            if (!getValue((*array)[i], nullptr, out[i])) {
                return false;
            }
        }
        return true;
    }

    // Appends `text` as a JSON string: quoted, with quotes, backslashes and control characters
    // escaped.
    static void appendQuoted(std::string& out, const std::string& text);

    // --- visitors ----------------------------------------------------------------------------
    // Reads field N of a record from a JSON object.
    struct TJsonReadVistor {
        const Value& object;
        template <int N, class M>
        bool operator()(Int2Type<N>, const char* key, M& member) {
            return JsonUtil::getValue(object, key, member);
        }
    };

    // Appends a record as compact JSON: {"key":value,...} with no white space.
    struct TJsonWriteVistor {
        explicit TJsonWriteVistor(std::ostream& out) : out(out) {}
        std::ostream& out;

        template <int N, class M>
        bool operator()(Int2Type<N>, const char* key, const M& member) {
            out << (N == 1 ? '{' : ',');
            writeString(key);
            out << ':';
            return write(member);
        }

        template <BoundRecord T>
        bool write(const T& record) {
            if constexpr (fieldCount<T> == 0) {
                out << "{}";
                return true;
            } else {
                if (!forEachField(record, *this)) {
                    return false;
                }
                out << '}';
                return true;
            }
        }
        template <class T>
        bool write(const std::vector<T>& values) {
            out << '[';
            for (size_t i = 0; i < values.size(); ++i) {
                if (i > 0) {
                    out << ',';
                }
                if (!write(values[i])) {
                    return false;
                }
            }
            out << ']';
            return true;
        }
        bool write(int v) { return writeSigned(v); }
        bool write(long v) { return writeSigned(v); }
        bool write(long long v) { return writeSigned(v); }
        bool write(short v) { return writeSigned(v); }
        bool write(char v) { return writeSigned(v); }  // flags: the number 0 or 1
        bool write(unsigned int v) { return writeUnsigned(v); }
        bool write(unsigned long v) { return writeUnsigned(v); }
        bool write(unsigned long long v) { return writeUnsigned(v); }
        bool write(unsigned short v) { return writeUnsigned(v); }
        bool write(unsigned char v) { return writeUnsigned(v); }
        bool write(bool v);
        bool write(float v);
        bool write(double v);
        bool write(const std::string& v) { writeString(v); return true; }

        bool writeSigned(long long v);
        bool writeUnsigned(unsigned long long v);
        void writeString(const std::string& text);
    };

private:
    template <BoundRecord T>
    static bool readRecord(const Value& value, T& record) {
        if (!value.IsObject()) {
            return false;
        }
        TJsonReadVistor reader{value};
        return forEachField(record, reader);
    }
    // Member `key` of an object, `value` itself for a null or empty key, null when missing.
    static const Value* member(const Value& value, const char* key);
    static bool writeTextFile(const char* fileName, const std::string& text);
};
