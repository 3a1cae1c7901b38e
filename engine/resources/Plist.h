#pragma once
// A small reader for XML property lists: dictionaries, arrays, strings, integers, reals and
// booleans. Used for sprite sheets and particle descriptions (see docs/DATA_FORMATS.md).
//
// The XML is parsed by pugixml and turned into a flat run of tokens (PlistDocument); PlistValue builds a tree
// from them, and readers that need no tree (sprite sheets) walk the tokens themselves.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct PlistToken {
    enum class Kind : std::uint8_t { DictBegin, DictEnd, ArrayBegin, ArrayEnd, Key, String, Integer, Real, True, False };
    Kind kind;
    std::uint32_t text = 0, size = 0;   // a key's, string's or number's text in PlistDocument::texts
    double number = 0;                  // an integer's or real's value (checked as it is read)
};

// A property list as tokens in document order. A dictionary's tokens are a key and a value in
// turn, a value being one token or a whole DictBegin..DictEnd or ArrayBegin..ArrayEnd run.
struct PlistDocument {
    std::vector<PlistToken> tokens;
    std::string texts;   // every text, each followed by a NUL

    std::string_view text(const PlistToken& token) const { return {texts.data() + token.text, token.size}; }
    // The index just past the value that starts at `at`.
    std::size_t skip(std::size_t at) const;

    // Reads a whole document: its top value (inside <plist> when there is one). False with
    // `error` set ("line N: ...") when it is not a property list.
    static bool read(std::string_view xml, PlistDocument& out, std::string& error);
    // The deepest nesting read; deeper documents are refused.
    static constexpr int kMaxDepth = 256;
};

class PlistValue {
public:
    enum class Kind { None, Dict, Array, String, Integer, Real, Bool };

    Kind kind() const { return kind_; }
    bool isDict() const { return kind_ == Kind::Dict; }

    // Numbers read as numbers; strings are parsed; booleans are 0/1; anything else `fallback`.
    double number(double fallback = 0) const;
    bool boolean(bool fallback = false) const;
    const std::string& text() const { return text_; }

    // Dictionary access; a missing key gives an empty value (kind None).
    const PlistValue& operator[](const std::string& key) const;
    bool has(const std::string& key) const { return dict_.count(key) != 0; }
    // Keys in document order.
    const std::vector<std::string>& keys() const { return keyOrder_; }
    const std::vector<PlistValue>& items() const { return array_; }

    // Parses a whole document; false with `error` set when it is not a property list.
    static bool parse(const std::string& xml, PlistValue& out, std::string& error);
    // Reads a resource file and parses it; false (and a log line) on any failure.
    static bool load(const std::string& name, PlistValue& out);
    // The value whose tokens start at `at` in `document` (a repeated key: the last one counts).
    static PlistValue from(const PlistDocument& document, std::size_t at);

private:
    Kind kind_ = Kind::None;
    std::string text_;
    double number_ = 0;
    std::map<std::string, PlistValue> dict_;
    std::vector<std::string> keyOrder_;
    std::vector<PlistValue> array_;
};
