// The first bytes of a picture file: the PNG and JPEG header readers give a size or nothing,
// and a size they give is one the limits then judge (a huge one is refused, never allocated).
#include "FuzzInput.h"
#include "engine/render/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int width = 0, height = 0;
    if (Texture::pngSize(data, size, width, height)) {
        FUZZ_CHECK(width > 0 && height > 0);
        FUZZ_CHECK(Texture::sizeAllowed(width, height) == (width <= Texture::kMaxSide && height <= Texture::kMaxSide));
    }
    width = height = 0;
    if (Texture::jpegSize(data, size, width, height)) {
        FUZZ_CHECK(width > 0 && height > 0 && width <= 65535 && height <= 65535);
        if (width > Texture::kMaxSide || height > Texture::kMaxSide) FUZZ_CHECK(!Texture::sizeAllowed(width, height));
    }
    return 0;
}
