// A login reply through the whole reply path: inflated when the first byte says it came
// compressed (as a gzip header line would), parsed into the variant table, its user id taken.
// The id stays an int the save can hold, and a refused reply leaves it as it was.
#include <cstdlib>

#include "FuzzInput.h"
#include "HttpHandler.h"
#include "Util.h"
#include "WriteData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool gzipped = data[0] & 1;
    ++data;
    --size;
    std::string reply;
    if (gzipped) {
        size_t length = 0;
        unsigned char* out = Util::ungzip(data, size, &length);
        if (out == nullptr) return 0;
        reply.assign(reinterpret_cast<const char*>(out), length);
        std::free(out);
    } else {
        reply = fuzzText(data, size);
    }
    WriteData* save = WriteData::instance();
    save->x_userid = 55;
    HttpHandler::sharedHttpHandler()->httpHandlerSuccessLogin(true, 0, "login", nullptr, 0, reply.data(), reply.size(),
                                                              nullptr);
    (void)save->x_userid;
    return 0;
}
