/*
 * Passes the record itself to the JSON reader, which fills it in place.
 */
#include "GameConfig.h"

#include "JsonUtil.h"

bool GameConfig::readFile(const char* path) { return JsonUtil::readJsonFile(path, *this); }
