// PNG pictures decoded on first use, into a surface or straight into a software renderer's texture:
// the same pixels as the general image loader's, drawn as the same picture made in memory, let go
// once drawn.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>
#include <tuple>

#include "ResTestFiles.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace {
void put32(std::string& out, uLong v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char((v >> shift) & 0xff));
}

void chunk(std::string& png, const char* type, const std::string& body) {
    put32(png, body.size());
    std::string typed = std::string(type, 4) + body;
    png += typed;
    put32(png, crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size())));
}

struct PngShape {
    PngShape(int w = 4, int h = 5, int bits = 8, int kind = 6, int interlaced = 0, int parts = 1, std::string chunk = "")
        : width(w), height(h), depth(bits), colour(kind), interlace(interlaced), idatParts(parts), extra(chunk) {}
    int width, height;
    int depth, colour, interlace;
    int idatParts;      // the image data split over this many IDAT chunks
    std::string extra;  // a chunk type put before the data ("tRNS", "PLTE") or ""
};

// A PNG of `shape` whose filtered rows are `rows` (filter byte first); any bytes make a valid
// picture, so random rows exercise the filters on every kind of neighbour.
std::string makePng(const PngShape& shape, const std::string& rows) {
    std::string png("\x89PNG\r\n\x1a\n", 8), header;
    put32(header, shape.width);
    put32(header, shape.height);
    header += char(shape.depth);
    header += char(shape.colour);
    header += std::string(2, '\0');
    header += char(shape.interlace);
    chunk(png, "IHDR", header);
    // A palette of all 256 entries (so any index is valid), or the colour key (16, 16, 16) of an
    // RGB picture.
    if (shape.extra == "PLTE") chunk(png, "PLTE", std::string(768, '\x10'));
    else if (!shape.extra.empty()) chunk(png, shape.extra.c_str(), std::string("\0\x10\0\x10\0\x10", 6));
    uLongf packedSize = compressBound(uLong(rows.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(rows.data()),
              uLong(rows.size()), 6);
    packed.resize(packedSize);
    std::size_t part = packed.size() / shape.idatParts + 1;
    for (std::size_t at = 0; at < packed.size(); at += part) chunk(png, "IDAT", packed.substr(at, part));
    chunk(png, "IEND", "");
    return png;
}

// Random filtered rows for `shape` with the filters taken in turn from `filters`.
std::string randomRows(const PngShape& shape, const std::vector<int>& filters, unsigned seed) {
    std::mt19937 random(seed);
    int channels = shape.colour == 6 ? 4 : shape.colour == 2 ? 3 : 1;
    std::string rows;
    for (int y = 0; y < shape.height; ++y) {
        rows += char(filters[y % filters.size()]);
        for (int x = 0; x < shape.width * channels * shape.depth / 8; ++x) rows += char(random() & 0xff);
    }
    return rows;
}

// The general loader's reading of the same bytes, as RGBA32.
SDL_Surface* reference(const std::string& png) {
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(png.data(), int(png.size())), 1);
    if (!loaded) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

// "" when both surfaces hold the same RGBA pixels, else where they first differ.
std::string difference(SDL_Surface* a, SDL_Surface* b) {
    if (!a || !b) return "a surface is missing";
    if (a->w != b->w || a->h != b->h) return "sizes differ";
    for (int y = 0; y < a->h; ++y) {
        const Uint8* ra = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
        const Uint8* rb = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < a->w * 4; ++x)
            if (ra[x] != rb[x]) return "byte " + std::to_string(x) + " of row " + std::to_string(y);
    }
    return "";
}
}  // namespace

TEST(ResTexture, EveryKindOfPngDecodesAsTheGeneralLoaderDoes) {
    struct Case {
        const char* what;
        PngShape shape;
        std::vector<int> filters;
    };
    const Case cases[] = {
        {"RGBA, each filter in turn", {7, 11}, {0, 1, 2, 3, 4}},
        {"RGBA over four IDAT chunks", {16, 16, 8, 6, 0, 4}, {1, 4, 3}},
        {"RGB", {9, 10, 8, 2}, {4, 3, 2, 1, 0}},
        {"RGB with a colour key", {4, 4, 8, 2, 0, 1, "tRNS"}, {0}},
        {"palette", {4, 4, 8, 3, 0, 1, "PLTE"}, {0, 1, 4}},
        {"grey", {5, 4, 8, 0}, {2, 3, 4}},
        {"16-bit RGBA", {4, 4, 16, 6}, {4, 1}},
    };
    std::string dir = scratchDir("png-kinds");
    std::unique_ptr<SdlRenderer> renderer(SdlRenderer::createSoftware(40, 40));
    unsigned seed = 1;
    for (const Case& c : cases) {
        std::string rows = randomRows(c.shape, c.filters, seed++);
        if (c.shape.extra == "tRNS") rows.replace(1, 3, "\x10\x10\x10");  // the first pixel has the key colour
        std::string png = makePng(c.shape, rows);
        writeText(dir + "kind.png", png);
        SDL_Surface* theirs = reference(png);
        std::unique_ptr<Texture> texture(Texture::fromFile(dir + "kind.png", "kind"));
        ASSERT_NE(texture, nullptr) << c.what;
        EXPECT_EQ(difference(texture->surface(), theirs), "") << c.what << ", into a surface";

        // Straight into the renderer's texture, here and on a worker thread, read back by
        // copying it unblended onto the output.
        for (bool background : {false, true}) {
            texture.reset(Texture::fromFile(dir + "kind.png", "kind"));
            if (background) {
                ASSERT_TRUE(texture->decodeInBackground(renderer->sdl())) << c.what;
                EXPECT_TRUE(texture->decodingInBackground());
            }
            SDL_Texture* handle = texture->handleFor(renderer->sdl());   // waits for the worker
            ASSERT_NE(handle, nullptr) << c.what;
            EXPECT_FALSE(texture->decodingInBackground());
            EXPECT_FALSE(texture->decoded()) << c.what << ": no surface on the way";
            SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_NONE);
            SDL_Rect area{0, 0, c.shape.width, c.shape.height};
            SDL_RenderCopy(renderer->sdl(), handle, nullptr, &area);
            SDL_Surface* drawn = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_RenderReadPixels(renderer->sdl(), &area, SDL_PIXELFORMAT_RGBA32, drawn->pixels, drawn->pitch);
            EXPECT_EQ(difference(drawn, theirs), "")
                << c.what << ", into the renderer's texture" << (background ? " on a worker thread" : "");
            texture->releaseHandle();
            SDL_FreeSurface(drawn);
        }
        SDL_FreeSurface(theirs);
    }
}

TEST(ResTexture, APngIsDecodedOnFirstDrawAndDrawsAsAPictureMadeInMemory) {
    std::string dir = scratchDir("lazy-texture");
    PngShape shape{24, 16};
    std::string png = makePng(shape, randomRows(shape, {0, 1, 2, 3, 4}, 11));
    writeText(dir + "res/img/sheet.png", png);
    writeText(dir + "res/img/sheet.plist",
              "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>texture</key><string>sheet.png</string>"
              "<key>frames</key><dict><key>left.png</key><dict><key>x</key><integer>0</integer>"
              "<key>y</key><integer>0</integer><key>width</key><integer>12</integer>"
              "<key>height</key><integer>16</integer></dict></dict></dict></plist>");
    ResourceRootGuard guard(dir);
    TextureCache::instance().clear();
    SpriteFrameCache::instance().clear();

    ASSERT_TRUE(SpriteFrameCache::instance().addSheet("res/img/sheet.plist"));
    Texture* lazy = TextureCache::instance().get("res/img/sheet.png");
    ASSERT_NE(lazy, nullptr);
    EXPECT_FALSE(lazy->decoded()) << "registering the sheet reads only the picture's size";
    EXPECT_EQ(lazy->width(), 24);
    EXPECT_EQ(lazy->height(), 16);
    Texture* eager = TextureCache::instance().add("test:sheet-in-memory", reference(png));
    ASSERT_NE(eager, nullptr);

    // The left half of the picture, twice its size, in the middle of a 40 x 40 software surface.
    auto drawn = [](SpriteFrame* frame) {
        std::unique_ptr<SdlRenderer> renderer(SdlRenderer::createSoftware(40, 40));
        Sprite* sprite = Sprite::createWithFrame(frame);
        sprite->retain();
        sprite->setPosition(20, 20);
        sprite->setScale(2);
        renderer->beginFrame(Color4(0, 0, 0, 255));
        sprite->visit(*renderer, Transform::identity());
        renderer->endFrame();
        SDL_Surface* copy = SDL_DuplicateSurface(renderer->surface());
        sprite->release();
        Texture::releaseAllHandles();
        return copy;
    };
    SDL_Surface* fromFile = drawn(SpriteFrameCache::instance().frame("left.png"));
    SDL_Surface* fromMemory = drawn(SpriteFrame::create(eager, Rect(0, 0, 12, 16)));
    EXPECT_EQ(difference(fromFile, fromMemory), "");
    EXPECT_FALSE(lazy->decoded()) << "once the renderer has its copy, the decoded pixels are let go";
    EXPECT_TRUE(eager->decoded()) << "a picture made in memory cannot be decoded again, so it stays";
    SDL_Surface* again = reference(png);
    EXPECT_EQ(difference(lazy->surface(), again), "") << "asked for, the pixels come back from the file";
    SDL_FreeSurface(again);
    SDL_FreeSurface(fromFile);
    SDL_FreeSurface(fromMemory);

    // The file spoilt after the picture was registered: nothing is drawn, one log line says why.
    Texture::releaseAllHandles();
    TextureCache::instance().remove("res/img/sheet.png");
    Texture* spoilt = TextureCache::instance().get("res/img/sheet.png");
    ASSERT_NE(spoilt, nullptr);
    writeText(dir + "res/img/sheet.png", png.substr(0, png.size() / 2));
    std::unique_ptr<SdlRenderer> renderer(SdlRenderer::createSoftware(40, 40));
    logCaptureBegin();
    logSetQuiet(true);
    EXPECT_EQ(spoilt->handleFor(renderer->sdl()), nullptr);
    logSetQuiet(false);
    std::vector<std::string> lines = logCaptureEnd();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("cannot decode image"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("sheet.png"), std::string::npos) << lines[0];
    TextureCache::instance().clear();
    SpriteFrameCache::instance().clear();
}

TEST(ResTexture, AJpegIsSizedFromItsHeaderAndDecodedOnFirstUse) {
    // The header's size against the decoder's, for the shipped photographs and one made here
    // (a thumbnail segment in front of the frame header, as cameras write).
    std::string dir = scratchDir("lazy-jpeg");
    SDL_Surface* photo = SDL_CreateRGBSurfaceWithFormat(0, 37, 21, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(photo, nullptr, SDL_MapRGB(photo->format, 30, 160, 90));
    ASSERT_EQ(IMG_SaveJPG(photo, (dir + "plain.jpg").c_str(), 90), 0) << IMG_GetError();
    SDL_FreeSurface(photo);
    std::string plain;
    ASSERT_TRUE(FileUtil::instance().readFile(dir + "plain.jpg", plain));
    std::string app1 = "\xff\xe1";
    app1 += char(0x10);
    app1 += char(0x02);  // a segment of 4098 bytes, its length included
    app1 += std::string(4096, 'x');
    writeText(dir + "segments.jpg", plain.substr(0, 2) + app1 + plain.substr(2));

    std::vector<std::string> files = {dir + "plain.jpg", dir + "segments.jpg"};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(ORBFLICK_SOURCE_DIR) + "/res"))
        if (entry.path().extension() == ".jpg") files.push_back(entry.path().string());
    ASSERT_GE(files.size(), 4u) << "the shipped backgrounds include photographs";
    for (const std::string& file : files) {
        int width = 0, height = 0;
        ASSERT_TRUE(Texture::readJpegSize(file, width, height)) << file;
        SDL_Surface* decoded = IMG_Load(file.c_str());
        ASSERT_NE(decoded, nullptr) << file;
        EXPECT_EQ(width, decoded->w) << file;
        EXPECT_EQ(height, decoded->h) << file;
        SDL_FreeSurface(decoded);
    }
    int width = 0, height = 0;
    writeText(dir + "cut.jpg", plain.substr(0, 20));
    EXPECT_FALSE(Texture::readJpegSize(dir + "cut.jpg", width, height)) << "cut before its frame header";
    EXPECT_FALSE(Texture::readJpegSize(dir + "plain.jpg.none", width, height));

    ResourceRootGuard guard(dir);
    TextureCache::instance().clear();
    Texture* lazy = TextureCache::instance().get("segments.jpg");
    ASSERT_NE(lazy, nullptr);
    EXPECT_FALSE(lazy->decoded());
    EXPECT_EQ(lazy->width(), 37);
    ASSERT_NE(lazy->surface(), nullptr);
    EXPECT_EQ(lazy->surface()->w, 37);
    EXPECT_EQ(lazy->surface()->h, 21);
    TextureCache::instance().clear();
}

// A few bytes of header can declare a picture of gigabytes; such a file is refused before any
// pixel is asked for, and a picture that fails once is remembered, so each costs one log line and
// not one a draw.
TEST(ResTexture, HugeDeclaredSizesAndFailedDecodesAreRefusedAndReportedOnce) {
    std::string dir = scratchDir("hostile-pictures");
    SDL_Surface* photo = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_EQ(IMG_SaveJPG(photo, (dir + "photo.jpg").c_str(), 90), 0) << IMG_GetError();
    SDL_FreeSurface(photo);
    std::string jpeg;
    ASSERT_TRUE(FileUtil::instance().readFile(dir + "photo.jpg", jpeg));
    size_t frame = jpeg.find("\xff\xc0");
    ASSERT_NE(frame, std::string::npos);
    jpeg.replace(frame + 5, 4, "\xea\x60\xea\x60");  // 60000 x 60000
    writeText(dir + "huge.jpg", jpeg);
    const std::string huge = makePng({60000, 60000}, "");
    EXPECT_LT(huge.size(), 100u);
    writeText(dir + "huge.png", huge);
    writeText(dir + "wide.png", makePng({Texture::kMaxSide + 1, 1}, ""));
    writeText(dir + "limit.png", makePng({Texture::kMaxSide, Texture::kMaxSide}, ""));
    std::string damaged = makePng({8, 8}, std::string(8 * 33, '\x01'));
    damaged.replace(damaged.find("IDAT") + 6, 6, "garbage");
    writeText(dir + "damaged.png", damaged);
    writeText(dir + "noheader.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0cIHDR", 16) + std::string(20, '\xff'));

    ResourceRootGuard guard(dir);
    TextureCache& cache = TextureCache::instance();
    cache.clear();
    struct Case {
        const char* file;
        const char* said;  // in the one line logged; null: loaded (lazily) without a word
    };
    const Case cases[] = {
        {"huge.png", "declares 60000 x 60000 pixels, past the limit"},
        {"huge.jpg", "declares 60000 x 60000 pixels, past the limit"},
        {"wide.png", "declares 4097 x 1 pixels"},
        {"noheader.png", "header gives no usable size"},
        {"limit.png", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        for (int time = 0; time < 3; ++time) {
            logCaptureBegin();
            Texture* texture = cache.get(c.file);
            std::vector<std::string> lines = logCaptureEnd();
            EXPECT_EQ(texture != nullptr, c.said == nullptr);
            if (time == 0 && c.said) {
                ASSERT_EQ(lines.size(), 1u);
                EXPECT_NE(lines[0].find(c.said), std::string::npos) << lines[0];
            } else {
                EXPECT_TRUE(lines.empty()) << (lines.empty() ? "" : lines[0]);
            }
        }
    }

    std::unique_ptr<SdlRenderer> renderer(SdlRenderer::createSoftware(16, 16));
    Texture* broken = cache.get("damaged.png");
    ASSERT_NE(broken, nullptr) << "its header is sound";
    logCaptureBegin();
    EXPECT_EQ(broken->handleFor(renderer->sdl()), nullptr);
    EXPECT_EQ(broken->surface(), nullptr);
    EXPECT_EQ(broken->handleFor(renderer->sdl()), nullptr);
    EXPECT_EQ(broken->surface(), nullptr);
    std::vector<std::string> lines = logCaptureEnd();
    EXPECT_TRUE(broken->failed());
    ASSERT_EQ(lines.size(), 1u) << "one line for the picture, not one a draw";
    EXPECT_NE(lines[0].find("cannot decode image"), std::string::npos) << lines[0];
    cache.clear();
}

// The renderer's copy as RGBA32 pixels: copied unblended onto the output and read back.
SDL_Surface* readBack(SdlRenderer& renderer, SDL_Texture* handle, int width, int height) {
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_NONE);
    SDL_Rect area{0, 0, width, height};
    SDL_RenderCopy(renderer.sdl(), handle, nullptr, &area);
    SDL_Surface* drawn = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_RenderReadPixels(renderer.sdl(), &area, SDL_PIXELFORMAT_RGBA32, drawn->pixels, drawn->pitch);
    return drawn;
}

// A software renderer's copy of a PNG holds the rows drawn so far: those of the part asked for,
// the pixels the general loader reads there, and more rows (decoded again) when a draw needs them;
// the same when the rows are decoded on a worker thread first.
TEST(ResTexture, ASoftwareCopyHoldsTheRowsDrawnAndGrowsWhenMoreAreDrawn) {
    std::string dir = scratchDir("png-rows");
    PngShape shape{12, 20};
    const std::string png = makePng(shape, randomRows(shape, {0, 1, 2, 3, 4}, 9));
    writeText(dir + "rows.png", png);
    SDL_Surface* theirs = reference(png);
    SDL_SetSurfaceBlendMode(theirs, SDL_BLENDMODE_NONE);
    std::unique_ptr<SdlRenderer> renderer(SdlRenderer::createSoftware(40, 40));
    struct Ask {
        int top, bottom;      // rows asked for
        int heldTop, heldRows;
        bool decodes;         // not held yet: decoded (again)
    } asks[] = {{6, 10, 6, 4, true}, {7, 9, 6, 4, false}, {2, 15, 2, 13, true}, {12, 20, 2, 18, true}};
    for (bool background : {false, true}) {
        std::unique_ptr<Texture> texture(Texture::fromFile(dir + "rows.png", "rows"));
        ASSERT_NE(texture, nullptr);
        for (const Ask& a : asks) {
            SCOPED_TRACE(testing::Message() << "rows " << a.top << " to " << a.bottom
                                            << (background ? " on a worker thread" : ""));
            if (background) {
                EXPECT_EQ(texture->decodeInBackground(renderer->sdl(), a.top, a.bottom), a.decodes);
                EXPECT_EQ(texture->decodingInBackground(), a.decodes);
            }
            SDL_Texture* handle = texture->handleFor(renderer->sdl(), a.top, a.bottom);
            ASSERT_NE(handle, nullptr);
            EXPECT_TRUE(texture->holdsRows(renderer->sdl(), a.top, a.bottom));
            EXPECT_EQ(texture->copyTop(), a.heldTop);
            EXPECT_EQ(texture->copyRows(), a.heldRows);
            int w = 0, h = 0;
            SDL_QueryTexture(handle, nullptr, nullptr, &w, &h);
            EXPECT_EQ(h, a.heldRows) << "no more rows held than asked for";
            SDL_Surface* drawn = readBack(*renderer, handle, shape.width, a.heldRows);
            SDL_Surface* band = SDL_CreateRGBSurfaceWithFormat(0, shape.width, a.heldRows, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_Rect rows{0, a.heldTop, shape.width, a.heldRows};
            SDL_BlitSurface(theirs, &rows, band, nullptr);
            EXPECT_EQ(difference(drawn, band), "");
            SDL_FreeSurface(band);
            SDL_FreeSurface(drawn);
        }
        EXPECT_TRUE(texture->handleFor(renderer->sdl()) != nullptr);
        EXPECT_EQ(texture->copyRows(), 20) << "the whole picture when asked for";
    }
    SDL_FreeSurface(theirs);
}

// A JPEG decoded on a worker thread gives the copy the main thread makes of it, pixel for pixel
// and as opaque; a damaged one fails there with one line, as it does on the main thread.
TEST(ResTexture, AJpegDecodedOnAWorkerThreadIsTheCopyTheMainThreadMakes) {
    std::string dir = scratchDir("jpeg-worker");
    SDL_Surface* photo = SDL_CreateRGBSurfaceWithFormat(0, 37, 21, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 37; ++x) {
            SDL_Rect dot{x, y, 1, 1};
            SDL_FillRect(photo, &dot, SDL_MapRGBA(photo->format, Uint8(x * 7), Uint8(y * 12), Uint8(x * y), 255));
        }
    ASSERT_EQ(IMG_SaveJPG(photo, (dir + "made.jpg").c_str(), 80), 0) << IMG_GetError();
    SDL_FreeSurface(photo);
    std::vector<std::string> files = {dir + "made.jpg"};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(ORBFLICK_SOURCE_DIR) + "/res"))
        if (entry.path().extension() == ".jpg") files.push_back(entry.path().string());
    std::unique_ptr<SdlRenderer> renderer(SdlRenderer::createSoftware(480, 800));
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        std::unique_ptr<Texture> here(Texture::fromFile(file, "here")), there(Texture::fromFile(file, "there"));
        ASSERT_NE(here, nullptr);
        ASSERT_TRUE(there->decodeInBackground(renderer->sdl(), 5, 9));
        SDL_Texture* theirs = there->handleFor(renderer->sdl());
        ASSERT_NE(theirs, nullptr);
        EXPECT_EQ(there->copyRows(), there->height()) << "a JPEG's copy holds every row";
        EXPECT_FALSE(there->decoded()) << "no surface on the way";
        SDL_Surface* fromWorker = readBack(*renderer, theirs, there->width(), there->height());
        SDL_Surface* fromMain = readBack(*renderer, here->handleFor(renderer->sdl()), here->width(), here->height());
        EXPECT_EQ(difference(fromWorker, fromMain), "");
        EXPECT_EQ(there->opaque(), here->opaque());
        SDL_FreeSurface(fromWorker);
        SDL_FreeSurface(fromMain);
    }
    // Replaced by a picture of another size after it was sized: refused on the worker, one line.
    std::string made;
    ASSERT_TRUE(FileUtil::instance().readFile(dir + "made.jpg", made));
    writeText(dir + "swapped.jpg", made);
    std::unique_ptr<Texture> swapped(Texture::fromFile(dir + "swapped.jpg", "swapped"));
    ASSERT_NE(swapped, nullptr);
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_EQ(IMG_SaveJPG(small, (dir + "swapped.jpg").c_str(), 80), 0) << IMG_GetError();
    SDL_FreeSurface(small);
    ASSERT_TRUE(swapped->decodeInBackground(renderer->sdl()));
    logCaptureBegin();
    logSetQuiet(true);
    EXPECT_EQ(swapped->handleFor(renderer->sdl()), nullptr);
    logSetQuiet(false);
    std::vector<std::string> lines = logCaptureEnd();
    EXPECT_TRUE(swapped->failed());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("is now 8 x 8, not 37 x 21"), std::string::npos) << lines[0];
}

// A window decodes sheets in spare frame time: each call hands the next sheet picture the
// renderer has no copy of to it, in the order the sheets were added, until all have one.
TEST(ResTexture, SheetsAreHandedToARendererOneAtATimeUntilAllHaveTheirCopy) {
    std::string dir = scratchDir("sheet-upload");
    const char* names[] = {"first", "second", "broken"};
    for (const char* name : names) {
        PngShape shape{8, 8};
        std::string png = makePng(shape, randomRows(shape, {0}, 5));
        if (std::string(name) == "broken") png = png.substr(0, png.size() / 2);
        writeText(dir + "res/img/" + name + ".png", png);
        writeText(dir + "res/img/" + name + ".plist",
                  std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>texture</key><string>") + name +
                      ".png</string><key>frames</key><dict><key>" + name + ".png</key><dict><key>x</key><integer>0"
                      "</integer><key>y</key><integer>0</integer><key>width</key><integer>8</integer><key>height"
                      "</key><integer>8</integer></dict></dict></dict></plist>");
    }
    ResourceRootGuard guard(dir);
    TextureCache::instance().clear();
    SpriteFrameCache::instance().clear();
    ASSERT_TRUE(SpriteFrameCache::instance().addSheets({"res/img/second.plist", "res/img/broken.plist", "res/img/first.plist"}));
    std::unique_ptr<SdlRenderer> renderer(SdlRenderer::createSoftware(40, 40));
    Texture* first = TextureCache::instance().get("res/img/first.png");
    Texture* second = TextureCache::instance().get("res/img/second.png");

    Texture* broken = TextureCache::instance().get("res/img/broken.png");
    // Each sheet is decoded on a worker thread, one at a time, and handed over by a later call.
    EXPECT_TRUE(SpriteFrameCache::instance().uploadNextSheet(renderer->sdl()));
    EXPECT_TRUE(second->decodingInBackground());
    EXPECT_FALSE(first->decodingInBackground() || broken->decodingInBackground()) << "one at a time";
    std::vector<std::string> order;   // the copies, as they appear
    logSetQuiet(true);
    for (int calls = 0; calls < 100000 && SpriteFrameCache::instance().uploadNextSheet(renderer->sdl()); ++calls) {
        for (auto [name, texture] : {std::pair{"first", first}, std::pair{"second", second}})
            if (texture->hasHandleFor(renderer->sdl()) && std::find(order.begin(), order.end(), name) == order.end())
                order.push_back(name);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    logSetQuiet(false);
    EXPECT_EQ(order, (std::vector<std::string>{"second", "first"}));
    EXPECT_TRUE(broken->failed()) << "the broken one is tried once";
    EXPECT_FALSE(SpriteFrameCache::instance().uploadNextSheet(renderer->sdl())) << "every sheet has its copy or failed";
    Texture::releaseAllHandles();
    TextureCache::instance().clear();
    SpriteFrameCache::instance().clear();
}

namespace {
// A renderer that draws nothing and notes the pictures it is told a frame is about to draw.
class Lookout : public Renderer {
public:
    struct Told {
        std::string picture;
        int top, bottom;
        bool operator==(const Told& o) const { return picture == o.picture && top == o.top && bottom == o.bottom; }
    };
    void beginFrame(const Color4&) override {}
    void endFrame() override {}
    void fillRect(const Transform&, const Rect&, const Color4&) override {}
    void drawTexture(const Texture&, const Rect&, bool, const Transform&, const Rect&, const Color4&) override {}
    void pushClip(const Rect&) override {}
    void popClip() override {}
    bool decodesAhead() const override { return true; }
    void decodeAhead(const Texture& texture, int top, int bottom) override { told.push_back({texture.name(), top, bottom}); }
    std::vector<Told> told;
};

std::ostream& operator<<(std::ostream& out, const Lookout::Told& t) {
    return out << t.picture << " rows " << t.top << " to " << t.bottom;
}

// A scene of parts of "big.png" (12 x 20) and "small.png" (8 x 8): after the whole small one,
// big's rows 6 to 10, 12 to 15 and, stored turned, 2 to 6; then pictures drawn by no one (hidden,
// wholly transparent).
Scene* sceneOfParts() {
    TextureCache& cache = TextureCache::instance();
    Scene* scene = Scene::create();
    auto add = [&](const char* picture, Rect part, bool rotated, Vec2 at) {
        Sprite* sprite = Sprite::createWithFrame(SpriteFrame::create(cache.get(picture), part, rotated, Vec2(0, 0),
                                                                     rotated ? Size(part.size.height, part.size.width) : part.size));
        sprite->setPosition(at);
        scene->addChild(sprite);
        return sprite;
    };
    add("small.png", Rect(0, 0, 8, 8), false, Vec2(10, 10));
    add("big.png", Rect(0, 6, 12, 4), false, Vec2(30, 10));
    add("big.png", Rect(2, 12, 6, 3), false, Vec2(30, 30));
    add("big.png", Rect(4, 2, 4, 3), true, Vec2(45, 45));
    add("hidden.png", Rect(0, 0, 8, 8), false, Vec2(20, 40))->setVisible(false);
    add("clear.png", Rect(0, 0, 8, 8), false, Vec2(40, 20))->setOpacity(0);
    return scene;
}
}  // namespace

// The first frame of a scene (and the first into a renderer) tells the renderer, before drawing
// it, of every picture it draws with the rows it draws, the largest first; later frames do not.
TEST(ResTexture, AScenesFirstFrameTellsTheRendererOfEveryPictureItIsAboutToDraw) {
    std::string dir = scratchDir("look-ahead");
    for (auto [name, w, h] : {std::tuple{"big.png", 12, 20}, {"small.png", 8, 8}, {"hidden.png", 8, 8}, {"clear.png", 8, 8}}) {
        PngShape shape{w, h};
        writeText(dir + name, makePng(shape, randomRows(shape, {0, 4}, unsigned(w + h))));
    }
    ResourceRootGuard guard(dir);
    TextureCache::instance().clear();
    Director& director = Director::instance();
    director.reset();
    director.runWithScene(sceneOfParts());
    director.mainLoopStep();   // no renderer: nothing drawn, nothing told
    Lookout lookout;
    director.setRenderer(&lookout);
    director.mainLoopStep();
    const std::vector<Lookout::Told> first = {{"big.png", 2, 15}, {"small.png", 0, 8}};
    EXPECT_EQ(lookout.told, first);
    director.runFrames(3);
    EXPECT_EQ(lookout.told, first) << "only a scene's first frame";
    Scene* next = Scene::create();
    next->addChild(Sprite::createWithFrame(SpriteFrame::create(TextureCache::instance().get("small.png"), Rect(0, 2, 8, 3))));
    director.replaceScene(next);
    director.runFrames(2);
    ASSERT_EQ(lookout.told.size(), 3u);
    EXPECT_EQ(lookout.told.back(), (Lookout::Told{"small.png", 2, 5})) << "a new scene's first frame";

    // A software renderer decodes them on worker threads before drawing: the same picture, and
    // the same rows held, as decoding each when the frame meets it.
    director.setRenderer(nullptr);
    director.reset();
    TextureCache::instance().clear();
    std::unique_ptr<SdlRenderer> renderer(SdlRenderer::createSoftware(60, 60));
    Scene* scene = sceneOfParts();
    director.runWithScene(scene);
    director.setRenderer(renderer.get());
    director.mainLoopStep();
    director.setRenderer(nullptr);
    SDL_Surface* ahead = SDL_DuplicateSurface(renderer->surface());
    Texture* big = TextureCache::instance().get("big.png");
    EXPECT_TRUE(big->holdsRows(renderer->sdl(), 2, 15));
    EXPECT_EQ(big->copyRows(), 13) << "no more rows than drawn";
    EXPECT_FALSE(TextureCache::instance().get("hidden.png")->hasHandleFor(renderer->sdl())) << "not drawn, not decoded";
    Texture::releaseAllHandles();
    renderer->beginFrame(Color4(0, 0, 0, 255));
    scene->visit(*renderer, Transform::identity());
    renderer->endFrame();
    EXPECT_EQ(difference(renderer->surface(), ahead), "");
    EXPECT_EQ(big->copyTop(), 2);
    EXPECT_EQ(big->copyRows(), 13);
    SDL_FreeSurface(ahead);
    director.reset();
    Texture::releaseAllHandles();
    TextureCache::instance().clear();
}
