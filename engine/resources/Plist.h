#pragma once
// A small reader for XML property lists: dictionaries, arrays, strings, integers, reals and
// booleans. Used for sprite sheets and particle descriptions (see docs/DATA_FORMATS.md).
#include <map>
#include <memory>
#include <string>
#include <vector>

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

private:
    friend struct PlistBuilder;
    Kind kind_ = Kind::None;
    std::string text_;
    double number_ = 0;
    std::map<std::string, PlistValue> dict_;
    std::vector<std::string> keyOrder_;
    std::vector<PlistValue> array_;
};
