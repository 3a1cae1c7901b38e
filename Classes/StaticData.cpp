/*
 * Holds one key table for the whole run and answers lookups from it. The first sharedStaticData
 * call creates the object and fills the table through init and load; later calls return the same
 * object.
 */
#include "StaticData.h"

#include "HostBridge.h"
#include "engine/base/Log.h"

StaticData* StaticData::sharedStaticData() {
    static StaticData* shared = nullptr;
    if (shared == nullptr) {
        shared = new StaticData();
        shared->init();
    }
    return shared;
}

bool StaticData::init() {
    if (load("data/resConfig.txt")) return true;
    logLine("data/resConfig.txt could not be read");
    return false;
}

bool StaticData::load(const char* path) {
    table_.clearAll();
    if (!table_.readJsonFile(path)) {
        // Cleared again so that nothing a failed read may have stored stays behind.
        table_.clearAll();
        return false;
    }
    return true;
}

const char* StaticData::stringFromKey(const std::string& key) { return table_[key]; }

bool StaticData::booleanFromKey(const std::string& key) { return table_[key].getBoolean(); }

Table::tagTable* StaticData::arrayFromKey(const std::string& key) { return &table_[key]; }

std::string StaticData::getChannel() { return HostBridge::shared().getChannel(); }

void StaticData::purge() {}
