#pragma once
// A forgiving tree of variants for JSON whose shape is not fixed by a record (the string table,
// test overrides, server replies).
//
// A node is at once a value (integer, string or nothing) and a container (object or array of
// child nodes). Lookups with operator[] create what is missing, and typed reads convert the node
// in place: reading a string member as an integer erases the string. Read each key with one type.
// Arrays keep element i as the member named "i"; members are ordered bytewise by name, so the
// array text form walks indices rather than the map.
#include <cstdint>
#include <map>
#include <string>

namespace Table {

enum enValueType : unsigned char {
    TYPE_INTEGER = 0,
    TYPE_STRING = 1,
    TYPE_OBJECT = 2,
    TYPE_ARRAY = 3,
    TYPE_NONE = 4,
};

// A value: a 64-bit integer or an owned string, and its kind.
class tagVariant {
public:
    tagVariant() = default;
    tagVariant(const tagVariant& other);
    tagVariant& operator=(const tagVariant& other);
    virtual ~tagVariant();
    virtual std::string toString() const;

    enValueType GetValueType() const { return m_type; }
    // Switches the kind. Leaving the string kind frees the string (the payload becomes 0);
    // entering it creates an empty string; an integer payload survives other switches.
    void SetValueType(enValueType type);
    // Frees a string; payload 0; kind none.
    void clear();

    // Converts the node to a string if it is not one and returns its text.
    operator const char*();

    // Typed reads and writes built on SetValueType (they convert the node).
    long long getInteger();
    const std::string& getString();
    bool getBoolean() { return getInteger() != 0; }
    void setInteger(long long value);
    void setString(const std::string& text);

protected:
    union {
        long long m_integer = 0;
        std::string* m_string;
    };
    enValueType m_type = TYPE_NONE;

private:
    void copyFrom(const tagVariant& other);
};

class tagTable : public tagVariant {
public:
    using Members = std::map<std::string, tagTable*>;

    tagTable();
    // An empty node, then Parse(json).
    explicit tagTable(const char* json);
    tagTable(const tagTable& other);
    tagTable& operator=(const tagTable& other);
    ~tagTable() override;

    // The most values (objects, arrays and scalars, every one counted) one text may load; a
    // node costs a few hundred bytes, so a small compressed reply must not build millions.
    static constexpr size_t kMaxValues = 100000;

    // Clears the node and loads the JSON text into it; false for a null text (nothing changes),
    // a parse error, nesting deeper than JsonUtil allows, more than kMaxValues values (one log
    // line) or a value that cannot be held.
    bool Parse(const char* json);
    // Loads a whole file (resource search path); false and unchanged when it is missing or empty.
    bool readJsonFile(const char* path);
    // Writes toString() to the file inside the writable directory.
    bool writeJsonFile(const char* fileName) const;

    // The child with that name (an index as its decimal text) or null; never creates.
    tagTable* GetMember(const std::string& name) const;
    tagTable* GetMember(const char* name) const;
    tagTable* GetMember(int index) const;

    // The child with that name, created empty (turning this node into an object) when missing.
    tagTable& operator[](const std::string& name);
    tagTable& operator[](const char* name);
    // Element `index`, created (with every missing element below it) when missing; turns this
    // node into an array.
    tagTable& operator[](int index);

    // Stores `child` (owned from now on) under `name` and turns this node into `type`, which
    // must be an object or an array. For an array, empty elements are first added from the
    // current count up to the index `name`. A different child already there is deleted.
    bool SetMember(const std::string& name, tagTable* child, enValueType type);

    size_t GetMemberCount() const { return m_members.size(); }
    const Members& members() const { return m_members; }

    // Compact JSON text of the node.
    std::string toString() const override;

    // Frees the payload and every child.
    void clearAll();

private:
    void appendText(std::string& out, bool nested) const;
    void copyMembers(const tagTable& other);
    Members m_members;
};

}  // namespace Table
