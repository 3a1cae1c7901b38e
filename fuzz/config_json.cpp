// The game configuration read from arbitrary JSON; a text that reads completely must write
// back to a text that reads to the same record.
#include "FuzzInput.h"
#include "GameConfig.h"
#include "JsonUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text = fuzzText(data, size);
    GameConfig config;
    if (!JsonUtil::readJsonStr(text.c_str(), config)) return 0;
    std::string written = JsonUtil::writeJsonStr(config);
    GameConfig again;
    FUZZ_CHECK(JsonUtil::readJsonStr(written.c_str(), again));
    FUZZ_CHECK(JsonUtil::writeJsonStr(again) == written);
    return 0;
}
