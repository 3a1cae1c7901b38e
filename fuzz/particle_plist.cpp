// A particle description read from arbitrary XML.
#include "FuzzInput.h"
#include "engine/resources/ParticleConfig.h"
#include "engine/resources/Plist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlistValue root;
    std::string error;
    if (!PlistValue::parse(fuzzText(data, size), root, error)) return 0;
    ParticleConfig config;
    // A refusal must give a reason; an accepted description is not checked further, so beyond that
    // the run just has to survive the reading.
    if (!ParticleConfig::read(root, "res/animis/", config, error)) FUZZ_CHECK(!error.empty());
    return 0;
}
