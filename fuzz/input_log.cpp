// An input log's text: the loader takes it or refuses it with a message naming a line, and what
// it takes keeps its promises (frames never go backwards, touches on a screen's scale).
#include <cmath>

#include "FuzzInput.h"
#include "engine/platform/InputLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputLog log;
    std::string error;
    if (!log.read(fuzzText(data, size), "fuzz.log", error)) {
        FUZZ_CHECK(error.rfind("fuzz.log", 0) == 0);
        return 0;
    }
    for (size_t i = 0; i < log.events.size(); ++i) {
        const InputEvent& event = log.events[i];
        if (i > 0) FUZZ_CHECK(event.frame >= log.events[i - 1].frame);
        FUZZ_CHECK(std::isfinite(event.location.x) && std::isfinite(event.location.y));
        FUZZ_CHECK(std::fabs(event.location.x) <= 100000 && std::fabs(event.location.y) <= 100000);
    }
    if (log.hasEnd && !log.events.empty()) FUZZ_CHECK(log.endFrame >= log.events.back().frame);
    FUZZ_CHECK(log.level >= 0 && log.clock >= 0);
    return 0;
}
