// Inflating arbitrary bytes as a gzip or zlib stream: a result is never over the limit, and a
// refusal gives no buffer and length 0.
#include <cstdlib>

#include "FuzzInput.h"
#include "Util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size_t length = 12345;
    unsigned char* out = Util::ungzip(data, size, &length);
    if (out == nullptr) {
        FUZZ_CHECK(length == 0);
        return 0;
    }
    FUZZ_CHECK(length <= Util::kMaxInflatedSize);
    volatile unsigned char sum = 0;
    for (size_t i = 0; i < length; ++i) sum = sum + out[i];  // every byte is readable
    std::free(out);
    return 0;
}
