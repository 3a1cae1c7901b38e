/*
 * Parses JSON text into a rapidjson document under a nesting limit, reads typed values out of it
 * and turns single values back into text. Text comes in through readJsonStr or readJsonFile, which
 * both end in parseBounded; the getValue overloads then locate their value, most of them with
 * member, and convert it through a few shared helpers. The record templates of the header call
 * these overloads field by field and use the visitor's write functions for the way back. Failure
 * is reported by a false result, and number outputs then keep their old value.
 */
#include "JsonUtil.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <rapidjson/reader.h>

#include "engine/base/Log.h"
#include "engine/resources/FileUtil.h"

namespace {

using Value = JsonUtil::Value;

// The integer held by a JSON number without a fraction, as its 64 bits.
bool integerBits(const Value& v, uint64_t& bits) {
    // Takes everything from -2^63 to 2^63 - 1, so the unsigned branch below sees only values from
    // 2^63 up.
    if (v.IsInt64()) {
        bits = static_cast<uint64_t>(v.GetInt64());
        return true;
    }
    if (v.IsUint64()) {
        bits = v.GetUint64();
        return true;
    }
    // A number written with a fraction or exponent, such as 3.0, is held by rapidjson as a double
    // and ends here, as does an integer too large for 64 bits.
    return false;
}

// Signed members keep the low bits of the value's 32-bit integer (64 bits for long types).
template <class T>
bool readSigned32(const Value& v, T& out) {
    uint64_t bits = 0;
    if (!integerBits(v, bits)) {
        return false;
    }
    // Out-of-range values wrap instead of failing: 4294967295 gives an int of -1, and 70000 gives
    // a 16-bit short of 4464.
    out = static_cast<T>(static_cast<int32_t>(static_cast<uint32_t>(bits)));
    return true;
}

// Keeps the low 32 bits, then the low bits of the target: -1 gives 4294967295 for an unsigned int
// and 255 for an unsigned char.
template <class T>
bool readUnsigned32(const Value& v, T& out) {
    uint64_t bits = 0;
    if (!integerBits(v, bits)) {
        return false;
    }
    out = static_cast<T>(static_cast<uint32_t>(bits));
    return true;
}

template <class T>
bool read64(const Value& v, T& out) {
    uint64_t bits = 0;
    if (!integerBits(v, bits)) {
        return false;
    }
    out = static_cast<T>(bits);
    return true;
}

}  // namespace

namespace {

// Hands the reader's events to the document while counting how deep the text nests; an object or
// array past the limit stops the reader.
struct DepthLimitedHandler {
    JsonUtil::Document& doc;
    int depth = 0;
    bool tooDeep = false;

    bool enter() {
        // The count rises before the test, so with a limit of 64 the 64th level still passes and
        // the 65th ends the parse.
        if (++depth > JsonUtil::kMaxDepth) {
            tooDeep = true;
            return false;
        }
        return true;
    }
    bool Null() { return doc.Null(); }
    bool Bool(bool b) { return doc.Bool(b); }
    bool Int(int i) { return doc.Int(i); }
    bool Uint(unsigned i) { return doc.Uint(i); }
    bool Int64(int64_t i) { return doc.Int64(i); }
    bool Uint64(uint64_t i) { return doc.Uint64(i); }
    bool Double(double d) { return doc.Double(d); }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool copy) { return doc.RawNumber(s, n, copy); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return doc.String(s, n, copy); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return doc.Key(s, n, copy); }
    // The limit is checked first, so the document never receives the start of a refused object.
    bool StartObject() { return enter() && doc.StartObject(); }
    // Leaving a level lowers the count, so siblings do not add up: [[],[]] reaches depth 2, not 3.
    bool EndObject(rapidjson::SizeType n) { --depth; return doc.EndObject(n); }
    bool StartArray() { return enter() && doc.StartArray(); }
    bool EndArray(rapidjson::SizeType n) { --depth; return doc.EndArray(n); }
};

// Parses without recursion on the machine stack (the reader's own stack lives on the heap) and
// refuses text nested deeper than kMaxDepth, naming `source` in the one log line.
bool parseBounded(const char* text, size_t length, JsonUtil::Document& doc, const char* source) {
    bool ok = false;
    bool tooDeep = false;
    // Populate runs this with the document as the event receiver and takes over the built root
    // only when it returns true.
    auto generate = [&](JsonUtil::Document& target) {
        rapidjson::MemoryStream bytes(text, length);
        rapidjson::Reader reader;
        DepthLimitedHandler handler{target};
        ok = !reader.Parse<rapidjson::kParseIterativeFlag>(bytes, handler).IsError();
        tooDeep = handler.tooDeep;
        return ok;
    };
    doc.Populate(generate);
    if (!ok) {
        // Populate leaves a reused document's earlier value in place after a failure; setting it
        // to null keeps old data from being read as the new result.
        doc.SetNull();
        if (tooDeep) {
            logLine("%s: JSON nested deeper than %d levels, refused", source, JsonUtil::kMaxDepth);
        }
    }
    return ok;
}

}  // namespace

bool JsonUtil::readJsonStr(const char* text, Document& doc) {
    if (text == nullptr) {
        return false;
    }
    return parseBounded(text, std::strlen(text), doc, "JSON text");
}

bool JsonUtil::readWholeFile(const char* path, std::string& text) {
    // Cleared up front, so the early returns below leave an empty text rather than the caller's
    // old one.
    text.clear();
    if (path == nullptr || *path == '\0') {
        return false;
    }
    FileUtil& files = FileUtil::instance();
    if (files.fullPath(path).empty()) {
        return false;  // a missing file is the caller's business to report
    }
    return files.readFile(path, text);
}

bool JsonUtil::readJsonFile(const char* path, Document& doc) {
    std::string text;
    if (!readWholeFile(path, text) || text.empty()) {
        return false;
    }
    // The reader copies strings into the document's own memory, so the document stays valid after
    // `text` is destroyed here.
    return parseBounded(text.c_str(), text.size(), doc, path);
}

// The null-key case lets one overload serve both uses: the vector reader passes each array element
// as `value` with a null key. With a duplicated key the first member is returned.
const JsonUtil::Value* JsonUtil::member(const Value& value, const char* key) {
    if (key == nullptr || *key == '\0') {
        return &value;
    }
    // FindMember asserts on anything but an object, so the type must be tested first.
    if (!value.IsObject()) {
        return nullptr;
    }
    auto it = value.FindMember(key);
    return it == value.MemberEnd() ? nullptr : &it->value;
}

bool JsonUtil::getValue(const Value& value, const char* key, int& out) {
    const Value* v = member(value, key);
    return v != nullptr && readSigned32(*v, out);
}
bool JsonUtil::getValue(const Value& value, const char* key, short& out) {
    const Value* v = member(value, key);
    return v != nullptr && readSigned32(*v, out);
}
// A char is a small number here, not a letter: the JSON string "a" is refused, and 300 keeps its
// low byte, 44.
bool JsonUtil::getValue(const Value& value, const char* key, char& out) {
    const Value* v = member(value, key);
    return v != nullptr && readSigned32(*v, out);
}
bool JsonUtil::getValue(const Value& value, const char* key, unsigned int& out) {
    const Value* v = member(value, key);
    return v != nullptr && readUnsigned32(*v, out);
}
bool JsonUtil::getValue(const Value& value, const char* key, unsigned short& out) {
    const Value* v = member(value, key);
    return v != nullptr && readUnsigned32(*v, out);
}
bool JsonUtil::getValue(const Value& value, const char* key, unsigned char& out) {
    const Value* v = member(value, key);
    return v != nullptr && readUnsigned32(*v, out);
}
bool JsonUtil::getValue(const Value& value, const char* key, long& out) {
    const Value* v = member(value, key);
    return v != nullptr && read64(*v, out);
}
bool JsonUtil::getValue(const Value& value, const char* key, unsigned long& out) {
    const Value* v = member(value, key);
    return v != nullptr && read64(*v, out);
}
bool JsonUtil::getValue(const Value& value, const char* key, long long& out) {
    const Value* v = member(value, key);
    return v != nullptr && read64(*v, out);
}
bool JsonUtil::getValue(const Value& value, const char* key, unsigned long long& out) {
    const Value* v = member(value, key);
    return v != nullptr && read64(*v, out);
}

bool JsonUtil::getValue(const Value& value, const char* key, bool& out) {
    const Value* v = member(value, key);
    if (v == nullptr || !(v->IsBool() || v->IsNumber())) {
        return false;
    }
    out = v->IsTrue();
    return true;
}

bool JsonUtil::getValue(const Value& value, const char* key, double& out) {
    const Value* v = member(value, key);
    if (v == nullptr || !v->IsNumber()) {
        return false;
    }
    // GetDouble also converts numbers held as integers, so 5 and 5.0 both read as 5; integers
    // beyond 2^53 may be rounded.
    out = v->GetDouble();
    return true;
}

bool JsonUtil::getValue(const Value& value, const char* key, float& out) {
    // Goes through a local double, so `out` is touched only after a successful read.
    double d = 0;
    if (!getValue(value, key, d)) {
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool JsonUtil::getValue(const Value& value, const char* key, std::string& out) {
    out.clear();
    const Value* v = member(value, key);
    if (v == nullptr || !v->IsString()) {
        return false;
    }
    out.assign(v->GetString(), v->GetStringLength());
    return true;
}

bool JsonUtil::getValue(const Value& value, const char* key, const char*& out) {
    out = nullptr;
    const Value* v = member(value, key);
    if (v == nullptr || !v->IsString()) {
        return false;
    }
    out = v->GetString();
    return true;
}

// Does not go through member, so a null key fails instead of meaning `value` itself. On failure
// `out` keeps its old pointer, unlike the string pointer overload above.
bool JsonUtil::getValue(const Value& value, const char* key, const Value*& out) {
    if (key == nullptr || !value.IsObject()) {
        return false;
    }
    auto it = value.FindMember(key);
    if (it == value.MemberEnd()) {
        return false;
    }
    out = &it->value;
    return true;
}

bool JsonUtil::getValue(const Value& value, int index, const Value*& out) {
    // The sign is tested before the cast, which would turn -1 into a huge index, and the size
    // before the access, because rapidjson merely asserts on a bad index.
    if (!value.IsArray() || index < 0 || static_cast<rapidjson::SizeType>(index) >= value.Size()) {
        return false;
    }
    out = &value[static_cast<rapidjson::SizeType>(index)];
    return true;
}

bool JsonUtil::writeTextFile(const char* fileName, const std::string& text) {
    if (fileName == nullptr || *fileName == '\0') {
        return false;
    }
    return FileUtil::writeFile(FileUtil::instance().writablePath(fileName), text);
}

// --- writer --------------------------------------------------------------------------------

bool JsonUtil::TJsonWriteVistor::writeSigned(long long v) {
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room. to_chars writes no terminator, hence the length from res.ptr, and it ignores
    // the stream's locale, which could otherwise insert digit grouping.
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.write(buf, res.ptr - buf);
    return true;
}

bool JsonUtil::TJsonWriteVistor::writeUnsigned(unsigned long long v) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.write(buf, res.ptr - buf);
    return true;
}

bool JsonUtil::TJsonWriteVistor::write(bool v) {
    out << (v ? "true" : "false");
    return true;
}

bool JsonUtil::TJsonWriteVistor::write(double v) {
    if (!std::isfinite(v)) {
        out << '0';  // JSON has no infinities or NaN
        return true;
    }
    // The shortest form of a double needs at most 24 characters, so 32 is enough.
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);  // shortest text that reads back the same
    out.write(buf, res.ptr - buf);
    return true;
}

// Has its own conversion because widening would lengthen the text: 0.1f is written as 0.1, while
// as a double it would become 0.10000000149011612.
bool JsonUtil::TJsonWriteVistor::write(float v) {
    if (!std::isfinite(v)) {
        out << '0';
        return true;
    }
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.write(buf, res.ptr - buf);
    return true;
}

void JsonUtil::appendQuoted(std::string& out, const std::string& text) {
    static const char hex[] = "0123456789abcdef";
    out += '"';
    // Reading the bytes as unsigned keeps UTF-8 bytes from 0x80 up out of the control character
    // branch, so they are copied unchanged.
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

void JsonUtil::TJsonWriteVistor::writeString(const std::string& text) {
    std::string quoted;
    // Room for the text and its two quotes; escapes make the string grow further.
    quoted.reserve(text.size() + 2);
    appendQuoted(quoted, text);
    out << quoted;
}
