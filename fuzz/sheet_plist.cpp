// A sprite-sheet property list read from arbitrary XML.
#include "FuzzInput.h"
#include "engine/resources/Plist.h"
#include "engine/resources/SpriteSheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlistValue root;
    std::string error;
    if (!PlistValue::parse(fuzzText(data, size), root, error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    SpriteSheet sheet;
    if (!SpriteSheet::read(root, sheet, error)) FUZZ_CHECK(!error.empty());
    return 0;
}
