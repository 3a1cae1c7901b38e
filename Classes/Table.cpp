/*
 * Keeps JSON data as a tree of nodes. A tagVariant holds one tagged value, and a tagTable adds
 * named children, with array elements named by their decimal index. Parse checks the size of the
 * document and lets convert build the tree; toString turns it back into text through appendText. A
 * table owns its children through raw pointers, so copies are deep and clearAll deletes the whole
 * subtree. The value getters are not passive: asking for another kind converts the node.
 */
#include "Table.h"

#include <cmath>
#include <cstdlib>

#include <vector>

#include "JsonUtil.h"
#include "engine/base/Log.h"
#include "engine/resources/FileUtil.h"

namespace Table {

// --- tagVariant ----------------------------------------------------------------------------

tagVariant::tagVariant(const tagVariant& other) { copyFrom(other); }

// The self test is needed because clear() would free the very string that is about to be copied.
tagVariant& tagVariant::operator=(const tagVariant& other) {
    if (this != &other) {
        clear();
        copyFrom(other);
    }
    return *this;
}

tagVariant::~tagVariant() { clear(); }

// Overwrites the value without freeing anything, so the node must not own a string when this is
// called: it is either newly constructed or just cleared.
void tagVariant::copyFrom(const tagVariant& other) {
    m_type = other.m_type;
    if (other.m_type == TYPE_STRING) {
        m_string = new std::string(*other.m_string);
    } else {
        m_integer = other.m_integer;
    }
}

// Keeps the rule that m_string is allocated exactly while the kind is TYPE_STRING. Setting the
// current kind again keeps the value; leaving the string kind frees the text and zeroes the
// integer; entering it starts with an empty string.
void tagVariant::SetValueType(enValueType type) {
    if (type == m_type) {
        return;
    }
    if (m_type == TYPE_STRING) {
        delete m_string;
        m_integer = 0;
    }
    if (type == TYPE_STRING) {
        m_string = new std::string();
    }
    m_type = type;
}

// Resets only the node's own value; the children of a table are deleted by tagTable::clearAll.
void tagVariant::clear() {
    if (m_type == TYPE_STRING) {
        delete m_string;
    }
    m_integer = 0;
    m_type = TYPE_NONE;
}

// The pointer belongs to the node and is good only until its text or kind changes.
tagVariant::operator const char*() { return getString().c_str(); }

// On a string node this discards the text and returns 0, even for text such as "12", because
// nothing is parsed.
long long tagVariant::getInteger() {
    SetValueType(TYPE_INTEGER);
    return m_integer;
}

// On an integer node this drops the number and returns an empty string.
const std::string& tagVariant::getString() {
    SetValueType(TYPE_STRING);
    return *m_string;
}

void tagVariant::setInteger(long long value) {
    SetValueType(TYPE_INTEGER);
    m_integer = value;
}

void tagVariant::setString(const std::string& text) {
    SetValueType(TYPE_STRING);
    *m_string = text;
}

// Unlike the getters, this leaves the kind alone.
std::string tagVariant::toString() const {
    switch (m_type) {
        case TYPE_INTEGER: {
            // The longest value, -9223372036854775808, takes 20 characters and the terminator.
            char buf[24];
            std::snprintf(buf, sizeof buf, "%lld", m_integer);
            return buf;
        }
        case TYPE_STRING: {
            std::string out;
            JsonUtil::appendQuoted(out, *m_string);
            return out;
        }
        default:
            return std::string();
    }
}

// --- tagTable ------------------------------------------------------------------------------

tagTable::tagTable() = default;

// The result of Parse is not reported, so text that cannot be read shows only as an empty table.
tagTable::tagTable(const char* json) { Parse(json); }

tagTable::tagTable(const tagTable& other) : tagVariant(other) { copyMembers(other); }

tagTable& tagTable::operator=(const tagTable& other) {
    if (this != &other) {
        clearAll();
        tagVariant::operator=(other);
        copyMembers(other);
    }
    return *this;
}

tagTable::~tagTable() { clearAll(); }

// Copies the children recursively through the copy constructor. m_members must be empty
// beforehand, because emplace does not replace an existing name and the new copy would have no
// owner.
void tagTable::copyMembers(const tagTable& other) {
    for (const auto& [name, child] : other.m_members) {
        m_members.emplace(name, new tagTable(*child));
    }
}

// Deleting a child runs its own clearAll, so the whole subtree goes, and the node ends up as kind
// none.
void tagTable::clearAll() {
    for (auto& entry : m_members) {
        delete entry.second;
    }
    m_members.clear();
    clear();
}

namespace {

// Converts a parsed JSON value into `node`; false when the value cannot be held there.
bool convert(const JsonUtil::Value& value, tagTable& node) {
    if (value.IsObject()) {
        for (auto it = value.MemberBegin(); it != value.MemberEnd(); ++it) {
            tagTable* child = new tagTable();
            if (!convert(it->value, *child)) {
                // This child is not attached yet, so it has to be deleted here; those already
                // attached belong to `node` and go when Parse clears the tree.
                delete child;
                return false;
            }
            // SetMember takes over the child. If a key occurs twice, the later value replaces the
            // earlier one.
            node.SetMember(std::string(it->name.GetString(), it->name.GetStringLength()), child,
                           TYPE_OBJECT);
        }
        node.SetValueType(TYPE_OBJECT);  // an empty object is still an object
        return true;
    }
    if (value.IsArray()) {
        for (const auto& element : value.GetArray()) {
            tagTable* child = new tagTable();
            if (!convert(element, *child)) {
                delete child;
                return false;
            }
            // The current member count is the next free index, so elements are named "0", "1", "2"
            // in order.
            node.SetMember(std::to_string(node.GetMemberCount()), child, TYPE_ARRAY);
        }
        node.SetValueType(TYPE_ARRAY);
        return true;
    }
    if (value.IsString()) {
        if (node.GetValueType() == TYPE_OBJECT || node.GetValueType() == TYPE_ARRAY) {
            return false;
        }
        node.setString(std::string(value.GetString(), value.GetStringLength()));
        return true;
    }
    if (value.IsNumber()) {
        if (node.GetValueType() == TYPE_OBJECT || node.GetValueType() == TYPE_ARRAY) {
            return false;
        }
        long long n = 0;
        if (value.IsInt64()) {
            n = value.GetInt64();
        } else if (value.IsUint64()) {
            n = static_cast<long long>(value.GetUint64());
        } else {
            // Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
            n = std::llround(value.GetDouble());  // a fraction rounds to the nearest integer
        }
        node.clear();
        node.setInteger(n);
        return true;
    }
    return true;  // true, false and null hold nothing: the node stays of kind none
}

// How many values the document holds (every object, array, member and element counts once),
// counted without recursion; stops counting once past `limit`.
size_t countValues(const JsonUtil::Value& root, size_t limit) {
    size_t count = 0;
    std::vector<const JsonUtil::Value*> pending{&root};
    // Leaves with limit + 1 at most, which is enough for the caller's comparison: with a limit of
    // 3, a document of ten values returns 4.
    while (!pending.empty() && count <= limit) {
        const JsonUtil::Value* value = pending.back();
        pending.pop_back();
        ++count;
        if (value->IsObject()) {
            for (auto it = value->MemberBegin(); it != value->MemberEnd(); ++it) {
                pending.push_back(&it->value);
            }
        } else if (value->IsArray()) {
            for (const auto& element : value->GetArray()) {
                pending.push_back(&element);
            }
        }
    }
    return count;
}

}  // namespace

// A null pointer leaves the table as it was, while any other failure leaves it empty. The text
// must not be this node's own string, because clearAll frees that before the reading starts.
bool tagTable::Parse(const char* json) {
    if (json == nullptr) {
        return false;
    }
    clearAll();
    JsonUtil::Document doc;
    if (!JsonUtil::readJsonStr(json, doc)) {
        return false;
    }
    // Checked before convert, which allocates a node for every value and recurses into nested
    // ones.
    if (countValues(doc, kMaxValues) > kMaxValues) {
        logLine("JSON text holds more than %zu values, refused", kMaxValues);
        return false;
    }
    if (!convert(doc, *this)) {
        // Drops the part of the tree that was built before the failure.
        clearAll();
        return false;
    }
    return true;
}

// An unreadable or empty file returns before Parse, so the previous content is kept in that case.
bool tagTable::readJsonFile(const char* path) {
    std::string text;
    if (!JsonUtil::readWholeFile(path, text) || text.empty()) {
        return false;
    }
    return Parse(text.c_str());
}

// A table of kind none gives empty text, and readJsonFile returns false for a file like that.
bool tagTable::writeJsonFile(const char* fileName) const {
    if (fileName == nullptr || *fileName == '\0') {
        return false;
    }
    return FileUtil::writeFile(FileUtil::instance().writablePath(fileName), toString());
}

// A pure lookup: nothing is created and the kind stays as it is. The returned node remains owned
// by the table.
tagTable* tagTable::GetMember(const std::string& name) const {
    auto it = m_members.find(name);
    return it == m_members.end() ? nullptr : it->second;
}

tagTable* tagTable::GetMember(const char* name) const {
    return name == nullptr ? nullptr : GetMember(std::string(name));
}

tagTable* tagTable::GetMember(int index) const { return GetMember(std::to_string(index)); }

// Creates a missing child and thereby makes this node an object, so even reading through it can
// change the table; GetMember is the way to test for a name.
tagTable& tagTable::operator[](const std::string& name) {
    if (tagTable* child = GetMember(name)) {
        return *child;
    }
    tagTable* child = new tagTable();
    SetMember(name, child, TYPE_OBJECT);
    return *child;
}

tagTable& tagTable::operator[](const char* name) { return (*this)[std::string(name ? name : "")]; }

// A new index makes this node an array, and SetMember also creates the indices below it.
tagTable& tagTable::operator[](int index) {
    std::string name = std::to_string(index);
    if (tagTable* child = GetMember(name)) {
        return *child;
    }
    tagTable* child = new tagTable();
    SetMember(name, child, TYPE_ARRAY);
    return *child;
}

// Takes ownership of `child` only when it returns true; after false the caller still has to delete
// it. An existing child of the same name is deleted, so pointers to it become invalid.
bool tagTable::SetMember(const std::string& name, tagTable* child, enValueType type) {
    if (child == nullptr || (type != TYPE_OBJECT && type != TYPE_ARRAY)) {
        return false;
    }
    SetValueType(type);
    if (type == TYPE_ARRAY) {
        // Fill the gap below the new index so the array has no holes.
        char* end = nullptr;
        long long index = std::strtoll(name.c_str(), &end, 10);
        // With one element present, setting index 4 first adds empty nodes 1, 2 and 3, which are
        // written as null.
        for (long long i = static_cast<long long>(m_members.size()); i < index; ++i) {
            m_members.emplace(std::to_string(i), new tagTable());
        }
    }
    auto [it, inserted] = m_members.emplace(name, child);
    // emplace leaves an existing entry untouched, so the swap is done by hand. The pointer
    // comparison keeps a child that is set again under its own name from being deleted.
    if (!inserted && it->second != child) {
        delete it->second;
        it->second = child;
    }
    return true;
}

void tagTable::appendText(std::string& out, bool nested) const {
    switch (m_type) {
        case TYPE_OBJECT: {
            out += '{';
            bool first = true;
            for (const auto& [name, child] : m_members) {
                if (!first) {
                    out += ',';
                }
                first = false;
                JsonUtil::appendQuoted(out, name);
                out += ':';
                child->appendText(out, true);
            }
            out += '}';
            break;
        }
        case TYPE_ARRAY: {
            out += '[';
            bool first = true;
            for (size_t i = 0; i < m_members.size(); ++i) {
                // Elements are fetched by index because the names are text, and as text "10" sorts
                // before "2".
                tagTable* child = GetMember(static_cast<int>(i));
                if (child == nullptr) {
                    continue;
                }
                if (!first) {
                    out += ',';
                }
                first = false;
                child->appendText(out, true);
            }
            out += ']';
            break;
        }
        case TYPE_NONE:
            // Empty on its own; inside a container "null" keeps the text valid JSON and reads
            // back as a node of kind none.
            if (nested) {
                out += "null";
            }
            break;
        default:
            // The qualified name is essential: a plain toString() would call the tagTable version,
            // which comes straight back here without end.
            out += tagVariant::toString();
            break;
    }
}

std::string tagTable::toString() const {
    std::string out;
    appendText(out, false);
    return out;
}

}  // namespace Table
