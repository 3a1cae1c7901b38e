// A sprite-sheet property list read from arbitrary XML.
#include "FuzzInput.h"
#include "engine/resources/SpriteSheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SpriteSheet sheet;
    std::string error;
    if (!SpriteSheet::parse(fuzzText(data, size), sheet, error)) FUZZ_CHECK(!error.empty());
    else FUZZ_CHECK(!sheet.texture.empty());
    return 0;
}
