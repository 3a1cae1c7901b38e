#pragma once
// The user-interface strings, font and image names, settings and preload lists of
// data/resConfig.txt, looked up by key. Loaded on first use; never released.
//
// Lookups go through the variant table, so an absent key is created and reads as "" or 0, and a
// key must always be read with the same type (reading converts the value in place).
#include <string>

#include "Table.h"
#include "engine/base/Ref.h"

class StaticData : public Ref {
public:
    // Created on first call; the object is published before init runs.
    static StaticData* sharedStaticData();

    // Loads data/resConfig.txt. A missing or malformed file leaves the table empty.
    bool init();
    // Replaces the table with the file at `path` (resource search path); false and an empty
    // table when it is missing or malformed.
    bool load(const char* path);

    // The text of a key; valid while the key is not read with another type.
    const char* stringFromKey(const std::string& key);
    // The key read as an integer, not 0.
    bool booleanFromKey(const std::string& key);
    // The member under the key (created empty when absent).
    Table::tagTable* arrayFromKey(const std::string& key);
    // The distribution channel reported by the host.
    std::string getChannel();
    // Nothing to release: the strings live for the whole run.
    void purge();

private:
    StaticData() = default;
    Table::tagTable table_;
};
