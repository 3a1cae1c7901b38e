// The save record read from arbitrary JSON (a damaged writeData.txt); a text that reads
// completely must write back to a text that reads to the same record.
#include "FuzzInput.h"
#include "JsonUtil.h"
#include "WriteData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text = fuzzText(data, size);
    WriteData save;
    if (!JsonUtil::readJsonStr(text.c_str(), save)) return 0;
    std::string written = JsonUtil::writeJsonStr(save);
    WriteData again;
    FUZZ_CHECK(JsonUtil::readJsonStr(written.c_str(), again));
    FUZZ_CHECK(JsonUtil::writeJsonStr(again) == written);
    return 0;
}
