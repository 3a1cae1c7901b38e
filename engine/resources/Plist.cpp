/*
 * Turns XML property lists into a flat run of tokens and, where wanted, into a tree of PlistValue.
 * PlistDocument::read lets pugixml parse the text, picks the one top value and has Reader check
 * its shape while appending tokens and texts. PlistValue::from then builds the tree without checks
 * of its own, relying on Reader for closed containers and a value after each key. PlistValue::load
 * adds the file lookup and the logging around this.
 */
#include "engine/resources/Plist.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/resources/FileUtil.h"

namespace {
enum class Element : std::uint8_t { Plist, Dict, Array, Key, String, Integer, Real, True, False, Unknown };

// The first letter selects the one name worth comparing, which works because no two names share a
// first letter; a new name with a letter already taken needs a second comparison in that case.
// Matching is case-sensitive, and an empty name is Unknown.
Element elementNamed(const char* name) {
    switch (name[0]) {
        case 'k': if (std::strcmp(name, "key") == 0) return Element::Key; break;
        case 'i': if (std::strcmp(name, "integer") == 0) return Element::Integer; break;
        case 'r': if (std::strcmp(name, "real") == 0) return Element::Real; break;
        case 's': if (std::strcmp(name, "string") == 0) return Element::String; break;
        case 'd': if (std::strcmp(name, "dict") == 0) return Element::Dict; break;
        case 'a': if (std::strcmp(name, "array") == 0) return Element::Array; break;
        case 't': if (std::strcmp(name, "true") == 0) return Element::True; break;
        case 'f': if (std::strcmp(name, "false") == 0) return Element::False; break;
        case 'p': if (std::strcmp(name, "plist") == 0) return Element::Plist; break;
        default: break;
    }
    return Element::Unknown;
}

// `size` bytes of number text at `text` (NUL-terminated) as strtod reads them, the whole text
// taken; plain decimal integers, nearly every number of a sheet, without strtod.
bool readNumber(const char* text, std::size_t size, double& out) {
    std::size_t at = text[0] == '-' ? 1 : 0;
    // Up to 15 digits stay below 2^53, so each step is exact in a double: "-120" skips the sign,
    // gathers 120 and gives -120. Requiring a digit's place after the sign keeps "" and "-" from
    // being accepted as 0. Text such as "1.5" stops the loop early and goes to strtod.
    if (size > at && size - at <= 15) {
        double value = 0;
        std::size_t i = at;
        for (; i < size && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
        if (i == size) {
            out = at ? -value : value;
            return true;
        }
    }
    char* end = nullptr;
    out = std::strtod(text, &end);
    // strtod must have consumed everything, so "12px" and empty text are refused.
    return size > 0 && end == text + size;
}

// Turns the parsed XML into tokens, checking the property list's shape on the way: a <dict>
// holds keys and values in turn, a text element holds only text, and so on.
class Reader {
public:
    // Keeps a view and a reference, so the XML text and the document must both outlive the reader.
    Reader(std::string_view xml, PlistDocument& out) : xml_(xml), out_(out) {}

    // Appends the tokens of one value, calling itself for nested ones. The top value has depth 1,
    // so depth 256 is read and 257 refused; the limit also bounds the recursion of
    // PlistValue::from over the same tokens.
    bool value(const pugi::xml_node& node, int depth) {
        if (depth > PlistDocument::kMaxDepth)
            return fail(node, "nested more than " + std::to_string(PlistDocument::kMaxDepth) + " deep");
        const Element element = elementNamed(node.name());
        switch (element) {
            case Element::Dict: {
                token(PlistToken::Kind::DictBegin);
                // Index of the latest key's token, kept for error messages; unlike a pointer it
                // survives the token vector growing.
                std::uint32_t key = 0;
                bool wantsValue = false;
                for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
                    if (child.type() != pugi::node_element) continue;   // the layout's white space
                    const bool isKey = elementNamed(child.name()) == Element::Key;
                    if (!wantsValue && !isKey)
                        return fail(child, "expected <key> in <dict>, found <" + std::string(child.name()) + ">");
                    if (wantsValue && isKey) return fail(child, "key \"" + keyText(key) + "\" has no value");
                    // Taken before text() appends the key, so it is the index that token is about
                    // to get.
                    if (isKey) key = std::uint32_t(out_.tokens.size());
                    if (!(isKey ? text(child, PlistToken::Kind::Key) : value(child, depth + 1))) return false;
                    // A key must be followed by a value and a value by another key or the end.
                    wantsValue = isKey;
                }
                if (wantsValue) return fail(node, "key \"" + keyText(key) + "\" has no value");
                token(PlistToken::Kind::DictEnd);
                return true;
            }
            case Element::Array:
                token(PlistToken::Kind::ArrayBegin);
                for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
                    if (child.type() != pugi::node_element) continue;
                    if (elementNamed(child.name()) == Element::Key) return fail(child, "a <key> outside a <dict>");
                    if (!value(child, depth + 1)) return false;
                }
                token(PlistToken::Kind::ArrayEnd);
                return true;
            case Element::String: return text(node, PlistToken::Kind::String);
            case Element::Integer: return text(node, PlistToken::Kind::Integer);
            case Element::Real: return text(node, PlistToken::Kind::Real);
            case Element::True:
            case Element::False:
                // Only elements inside are refused; other content is passed over.
                if (pugi::xml_node inside = node.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; }))
                    return fail(inside, "an element <" + std::string(inside.name()) + "> inside a value");
                token(element == Element::True ? PlistToken::Kind::True : PlistToken::Kind::False);
                return true;
            // Reached only for a key standing as the top value, as the dictionary and array cases
            // deal with their own keys.
            case Element::Key: return fail(node, "a <key> outside a <dict>");
            default: return fail(node, "unknown element <" + std::string(node.name()) + ">");
        }
    }

    bool fail(const pugi::xml_node& node, const std::string& why) { return failAt(node.offset_debug(), why); }
    bool failAt(std::ptrdiff_t offset, const std::string& why) {
        std::size_t line = 1;
        if (offset > 0)
            for (std::size_t i = 0; i < std::size_t(offset) && i < xml_.size(); ++i) line += xml_[i] == '\n';
        error = "line " + std::to_string(line) + ": " + why;
        return false;
    }
    // Doubles as the success flag: PlistDocument::read takes an empty string to mean that nothing
    // has failed so far.
    std::string error;

private:
    void token(PlistToken::Kind kind) { out_.tokens.push_back(PlistToken{kind}); }
    std::string keyText(std::uint32_t at) const { return std::string(out_.text(out_.tokens[at])); }

    // A key, string or number: its text, the character data and sections inside it.
    bool text(const pugi::xml_node& node, PlistToken::Kind kind) {
        PlistToken made{kind};
        // An offset, not a pointer, because `texts` may move as it grows.
        made.text = std::uint32_t(out_.texts.size());
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() == pugi::node_element)
                return fail(child, "an element <" + std::string(child.name()) + "> inside a value");
            // Pieces are joined, so "a<![CDATA[b]]>c" gives "abc".
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) out_.texts += child.value();
        }
        made.size = std::uint32_t(out_.texts.size() - made.text);
        // Added after the size is taken, so it is not counted, and before readNumber, whose strtod
        // call needs the terminator.
        out_.texts.push_back('\0');
        if ((kind == PlistToken::Kind::Integer || kind == PlistToken::Kind::Real) &&
            !readNumber(out_.texts.data() + made.text, made.size, made.number))
            return fail(node, "bad number \"" + std::string(out_.text(made)) + "\"");
        out_.tokens.push_back(made);
        return true;
    }

    std::string_view xml_;
    PlistDocument& out_;
};
}  // namespace

bool PlistDocument::read(std::string_view xml, PlistDocument& out, std::string& error) {
    out.tokens.clear();
    out.texts.clear();
    // About what a sheet needs (a token for every 22 bytes, a fifth of the bytes as texts), so
    // neither grows more than once.
    out.tokens.reserve(xml.size() / 16);
    out.texts.reserve(xml.size() / 4);
    Reader reader(xml, out);
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        // As a fragment, so that text beside the document's element is kept, and refused below.
        document.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_fragment, pugi::encoding_utf8);
    pugi::xml_node top;
    bool read = false;
    if (!parsed) {
        reader.failAt(parsed.offset, parsed.description());
    } else {
        // One element at the top, nothing but layout, comments and declarations around it.
        for (pugi::xml_node node = document.first_child(); node && reader.error.empty(); node = node.next_sibling()) {
            // White space between elements makes no text node under parse_default, so ordinary
            // layout does not trip the refusal below.
            if (node.type() == pugi::node_element && !top) top = node;
            else if (node.type() == pugi::node_element || node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
                reader.fail(node, "more than the document's element at its top");
        }
        if (reader.error.empty() && !top) reader.failAt(0, "no element");
        // The <plist> wrapper is optional: a bare <dict> at the top is read as the value itself.
        if (reader.error.empty() && elementNamed(top.name()) == Element::Plist) {
            pugi::xml_node value;
            for (pugi::xml_node node = top.first_child(); node && reader.error.empty(); node = node.next_sibling()) {
                if (node.type() != pugi::node_element) continue;
                if (value) reader.fail(node, "more than one value in <plist>");
                value = node;
            }
            if (reader.error.empty() && !value) reader.fail(top, "empty property list");
            // Null when <plist> was empty, but then the error is set and the value is not read
            // below.
            top = value;
        }
        read = reader.error.empty() && reader.value(top, 1);
    }
    if (!read) {
        error = reader.error;
        out.tokens.clear();
        out.texts.clear();
    }
    return read;
}

// Counts containers opened and closed until the depth is back at 0. For DictBegin, Key, Integer,
// DictEnd, skip(0) gives 4; a single-token value gives `at` + 1 because the body runs before the
// test. `at` must be the start of a value.
std::size_t PlistDocument::skip(std::size_t at) const {
    int depth = 0;
    do {
        switch (tokens[at].kind) {
            case PlistToken::Kind::DictBegin:
            case PlistToken::Kind::ArrayBegin: ++depth; break;
            case PlistToken::Kind::DictEnd:
            case PlistToken::Kind::ArrayEnd: --depth; break;
            default: break;
        }
        ++at;
    } while (depth > 0);
    return at;
}

// Texts and keys are copied, so the tree does not depend on the document afterwards.
PlistValue PlistValue::from(const PlistDocument& document, std::size_t at) {
    PlistValue value;
    const PlistToken& token = document.tokens[at];
    switch (token.kind) {
        case PlistToken::Kind::DictBegin:
            value.kind_ = Kind::Dict;
            for (++at; document.tokens[at].kind != PlistToken::Kind::DictEnd; at = document.skip(at)) {
                // The increment steps from the key to its value, where both from() and the loop's
                // skip() must start. Keys a, b, a leave the order a, b, since a repeated key
                // replaces the value but is not listed again.
                auto [entry, added] = value.dict_.try_emplace(std::string(document.text(document.tokens[at++])));
                if (added) value.keyOrder_.push_back(entry->first);
                entry->second = from(document, at);   // a repeated key: the last one counts
            }
            break;
        case PlistToken::Kind::ArrayBegin:
            value.kind_ = Kind::Array;
            for (++at; document.tokens[at].kind != PlistToken::Kind::ArrayEnd; at = document.skip(at))
                value.array_.push_back(from(document, at));
            break;
        case PlistToken::Kind::String:
            value.kind_ = Kind::String;
            value.text_ = document.text(token);
            break;
        case PlistToken::Kind::Integer:
        case PlistToken::Kind::Real:
            value.kind_ = token.kind == PlistToken::Kind::Integer ? Kind::Integer : Kind::Real;
            value.text_ = document.text(token);
            value.number_ = token.number;
            break;
        case PlistToken::Kind::True:
        case PlistToken::Kind::False:
            value.kind_ = Kind::Bool;
            // Stored as a number so that number() and boolean() can treat it like the numeric
            // kinds.
            value.number_ = token.kind == PlistToken::Kind::True ? 1 : 0;
            break;
        default: break;
    }
    return value;
}

double PlistValue::number(double fallback) const {
    switch (kind_) {
        case Kind::Integer:
        case Kind::Real:
        case Kind::Bool:
            return number_;
        case Kind::String: {
            char* end = nullptr;
            double value = std::strtod(text_.c_str(), &end);
            // A leading number is enough here, unlike in an <integer> or <real>: the string "12px"
            // gives 12, while "px" gives the fallback.
            return end != text_.c_str() ? value : fallback;
        }
        default:
            return fallback;
    }
}

bool PlistValue::boolean(bool fallback) const {
    if (kind_ == Kind::Bool || kind_ == Kind::Integer || kind_ == Kind::Real) return number_ != 0;
    // Any other string is false, whatever the fallback; that serves only dictionaries, arrays and
    // missing values.
    if (kind_ == Kind::String) return text_ == "true" || text_ == "1";
    return fallback;
}

const PlistValue& PlistValue::operator[](const std::string& key) const {
    // One shared empty value stands for every missing key, so chained lookups such as
    // root["a"]["b"] need no checks between. A value that is not a dictionary has no entries and
    // ends here too.
    static const PlistValue empty;
    auto found = dict_.find(key);
    return found == dict_.end() ? empty : found->second;
}

bool PlistValue::parse(const std::string& xml, PlistValue& out, std::string& error) {
    out = PlistValue();
    PlistDocument document;
    if (!PlistDocument::read(xml, document, error)) return false;
    // A successful read leaves at least one token, so index 0 exists.
    out = from(document, 0);
    return true;
}

bool PlistValue::load(const std::string& name, PlistValue& out) {
    std::string xml;
    // readFile has logged the reason already. `out` is untouched on this path, whereas a parse
    // failure leaves it empty.
    if (!FileUtil::instance().readFile(name, xml)) return false;
    std::string error;
    if (!parse(xml, out, error)) {
        logLine("bad property list %s: %s", name.c_str(), error.c_str());
        return false;
    }
    return true;
}
