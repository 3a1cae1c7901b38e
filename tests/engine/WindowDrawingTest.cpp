// Software drawing in a window: the picture shown is the one the software surface draws, it
// follows the window's size, and OpenGL driver names are told apart.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ResTestFiles.h"
#include "engine/base/Application.h"
#include "engine/base/Director.h"
#include "engine/platform/DesktopHost.h"
#include "engine/render/BlendRows.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/StretchRows.h"
#include "engine/render/Texture.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"

TEST(WindowDrawing, SoftwareRasterisersAreToldFromHardwareDrivers) {
    struct Case {
        const char* name;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"SWR (LLVM 12.0.0, 256 bits)", true},
        {"zink (llvmpipe (LLVM 15.0.6, 256 bits))", true},
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},  // LLVM, yet hardware
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"SWRENDERER 2", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(SdlRenderer::namesSoftwareRasteriser(c.name), c.software) << c.name;
}

namespace {
// Every pixel of `a` and `b` (any 32-bit formats) with the same red, green and blue.
::testing::AssertionResult samePicture(SDL_Surface* a, SDL_Surface* b) {
    if (!a || !b) return ::testing::AssertionFailure() << "no picture";
    if (a->w != b->w || a->h != b->h)
        return ::testing::AssertionFailure() << a->w << "x" << a->h << " against " << b->w << "x" << b->h;
    SDL_Surface* x = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* y = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_RGBA32, 0);
    int differing = 0, firstX = -1, firstY = -1;
    for (int row = 0; row < x->h; ++row)
        for (int col = 0; col < x->w; ++col) {
            const Uint8* p = static_cast<const Uint8*>(x->pixels) + row * x->pitch + col * 4;
            const Uint8* q = static_cast<const Uint8*>(y->pixels) + row * y->pitch + col * 4;
            if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) {
                if (differing++ == 0) firstX = col, firstY = row;
            }
        }
    SDL_FreeSurface(x);
    SDL_FreeSurface(y);
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ, the first at " << firstX << "," << firstY;
}

// A 16 x 16 picture with soft edges: opaque orange in the middle, its alpha falling to 0 at the
// border, so blending and scaling both show in the result.
Texture* softDisc() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int edge = std::min(std::min(x, 15 - x), std::min(y, 15 - y));
            Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = 250, p[1] = Uint8(120 + 8 * x), p[2] = 20, p[3] = Uint8(std::min(255, edge * 64));
        }
    return TextureCache::instance().add("test:soft-disc", s);
}

// A few sprites of the soft picture: upright, scaled, turned, translucent and additive.
void drawFrame(SdlRenderer& renderer, Texture* disc) {
    renderer.beginFrame(Color4(30, 60, 90, 255));
    renderer.fillRect(Transform::identity(), Rect(10, 10, 60, 30), Color4(200, 200, 200, 128));
    renderer.drawTexture(*disc, Rect(0, 0, 16, 16), false, Transform::translation(20, 40), Rect(0, 0, 16, 16),
                         Color4(255, 255, 255, 255));
    renderer.drawTexture(*disc, Rect(0, 0, 16, 16), false, Transform::translation(50, 20), Rect(0, 0, 37, 23),
                         Color4(255, 255, 255, 180));
    Transform turned = Transform::translation(90, 70);
    turned = turned * Transform::rotation(35);
    renderer.drawTexture(*disc, Rect(0, 0, 16, 16), false, turned, Rect(-8, -8, 16, 16), Color4(100, 255, 100, 255));
    renderer.setAdditive(true);
    renderer.drawTexture(*disc, Rect(0, 0, 16, 16), false, Transform::translation(60, 60), Rect(0, 0, 30, 30),
                         Color4(255, 255, 255, 255));
    renderer.setAdditive(false);
    renderer.endFrame();
}

struct VideoGuard {
    bool ready = false;
    VideoGuard() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ready = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    ~VideoGuard() {
        if (ready) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};
}  // namespace

// The window shows, pixel for pixel, what the software surface draws, through the window's own
// pixels rather than any renderer of the window.
TEST(WindowDrawing, WindowPixelsShowTheSoftwareSurfacesPicture) {
    VideoGuard video;
    if (!video.ready) GTEST_SKIP() << "no video, not even the dummy driver";
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 120, 100, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        std::unique_ptr<SdlRenderer> shown(SdlRenderer::createForWindowPixels(window));
        ASSERT_NE(shown, nullptr) << SDL_GetError();
        EXPECT_EQ(shown->outputWidth(), 120);
        EXPECT_EQ(shown->outputHeight(), 100);
        Texture* disc = softDisc();
        drawFrame(*shown, disc);
        std::unique_ptr<SdlRenderer> reference(SdlRenderer::createSoftware(120, 100));
        ASSERT_NE(reference, nullptr);
        drawFrame(*reference, disc);

        SDL_Surface* windowPixels = SDL_GetWindowSurface(window);
        EXPECT_TRUE(samePicture(windowPixels, reference->surface())) << "what the window shows";
        SDL_Surface* read = shown->readPixels();
        EXPECT_TRUE(samePicture(read, reference->surface())) << "what a screenshot of the window reads";
        SDL_FreeSurface(read);
        SDL_Surface* background = reference->readPixels();
        const Uint8* corner = static_cast<const Uint8*>(background->pixels);
        EXPECT_EQ(corner[0] + corner[1] + corner[2], 30 + 60 + 90) << "the clear colour, not a blank frame";
        SDL_FreeSurface(background);
    }
    TextureCache::instance().remove("test:soft-disc");
    SDL_DestroyWindow(window);
}

namespace {
// One sprite in the middle of the design area; the window is made smaller after a few frames.
class ShrinkingApp : public Application {
public:
    bool launched() override {
        Scene* scene = Scene::create();
        Sprite* sprite = Sprite::createWithTexture(softDisc());
        sprite->setPosition(240, 400);
        sprite->setScale(10);
        scene->addChild(sprite);
        Director::instance().runWithScene(scene);
        Director::instance().addFrameHook([this](float) {
            if (++frames == 3) SDL_SetWindowSize(SDL_GetWindowFromID(1), 240, 400);
        });
        return true;
    }
    void enteredBackground() override {}
    void enteringForeground() override {}
    int frames = 0;
};
}  // namespace

// A window made smaller draws at its new size: the software picture is made again to match
// (and the director draws into the new one, not the old).
TEST(WindowDrawing, SoftwarePictureFollowsTheWindowsSize) {
    VideoGuard video;
    if (!video.ready) GTEST_SKIP() << "no video, not even the dummy driver";
    Director::instance().reset();
    const std::string shot = scratchDir("window-drawing") + "shot.png";
    ShrinkingApp app;
    DesktopOptions options;
    options.renderer = WindowRenderer::Software;
    options.mute = true;
    options.frames = 6;
    options.screenshot = shot;
    ASSERT_EQ(DesktopHost::run(app, options), 0);
    EXPECT_EQ(app.frames, 6);
    SDL_Surface* picture = IMG_Load(shot.c_str());
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    EXPECT_EQ(picture->w, 240);
    EXPECT_EQ(picture->h, 400);
    // The design area is 480 x 800 at half scale: the sprite sits in the middle of the picture.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
    const Uint8* middle = static_cast<const Uint8*>(rgba->pixels) + 200 * rgba->pitch + 120 * 4;
    EXPECT_GT(middle[0], 200) << "orange in the middle";
    EXPECT_LT(middle[2], 60);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(picture);
    TextureCache::instance().remove("test:soft-disc");
}

namespace {
// A w x h picture of one colour; `hole` makes pixel (0,0) fully transparent.
Texture* flatPicture(const std::string& name, Uint8 r, Uint8 g, Uint8 b, bool hole) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 10, 10, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
    SDL_Rect corner{0, 0, 1, 1};
    if (hole) SDL_FillRect(s, &corner, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    return TextureCache::instance().add(name, s);
}

// The pixel at (x, y) of the software surface (pixel rows from the top).
SDL_Color pixel(SdlRenderer& renderer, int x, int y) {
    SDL_Surface* s = renderer.surface();
    Uint32 p;
    SDL_memcpy(&p, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
    SDL_Color c;
    SDL_GetRGBA(p, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}
}  // namespace

// Opaque pictures are copied rather than blended; that must not touch anything that shows what
// is below: a picture with a transparent pixel, a draw asked to be translucent, additive light.
TEST(WindowDrawing, OnlyOpaquePicturesDrawnWhollyAreCopied) {
    std::unique_ptr<SdlRenderer> renderer(SdlRenderer::createSoftware(40, 10));
    ASSERT_NE(renderer, nullptr);
    Texture* solid = flatPicture("test:solid", 0, 0, 200, false);
    Texture* holed = flatPicture("test:holed", 0, 0, 200, true);
    renderer->beginFrame(Color4(200, 0, 0, 255));
    const Rect whole(0, 0, 10, 10);
    renderer->drawTexture(*solid, whole, false, Transform::translation(0, 0), whole, Color4(255, 255, 255, 255));
    renderer->drawTexture(*holed, whole, false, Transform::translation(10, 0), whole, Color4(255, 255, 255, 255));
    renderer->drawTexture(*solid, whole, false, Transform::translation(20, 0), whole, Color4(255, 255, 255, 128));
    renderer->setAdditive(true);
    renderer->drawTexture(*solid, whole, false, Transform::translation(30, 0), whole, Color4(255, 255, 255, 255));
    renderer->setAdditive(false);
    renderer->endFrame();
    EXPECT_TRUE(solid->opaque());
    EXPECT_FALSE(holed->opaque());

    SDL_Color copied = pixel(*renderer, 5, 5), hole = pixel(*renderer, 10, 0), beside = pixel(*renderer, 15, 5);
    SDL_Color half = pixel(*renderer, 25, 5), added = pixel(*renderer, 35, 5);
    EXPECT_EQ(copied.r, 0);
    EXPECT_EQ(copied.b, 200);
    EXPECT_EQ(hole.r, 200) << "the transparent pixel shows the red below";
    EXPECT_EQ(beside.b, 200);
    EXPECT_NEAR(half.r, 100, 2) << "half transparent: half red, half blue";
    EXPECT_NEAR(half.b, 100, 2);
    EXPECT_EQ(added.r, 200) << "additive light keeps the red";
    EXPECT_EQ(added.b, 200);
    renderer.reset();
    TextureCache::instance().remove("test:solid");
    TextureCache::instance().remove("test:holed");
}

// The renderer draws in ARGB8888 (or the window's RGB888), the formats SDL's quick blitters
// serve; pictures drawn that way are the pixels SDL draws into RGBA, copy for copy: plain,
// scaled, tinted, translucent, additive, over a translucent fill.
TEST(WindowDrawing, QuickFormatsDrawTheSamePixelsAsRgba) {
    Texture* disc = softDisc();
    ASSERT_NE(disc, nullptr);
    SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormat(0, 80, 60, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(rgba);
    ASSERT_NE(sdl, nullptr);
    SDL_Texture* theirs = SDL_CreateTextureFromSurface(sdl, disc->surface());
    struct Copy {
        SDL_Rect dest;
        Color4 tint;
        bool additive;
    } copies[] = {
        {{4, 4, 16, 16}, Color4(255, 255, 255, 255), false},
        {{20, 6, 37, 23}, Color4(255, 255, 255, 180), false},
        {{30, 20, 16, 16}, Color4(100, 255, 100, 255), false},
        {{44, 30, 30, 26}, Color4(255, 200, 120, 255), true},
    };
    for (unsigned format : {unsigned(SDL_PIXELFORMAT_ARGB8888), unsigned(SDL_PIXELFORMAT_RGB888)}) {
        std::unique_ptr<SdlRenderer> ours(SdlRenderer::createSoftware(80, 60, format));
        ASSERT_NE(ours, nullptr);
        EXPECT_EQ(ours->surface()->format->format, format);
        ours->beginFrame(Color4(30, 60, 90, 255));
        ours->fillRect(Transform::identity(), Rect(10, 10, 60, 30), Color4(200, 200, 200, 128));
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl, 30, 60, 90, 255);
        SDL_RenderClear(sdl);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl, 200, 200, 200, 128);
        const SDL_Rect fill{10, 20, 60, 30};   // y down
        SDL_RenderFillRect(sdl, &fill);
        for (const Copy& c : copies) {
            ours->setAdditive(c.additive);
            ours->drawTexture(*disc, Rect(0, 0, 16, 16), false, Transform::translation(float(c.dest.x), float(60 - c.dest.y - c.dest.h)),
                              Rect(0, 0, float(c.dest.w), float(c.dest.h)), c.tint);
            SDL_SetTextureColorMod(theirs, c.tint.r, c.tint.g, c.tint.b);
            SDL_SetTextureAlphaMod(theirs, c.tint.a);
            SDL_SetTextureBlendMode(theirs, c.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
            SDL_RenderCopy(sdl, theirs, nullptr, &c.dest);
        }
        ours->setAdditive(false);
        ours->endFrame();
        SDL_RenderFlush(sdl);
        SDL_Texture* handle = disc->handleFor(ours->sdl());
        Uint32 textureFormat = 0;
        ASSERT_EQ(SDL_QueryTexture(handle, &textureFormat, nullptr, nullptr, nullptr), 0);
        EXPECT_EQ(textureFormat, Uint32(SDL_PIXELFORMAT_ARGB8888));
        EXPECT_TRUE(samePicture(ours->surface(), rgba)) << SDL_GetPixelFormatName(format);
    }
    std::unique_ptr<SdlRenderer> other(SdlRenderer::createSoftware(8, 8, SDL_PIXELFORMAT_RGBA32));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->surface()->format->format, Uint32(SDL_PIXELFORMAT_ARGB8888)) << "a slow target is not taken";
    SDL_DestroyTexture(theirs);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(rgba);
    TextureCache::instance().remove("test:soft-disc");
}

// Blended and additive fills, clipped or not, give the pixels SDL's own renderer gives on the
// same surface (the software surface blends its fills by another route, which must not show).
TEST(WindowDrawing, FillsMatchSdlsOwnFills) {
    std::unique_ptr<SdlRenderer> ours(SdlRenderer::createSoftware(60, 40));
    ASSERT_NE(ours, nullptr);
    SDL_Surface* plain = SDL_CreateRGBSurfaceWithFormat(0, 60, 40, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(plain);
    ASSERT_NE(sdl, nullptr);
    struct Fill {
        SDL_Rect rect;
        Color4 colour;
        bool additive;
        SDL_Rect clip;   // w == 0: none
    } fills[] = {
        {{0, 0, 60, 40}, Color4(40, 90, 200, 255), false, {}},
        {{5, 5, 30, 20}, Color4(250, 120, 10, 100), false, {}},      // translucent
        {{20, 10, 35, 25}, Color4(10, 200, 90, 60), true, {}},       // additive
        {{0, 0, 60, 40}, Color4(0, 0, 0, 128), false, {10, 12, 25, 9}},  // a clipped dim layer
        {{30, 0, 30, 40}, Color4(255, 255, 255, 255), true, {}},     // additive and opaque
        {{-8, 33, 20, 20}, Color4(90, 30, 250, 200), false, {}},     // partly outside the output
    };
    ours->beginFrame(Color4(0, 0, 0, 255));
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    for (const Fill& f : fills) {
        // Design space is y up: the fill's design rectangle for these pixel rows.
        const Rect design(float(f.rect.x), float(40 - f.rect.y - f.rect.h), float(f.rect.w), float(f.rect.h));
        if (f.clip.w) ours->pushClip(Rect(float(f.clip.x), float(40 - f.clip.y - f.clip.h), float(f.clip.w), float(f.clip.h)));
        ours->setAdditive(f.additive);
        ours->fillRect(Transform::identity(), design, f.colour);
        ours->setAdditive(false);
        if (f.clip.w) ours->popClip();

        SDL_RenderSetClipRect(sdl, f.clip.w ? &f.clip : nullptr);
        SDL_SetRenderDrawBlendMode(sdl, f.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl, f.colour.r, f.colour.g, f.colour.b, f.colour.a);
        SDL_RenderFillRect(sdl, &f.rect);
    }
    ours->endFrame();
    SDL_RenderFlush(sdl);
    EXPECT_TRUE(samePicture(ours->surface(), plain));
    int alphaDiffers = 0;   // screenshots keep the alpha too
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            alphaDiffers += static_cast<const Uint8*>(ours->surface()->pixels)[y * ours->surface()->pitch + x * 4 + 3] !=
                            static_cast<const Uint8*>(plain->pixels)[y * plain->pitch + x * 4 + 3];
    EXPECT_EQ(alphaDiffers, 0);
    // The clipped dim layer darkened only inside its clip.
    const Uint8* inside = static_cast<const Uint8*>(plain->pixels) + 15 * plain->pitch + 15 * 4;
    const Uint8* outside = static_cast<const Uint8*>(plain->pixels) + 30 * plain->pitch + 15 * 4;
    EXPECT_LT(inside[2], outside[2]);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(plain);
}

namespace {
// A 16 x 16 picture: a horizontal ramp of `red` to white, alpha falling towards the bottom.
SDL_Surface* rampSurface(Uint8 red) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = red, p[1] = Uint8(x * 16), p[2] = Uint8(255 - x * 12), p[3] = Uint8(255 - y * 9);
        }
    return s;
}
}  // namespace

// With smooth scaling, a picture drawn at another size is stretched once and kept; every frame
// still gives SDL's own stretched draw's pixels, tinted or not, and a new picture under the old
// name is drawn as itself.
TEST(WindowDrawing, KeptStretchesDrawAsSdlStretches) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    std::unique_ptr<SdlRenderer> ours(SdlRenderer::createSoftware(64, 48));
    SDL_Surface* plain = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(plain);
    ASSERT_TRUE(ours && sdl);
    struct Draw {
        SDL_FRect dest;
        Color4 tint;
    } draws[] = {
        {{3, 4, 37, 23}, Color4(255, 255, 255, 255)},
        {{30.6f, 20.2f, 29.9f, 26.5f}, Color4(200, 255, 120, 170)},
        {{50, 2, 9, 40}, Color4(255, 255, 255, 255)},
    };
    for (Uint8 red : {Uint8(250), Uint8(250), Uint8(250), Uint8(20), Uint8(20)}) {
        SCOPED_TRACE(int(red));
        Texture* ramp = TextureCache::instance().has("test:ramp") ? TextureCache::instance().get("test:ramp") : nullptr;
        if (!ramp || red == 20) ramp = TextureCache::instance().add("test:ramp", rampSurface(red));   // a new picture
        SDL_Surface* reference = rampSurface(red);
        SDL_Texture* referenceTexture = SDL_CreateTextureFromSurface(sdl, reference);
        SDL_FreeSurface(reference);
        ours->beginFrame(Color4(10, 20, 30, 255));
        SDL_SetRenderDrawColor(sdl, 10, 20, 30, 255);
        SDL_RenderClear(sdl);
        for (const Draw& d : draws) {
            const Rect design(d.dest.x, 48 - d.dest.y - d.dest.h, d.dest.w, d.dest.h);
            ours->drawTexture(*ramp, Rect(0, 0, 16, 16), false, Transform::translation(design.origin.x, design.origin.y),
                              Rect(0, 0, design.size.width, design.size.height), d.tint);
            SDL_SetTextureColorMod(referenceTexture, d.tint.r, d.tint.g, d.tint.b);
            SDL_SetTextureAlphaMod(referenceTexture, d.tint.a);
            SDL_SetTextureBlendMode(referenceTexture, SDL_BLENDMODE_BLEND);
            SDL_RenderCopyF(sdl, referenceTexture, nullptr, &d.dest);
        }
        ours->endFrame();
        SDL_RenderFlush(sdl);
        EXPECT_TRUE(samePicture(ours->surface(), plain));
        SDL_DestroyTexture(referenceTexture);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(plain);
    ours.reset();
    TextureCache::instance().remove("test:ramp");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, nullptr);
}

namespace {
struct StretchFrame {
    std::vector<SDL_Rect> draws;   // the ramp stretched to each
    long kept;                     // pixels kept after the frame
};

// Frame after frame, the ramp stretched (smooth) to each rectangle by our renderer and by SDL
// into a w x h output: the pixels kept after each frame, and the same picture as SDL's.
void checkKeptStretches(int w, int h, const std::vector<StretchFrame>& frames) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    std::unique_ptr<SdlRenderer> ours(SdlRenderer::createSoftware(w, h));
    SDL_Surface* plain = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(plain);
    ASSERT_TRUE(ours && sdl);
    Texture* ramp = TextureCache::instance().add("test:ramp", rampSurface(200));
    SDL_Surface* reference = rampSurface(200);
    SDL_Texture* referenceTexture = SDL_CreateTextureFromSurface(sdl, reference);
    SDL_FreeSurface(reference);
    SDL_SetTextureBlendMode(referenceTexture, SDL_BLENDMODE_BLEND);
    int n = 0;
    for (const StretchFrame& f : frames) {
        SCOPED_TRACE(++n);
        ours->beginFrame(Color4(10, 20, 30, 255));
        SDL_SetRenderDrawColor(sdl, 10, 20, 30, 255);
        SDL_RenderClear(sdl);
        for (const SDL_Rect& r : f.draws) {
            const Rect design(float(r.x), float(h - r.y - r.h), float(r.w), float(r.h));
            ours->drawTexture(*ramp, Rect(0, 0, 16, 16), false, Transform::translation(design.origin.x, design.origin.y),
                              Rect(0, 0, design.size.width, design.size.height), Color4(255, 255, 255, 255));
            SDL_RenderCopy(sdl, referenceTexture, nullptr, &r);
        }
        ours->endFrame();
        SDL_RenderFlush(sdl);
        EXPECT_EQ(ours->keptStretchPixels(), f.kept);
        EXPECT_TRUE(samePicture(ours->surface(), plain));
    }
    SDL_DestroyTexture(referenceTexture);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(plain);
    ours.reset();
    TextureCache::instance().remove("test:ramp");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, nullptr);
}
}  // namespace

// The kept stretches hold at most 7/4 of the output's pixels: a stretch wanted when they are full
// takes the room of those drawn longest ago (never of one drawn in the same frame), and a stretch
// let go is made again when it is drawn again. Every frame stays SDL's own stretched draws.
TEST(WindowDrawing, KeptStretchesMakeRoomByLettingTheOldestGo) {
    const SDL_Rect a{10, 20, 1100, 900}, b{50, 40, 1000, 900}, c{0, 100, 1100, 800};
    checkKeptStretches(1200, 1000,   // room for 2.1 million pixels of stretches
                       {
                           {{a, b}, 0},                      // seen once: nothing kept
                           {{a, b}, 990000 + 900000},        // both kept from their second frame
                           {{a, b}, 990000 + 900000},
                           {{c}, 990000 + 900000},           // seen once
                           {{c}, 900000 + 880000},           // a, drawn longest ago (with b), makes room
                           {{a, c}, 900000 + 880000},        // a was let go: seen anew
                           {{a, c, b}, 990000 + 880000},     // a kept in b's room; then none for b, the others drawn now
                       });
}

// A frame makes at most about 2 million pixels of kept stretches (the first whatever its size);
// the others are stretched as they are drawn and kept in the next frame. Every frame stays
// SDL's own stretched draws.
TEST(WindowDrawing, KeptStretchesAreMadeAFewAFrame) {
    const SDL_Rect a{0, 0, 1000, 900}, b{300, 500, 1001, 900}, c{450, 20, 1000, 1000};
    checkKeptStretches(1500, 1500, {
                                       {{a, b, c}, 0},
                                       {{a, b, c}, 900000 + 900900},             // c would pass 2 million
                                       {{a, b, c}, 900000 + 900900 + 1000000},   // c kept a frame later
                                       {{a, b, c}, 900000 + 900900 + 1000000},
                                   });
}

namespace {
// Every 32 bits of two pictures of one format alike, the alpha or spare byte too.
::testing::AssertionResult sameBits(SDL_Surface* a, SDL_Surface* b) {
    int differing = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            const Uint32 p = static_cast<const Uint32*>(a->pixels)[y * a->pitch / 4 + x];
            const Uint32 q = static_cast<const Uint32*>(b->pixels)[y * b->pitch / 4 + x];
            if (p != q && differing++ == 0) firstX = x, firstY = y;
        }
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ, the first at " << firstX << "," << firstY;
}

// Our renderer and SDL's own, side by side over targets of one format, with SDL's copy of the
// picture as ours keeps it (ARGB8888).
struct SideBySide {
    SideBySide(int width, int height, unsigned format, Texture& picture)
        : ours(SdlRenderer::createSoftware(width, height, format)),
          plain(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format)),
          sdl(plain ? SDL_CreateSoftwareRenderer(plain) : nullptr) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(picture.surface(), SDL_PIXELFORMAT_ARGB8888, 0);
        if (sdl && argb) theirs = SDL_CreateTextureFromSurface(sdl, argb);
        SDL_FreeSurface(argb);
    }
    ~SideBySide() {
        if (theirs) SDL_DestroyTexture(theirs);
        if (sdl) SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(plain);
        ours.reset();
    }
    SideBySide(const SideBySide&) = delete;
    SideBySide& operator=(const SideBySide&) = delete;
    bool ready() const { return ours && sdl && theirs; }
    // The same uneven background in both, the spare byte included.
    void unevenBackground(Uint32& seed) {
        const int w = plain->w;
        for (int i = 0; i < w * plain->h; ++i) {
            seed = seed * 1103515245u + 12345u;
            static_cast<Uint32*>(ours->surface()->pixels)[(i / w) * ours->surface()->pitch / 4 + i % w] = seed;
            static_cast<Uint32*>(plain->pixels)[(i / w) * plain->pitch / 4 + i % w] = seed;
        }
    }
    std::unique_ptr<SdlRenderer> ours;
    SDL_Surface* plain;
    SDL_Renderer* sdl;
    SDL_Texture* theirs = nullptr;
};

// A copy of a part of a picture to a place in the output, tinted and clipped.
struct PlacedCopy {
    SDL_Rect dest, part;
    Color4 tint;
    SDL_Rect clip;   // w == 0: none
};

// An opaque 40 x 30 picture, every pixel another colour.
SDL_Surface* solidSurface() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_RGBA32);
    for (int i = 0; i < 40 * 30; ++i) {
        Uint8* p = static_cast<Uint8*>(s->pixels) + (i / 40) * s->pitch + (i % 40) * 4;
        p[0] = Uint8(i * 7), p[1] = Uint8(i >> 3), p[2] = Uint8(255 - i * 3), p[3] = 255;
    }
    return s;
}
}  // namespace

// Blended copies at their own size, tinted or not, are done by the renderer itself, with the
// pixels SDL draws for them into the same target, every bit: every source alpha over an uneven
// background, tints of alpha and colour, copies partly outside the output, clipped, and narrow
// ones (a width that is no multiple of four).
TEST(WindowDrawing, BlendedCopiesAreSdlsOwnPixels) {
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    for (int i = 0; i < 64 * 64; ++i) {
        Uint8* p = static_cast<Uint8*>(source->pixels) + (i / 64) * source->pitch + (i % 64) * 4;
        p[0] = Uint8(i * 37 >> 4), p[1] = Uint8(255 - (i >> 4)), p[2] = Uint8(i * 11), p[3] = Uint8(i);   // alpha 0-255 a row of four
    }
    // Half the rows fully clear, as the middle of an overlay is.
    for (int y = 40; y < 48; ++y) SDL_memset(static_cast<Uint8*>(source->pixels) + y * source->pitch, 0, 64 * 4);
    Texture* picture = TextureCache::instance().add("test:alpha-ramp", source);
    ASSERT_NE(picture, nullptr);
    const PlacedCopy copies[] = {
        {{5, 3, 64, 64}, {0, 0, 64, 64}, Color4(255, 255, 255, 128), {}},
        {{-7, 40, 64, 64}, {0, 0, 64, 64}, Color4(255, 255, 255, 1), {}},       // off the left and the bottom
        {{50, -9, 64, 64}, {0, 0, 64, 64}, Color4(200, 90, 30, 200), {}},       // colour tint, off the top and right
        {{20, 20, 5, 7}, {3, 9, 5, 7}, Color4(255, 255, 255, 254), {}},         // narrow, a part of the picture
        {{10, 30, 33, 17}, {31, 2, 33, 17}, Color4(10, 255, 255, 77), {12, 33, 20, 9}},   // clipped
        {{0, 0, 64, 64}, {0, 0, 64, 64}, Color4(255, 0, 255, 255), {}},         // colour alone
        {{30, 8, 64, 64}, {0, 0, 64, 64}, Color4(255, 255, 255, 255), {}},      // untinted
        {{-3, -5, 21, 64}, {40, 0, 21, 64}, Color4(255, 255, 255, 255), {2, 4, 17, 50}},   // untinted, clipped
    };
    const int untinted = 2;
    constexpr int kW = 90, kH = 70;
    for (unsigned format : {unsigned(SDL_PIXELFORMAT_ARGB8888), unsigned(SDL_PIXELFORMAT_RGB888)}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        SideBySide both(kW, kH, format, *picture);
        ASSERT_TRUE(both.ready());
        std::unique_ptr<SdlRenderer>& ours = both.ours;
        SDL_Surface* plain = both.plain;
        SDL_Renderer* sdl = both.sdl;
        SDL_Texture* theirs = both.theirs;
        ours->beginFrame(Color4(0, 0, 0, 255));
        Uint32 seed = 12345;
        both.unevenBackground(seed);
        for (const PlacedCopy& c : copies) {
            if (c.clip.w) ours->pushClip(Rect(float(c.clip.x), float(kH - c.clip.y - c.clip.h), float(c.clip.w), float(c.clip.h)));
            ours->drawTexture(*picture, Rect(float(c.part.x), float(c.part.y), float(c.part.w), float(c.part.h)), false,
                              Transform::translation(float(c.dest.x), float(kH - c.dest.y - c.dest.h)),
                              Rect(0, 0, float(c.dest.w), float(c.dest.h)), c.tint);
            if (c.clip.w) ours->popClip();
            SDL_RenderSetClipRect(sdl, c.clip.w ? &c.clip : nullptr);
            SDL_SetTextureColorMod(theirs, c.tint.r, c.tint.g, c.tint.b);
            SDL_SetTextureAlphaMod(theirs, c.tint.a);
            SDL_SetTextureBlendMode(theirs, SDL_BLENDMODE_BLEND);
            SDL_RenderCopy(sdl, theirs, &c.part, &c.dest);
        }
        EXPECT_EQ(ours->stats().ownBlends, int(std::size(copies)) - (plainBlendOffered() ? 0 : untinted))
            << "every copy by the renderer's own blend";
        ours->endFrame();
        SDL_RenderFlush(sdl);
        EXPECT_TRUE(sameBits(ours->surface(), plain));
    }
    TextureCache::instance().remove("test:alpha-ramp");
}

// Scaled copies that are not kept (a new size each frame, as in a page turn) are stretched by
// the renderer itself into the target, with the pixels SDL draws for them, every bit: smooth
// and nearest sampling, up, down and by one pixel, tinted or not, opaque pictures copied,
// copies reaching past the target's edges (which SDL stretches whole, then clips) and copies
// clipped within it (which SDL clips before it stretches, rounding the source part). Opaque
// copies at their own size into RGB888, and additive copies scaled or not, are the renderer's too.
// The same copies in the next frames, smooth ones then drawn from kept stretches (blended or
// copied from them by the renderer, or by SDL), stay the same pixels.
TEST(WindowDrawing, ScaledCopiesAreSdlsOwnPixels) {
    auto ramp = [] {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        for (int i = 0; i < 64 * 64; ++i) {
            Uint8* p = static_cast<Uint8*>(s->pixels) + (i / 64) * s->pitch + (i % 64) * 4;
            p[0] = Uint8(i * 37 >> 4), p[1] = Uint8(255 - (i >> 4)), p[2] = Uint8(i * 11), p[3] = Uint8(i * 5 + (i >> 6));
        }
        for (int y = 40; y < 44; ++y) SDL_memset(static_cast<Uint8*>(s->pixels) + y * s->pitch, 0, 64 * 4);
        return s;
    };
    struct Copy {
        bool opaque;       // the opaque picture (40 x 30), or the translucent one (64 x 64)
        SDL_Rect dest, part;
        Color4 tint;
        SDL_Rect clip;     // w == 0: none
        bool smoothOwn;    // drawn by the renderer with smooth sampling (nearest: always)
        bool additive = false;
    } copies[] = {
        {false, {5, 3, 64, 48}, {0, 0, 32, 24}, Color4(255, 255, 255, 255), {}, true},        // twice the size
        {false, {10, 10, 33, 21}, {0, 0, 64, 64}, Color4(255, 255, 255, 128), {}, true},      // smaller, translucent
        {false, {20, 20, 49, 49}, {7, 7, 50, 50}, Color4(255, 255, 255, 255), {}, true},      // a pixel less
        {false, {8, 6, 80, 60}, {0, 0, 64, 48}, Color4(255, 255, 255, 254), {}, true},        // a quarter more
        {false, {-7, -5, 80, 40}, {3, 9, 50, 30}, Color4(200, 90, 30, 200), {}, true},        // past the top left
        {false, {60, 50, 45, 37}, {0, 0, 64, 64}, Color4(255, 255, 255, 255), {}, true},      // past the bottom right
        {false, {10, 30, 70, 30}, {31, 2, 33, 17}, Color4(10, 255, 255, 77), {12, 33, 40, 19}, true},   // clipped
        {false, {2, 4, 81, 60}, {0, 0, 64, 64}, Color4(255, 255, 255, 255), {20, 10, 31, 29}, true},    // clipped
        {false, {-9, 3, 70, 50}, {5, 5, 40, 40}, Color4(255, 255, 255, 255), {0, 10, 30, 30}, true},    // both
        {false, {40, 40, 3, 25}, {60, 3, 2, 20}, Color4(255, 255, 255, 255), {}, true},       // narrow
        {false, {30, 5, 9, 9}, {10, 10, 1, 5}, Color4(255, 255, 255, 255), {}, false},        // a part 1 pixel wide
        {true, {0, 0, 90, 70}, {0, 0, 40, 30}, Color4(255, 255, 255, 255), {}, true},         // opaque: copied
        {true, {5, 5, 70, 50}, {4, 2, 30, 25}, Color4(255, 255, 255, 255), {10, 12, 50, 30}, true},
        {true, {-10, 20, 100, 60}, {0, 0, 40, 30}, Color4(255, 255, 255, 255), {}, true},
        {true, {15, 15, 50, 40}, {0, 0, 40, 30}, Color4(255, 255, 255, 100), {}, true},       // opaque, translucent
        // Opaque at its own size: into RGB888 copied by the renderer too (the spare byte left 0).
        {true, {7, 9, 40, 30}, {0, 0, 40, 30}, Color4(255, 255, 255, 255), {}, true},
        {true, {60, -4, 33, 21}, {5, 6, 33, 21}, Color4(255, 255, 255, 255), {62, 0, 20, 12}, true},
        // Additive: added with SDL's general sums, scaled or not.
        {false, {5, 3, 64, 48}, {0, 0, 32, 24}, Color4(255, 255, 255, 255), {}, true, true},
        {false, {-7, -5, 80, 40}, {3, 9, 50, 30}, Color4(200, 90, 30, 200), {}, true, true},
        {false, {10, 30, 70, 30}, {31, 2, 33, 17}, Color4(10, 255, 255, 77), {12, 33, 40, 19}, true, true},
        {true, {15, 15, 50, 40}, {0, 0, 40, 30}, Color4(255, 255, 255, 255), {}, true, true},
        {false, {20, 20, 64, 64}, {0, 0, 64, 64}, Color4(255, 255, 255, 128), {}, true, true},
        {false, {-30, 40, 64, 64}, {0, 0, 64, 64}, Color4(90, 255, 40, 255), {}, true, true},
    };
    const int unscaled = 2;
    constexpr int kW = 90, kH = 70;
    for (const char* quality : {"nearest", "linear"}) {
        SCOPED_TRACE(quality);
        const bool smooth = std::string(quality) == "linear";
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, quality);
        for (unsigned format : {unsigned(SDL_PIXELFORMAT_ARGB8888), unsigned(SDL_PIXELFORMAT_RGB888)}) {
            SCOPED_TRACE(SDL_GetPixelFormatName(format));
            Texture* translucent = TextureCache::instance().add("test:scaled-ramp", ramp());
            Texture* opaque = TextureCache::instance().add("test:scaled-solid", solidSurface());
            ASSERT_TRUE(translucent && opaque);
            SideBySide both(kW, kH, format, *translucent);
            ASSERT_TRUE(both.ready());
            SdlRenderer& ours = *both.ours;
            SDL_Renderer* sdl = both.sdl;
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(opaque->surface(), SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_Texture* theirSolid = SDL_CreateTextureFromSurface(sdl, argb);   // SDL's copy, as ours keeps it
            SDL_FreeSurface(argb);
            ASSERT_NE(theirSolid, nullptr);
            // Three frames: smooth copies within the target are kept from the second (drawn from
            // the kept pixels by the renderer, or by SDL from a texture made of them).
            int own = 0;
            for (int frame = 0; frame < 3; ++frame) {
                SCOPED_TRACE(frame);
                ours.beginFrame(Color4(0, 0, 0, 255));
                Uint32 seed = 777;
                both.unevenBackground(seed);
                int n = 0;
                for (const Copy& c : copies) {
                    SCOPED_TRACE(++n);
                    Texture& picture = c.opaque ? *opaque : *translucent;
                    SDL_Texture* theirs = c.opaque ? theirSolid : both.theirs;
                    auto taken = [&] { return ours.stats().ownStretches + ours.stats().ownCopies + ours.stats().ownBlends; };
                    const int before = taken();
                    ours.setAdditive(c.additive);
                    if (c.clip.w) ours.pushClip(Rect(float(c.clip.x), float(kH - c.clip.y - c.clip.h), float(c.clip.w), float(c.clip.h)));
                    ours.drawTexture(picture, Rect(float(c.part.x), float(c.part.y), float(c.part.w), float(c.part.h)), false,
                                     Transform::translation(float(c.dest.x), float(kH - c.dest.y - c.dest.h)),
                                     Rect(0, 0, float(c.dest.w), float(c.dest.h)), c.tint);
                    if (c.clip.w) ours.popClip();
                    ours.setAdditive(false);
                    if (frame == 0) own += taken() - before;
                    const bool covers = c.opaque && c.tint.a == 255 && !c.additive;
                    SDL_RenderSetClipRect(sdl, c.clip.w ? &c.clip : nullptr);
                    SDL_SetTextureColorMod(theirs, c.tint.r, c.tint.g, c.tint.b);
                    SDL_SetTextureAlphaMod(theirs, c.tint.a);
                    SDL_SetTextureBlendMode(theirs, c.additive ? SDL_BLENDMODE_ADD : covers ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                    SDL_RenderCopy(sdl, theirs, &c.part, &c.dest);
                    SDL_RenderFlush(sdl);
                    ours.flush();
                    EXPECT_TRUE(sameBits(ours.surface(), both.plain));
                }
                ours.endFrame();
            }
            EXPECT_EQ(ours.keptStretchPixels() > 0, smooth);
            int expected = 0;
            for (const Copy& c : copies) expected += !smooth || c.smoothOwn;
            if (format != SDL_PIXELFORMAT_RGB888) expected -= unscaled;   // SDL copies those rows as they are
            if (plainBlendOffered() && (!smooth || smoothStretchOffered())) {
                EXPECT_EQ(own, expected) << "stretched by the renderer";
            }
            SDL_DestroyTexture(theirSolid);
            TextureCache::instance().remove("test:scaled-ramp");
            TextureCache::instance().remove("test:scaled-solid");
        }
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, nullptr);
}

// The frame's fill of the viewport is left out only under an opaque copy the renderer makes over
// the whole of it: whatever was in the target before (uneven here), every frame is SDL's fill
// and copies, every bit, whether the first copy covers it all (at its own size, stretched and
// kept, past the edges) or not (a row short, colour-tinted, translucent, clipped), and a frame
// with nothing drawn is the fill.
TEST(WindowDrawing, FirstCopyOverTheWholeFrameIsTheFillAndTheCopy) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    Texture* picture = TextureCache::instance().add("test:whole-solid", solidSurface());
    ASSERT_NE(picture, nullptr);
    const PlacedCopy firsts[] = {
        {{0, 0, 40, 30}, {0, 0, 40, 30}, Color4(255, 255, 255, 255), {}},      // its own size
        {{0, 0, 40, 30}, {0, 0, 20, 15}, Color4(255, 255, 255, 255), {}},      // stretched, kept from the second frame
        {{-3, -2, 46, 34}, {0, 0, 40, 30}, Color4(255, 255, 255, 255), {}},    // past every edge
        {{0, 0, 40, 29}, {0, 0, 40, 29}, Color4(255, 255, 255, 255), {}},      // a row short
        {{0, 1, 40, 30}, {0, 0, 20, 15}, Color4(255, 255, 255, 255), {}},      // stretched, a row short
        {{0, 0, 40, 30}, {0, 0, 40, 30}, Color4(200, 255, 255, 255), {}},      // colour tint
        {{0, 0, 40, 30}, {0, 0, 20, 15}, Color4(255, 255, 255, 254), {}},      // translucent
        {{0, 0, 40, 30}, {0, 0, 40, 30}, Color4(255, 255, 255, 255), {2, 3, 30, 20}},   // clipped
        {{0, 0, 0, 0}, {}, Color4(), {}},                                      // nothing drawn
    };
    constexpr int kW = 40, kH = 30;
    for (unsigned format : {unsigned(SDL_PIXELFORMAT_ARGB8888), unsigned(SDL_PIXELFORMAT_RGB888)}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        int n = 0;
        for (const PlacedCopy& f : firsts) {
            SCOPED_TRACE(++n);
            SideBySide both(kW, kH, format, *picture);
            ASSERT_TRUE(both.ready());
            Uint32 seed = 99;
            for (int frame = 0; frame < 3; ++frame) {
                SCOPED_TRACE(frame);
                both.unevenBackground(seed);   // what the frame before left
                both.ours->beginFrame(Color4(10, 20, 30, 255));
                SDL_SetRenderDrawColor(both.sdl, 10, 20, 30, 255);
                SDL_RenderSetClipRect(both.sdl, nullptr);
                SDL_RenderFillRect(both.sdl, nullptr);
                if (f.dest.w) {
                    if (f.clip.w)
                        both.ours->pushClip(Rect(float(f.clip.x), float(kH - f.clip.y - f.clip.h), float(f.clip.w), float(f.clip.h)));
                    both.ours->drawTexture(*picture, Rect(float(f.part.x), float(f.part.y), float(f.part.w), float(f.part.h)),
                                           false, Transform::translation(float(f.dest.x), float(kH - f.dest.y - f.dest.h)),
                                           Rect(0, 0, float(f.dest.w), float(f.dest.h)), f.tint);
                    if (f.clip.w) both.ours->popClip();
                    SDL_RenderSetClipRect(both.sdl, f.clip.w ? &f.clip : nullptr);
                    SDL_SetTextureColorMod(both.theirs, f.tint.r, f.tint.g, f.tint.b);
                    SDL_SetTextureAlphaMod(both.theirs, f.tint.a);
                    SDL_SetTextureBlendMode(both.theirs, f.tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                    SDL_RenderCopy(both.sdl, both.theirs, &f.part, &f.dest);
                }
                both.ours->endFrame();
                SDL_RenderFlush(both.sdl);
                EXPECT_TRUE(sameBits(both.ours->surface(), both.plain));
            }
        }
    }
    TextureCache::instance().remove("test:whole-solid");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, nullptr);
}

namespace {
// Draws every frame twice: through our renderer, and by plain SDL copies of the same pictures
// into a second target of the same format (axis-aligned copies only, design space in pixels).
class SideBySideRenderer : public Renderer {
public:
    SideBySideRenderer(SdlRenderer& ours, SDL_Renderer* sdl, int height) : ours_(ours), sdl_(sdl), height_(height) {}
    ~SideBySideRenderer() override {
        for (auto& [texture, copy] : copies_) SDL_DestroyTexture(copy);
    }
    void beginFrame(const Color4& clear) override {
        ours_.beginFrame(clear);
        SDL_SetRenderDrawColor(sdl_, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(sdl_);
    }
    void endFrame() override {
        ours_.endFrame();
        SDL_RenderFlush(sdl_);
    }
    void fillRect(const Transform&, const Rect&, const Color4&) override { ADD_FAILURE() << "no fills here"; }
    void drawTexture(const Texture& texture, const Rect& source, bool rotated, const Transform& world, const Rect& local,
                     const Color4& tint) override {
        ours_.drawTexture(texture, source, rotated, world, local, tint);
        SDL_Texture*& copy = copies_[&texture];
        if (!copy) {
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(texture.surface(), SDL_PIXELFORMAT_ARGB8888, 0);
            copy = SDL_CreateTextureFromSurface(sdl_, argb);
            SDL_FreeSurface(argb);
        }
        const Vec2 a = world.apply(local.origin), b = world.apply({local.maxX(), local.maxY()});
        const SDL_FRect dest{std::min(a.x, b.x), float(height_) - std::max(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
        const SDL_Rect part{int(source.origin.x), int(source.origin.y), int(source.size.width), int(source.size.height)};
        SDL_SetTextureColorMod(copy, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(copy, tint.a);
        SDL_SetTextureBlendMode(copy, texture.opaque() && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderCopyF(sdl_, copy, &part, &dest);
    }
    void pushClip(const Rect&) override { ADD_FAILURE() << "no clips here"; }
    void popClip() override {}

private:
    SdlRenderer& ours_;
    SDL_Renderer* sdl_;
    int height_;
    std::map<const Texture*, SDL_Texture*> copies_;
};
}  // namespace

// A page turn, frame by frame, as from the splash to the level grid: the outgoing page squeezed
// towards the left edge over the incoming one, both stretched at a new size every frame, with
// smooth and nearest sampling into ARGB8888 and RGB888. Every frame is SDL's own pixels.
TEST(WindowDrawing, PageTurnFramesAreSdlsOwnPixels) {
    auto picture = [](const char* name, int w, int h, int seed, bool opaque) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        for (int i = 0; i < w * h; ++i) {
            Uint8* p = static_cast<Uint8*>(s->pixels) + (i / w) * s->pitch + (i % w) * 4;
            p[0] = Uint8(i * seed), p[1] = Uint8((i / w) * 3 + seed), p[2] = Uint8(255 - i % w * 5), p[3] = opaque ? 255 : Uint8(i * 7);
        }
        return TextureCache::instance().add(name, s);
    };
    constexpr int kW = 96, kH = 160;
    for (const char* quality : {"nearest", "linear"}) {
        SCOPED_TRACE(quality);
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, quality);
        for (unsigned format : {unsigned(SDL_PIXELFORMAT_ARGB8888), unsigned(SDL_PIXELFORMAT_RGB888)}) {
            SCOPED_TRACE(SDL_GetPixelFormatName(format));
            Texture* splash = picture("test:turn-splash", 60, 100, 3, true);
            Texture* title = picture("test:turn-title", 40, 12, 5, false);
            Texture* grid = picture("test:turn-grid", 48, 80, 7, true);
            Texture* card = picture("test:turn-card", 30, 30, 11, false);
            std::unique_ptr<SdlRenderer> ours(SdlRenderer::createSoftware(kW, kH, format));
            SDL_Surface* plain = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format);
            SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(plain);
            ASSERT_TRUE(ours && sdl);
            {
                SideBySideRenderer both(*ours, sdl, kH);
                auto sprite = [](Texture* t, float x, float y, float scale) {
                    Sprite* s = Sprite::createWithTexture(t);
                    s->setPosition(x, y);
                    s->setScale(scale);
                    return s;
                };
                Director& director = Director::instance();
                director.reset();
                Scene* out = Scene::create();
                out->addChild(sprite(splash, kW / 2.0f, kH / 2.0f, 1.6f));
                out->addChild(sprite(title, 47, 100, 1.3f));
                director.runWithScene(out);
                director.mainLoopStep();
                Scene* in = Scene::create();   // after the step, which lets go of what nothing holds
                in->addChild(sprite(grid, kW / 2.0f, kH / 2.0f, 2.0f));
                Sprite* growing = sprite(card, 50, 60, 0.4f);
                in->addChild(growing);
                director.replaceScene(PageTurnTransition::create(0.5f, in, false));
                director.setRenderer(&both);
                for (int frame = 0; frame < 32; ++frame) {
                    SCOPED_TRACE(frame);
                    growing->setScale(0.4f + 0.05f * float(frame));   // a new size every frame underneath too
                    director.mainLoopStep();
                    ASSERT_TRUE(sameBits(ours->surface(), plain));
                }
                EXPECT_GT(ours->stats().ownStretches, 0) << "the last frame's stretches by the renderer";
                director.setRenderer(nullptr);
                director.reset();
            }
            SDL_DestroyRenderer(sdl);
            SDL_FreeSurface(plain);
            ours.reset();
            for (const char* name : {"test:turn-splash", "test:turn-title", "test:turn-grid", "test:turn-card"})
                TextureCache::instance().remove(name);
        }
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, nullptr);
}

// Streaming, as a window's software drawing does: rows of a PNG first drawn are decoded by a
// worker and drawn from the first frame after the worker is done, the frames going on without
// them meanwhile; while a worker adds rows the copy lacked, the old copy still draws its own. A
// picture no worker decodes (one made in memory) is drawn at once. Without streaming the first
// frame waits for the PNG.
TEST(WindowDrawing, StreamingDrawsPicturesFromTheFrameAfterTheirWorkerIsDone) {
    const std::string dir = scratchDir("streaming");
    writePng(dir + "res/img/blue.png", 400, 800, 0x0000ffff, 0x0000ffff);   // a few frames' decoding
    ResourceRootGuard guard(dir);
    for (bool streams : {true, false}) {
        SCOPED_TRACE(streams ? "streaming" : "not streaming");
        std::unique_ptr<SdlRenderer> renderer(SdlRenderer::createSoftware(60, 20));
        ASSERT_NE(renderer, nullptr);
        renderer->setStreams(streams);
        Texture* png = TextureCache::instance().get("res/img/blue.png");
        Texture* solid = flatPicture("test:solid", 200, 0, 0, false);
        ASSERT_TRUE(png && solid);
        const Color4 white(255, 255, 255, 255);
        auto frame = [&](bool lowerHalf) {
            renderer->beginFrame(Color4(0, 0, 0, 255));
            renderer->drawTexture(*png, Rect(0, 0, 20, 20), false, Transform::translation(0, 0), Rect(0, 0, 20, 20), white);
            renderer->drawTexture(*solid, Rect(0, 0, 10, 10), false, Transform::translation(25, 5), Rect(0, 0, 10, 10), white);
            if (lowerHalf)
                renderer->drawTexture(*png, Rect(0, 780, 20, 20), false, Transform::translation(40, 0), Rect(0, 0, 20, 20),
                                      white);
            renderer->endFrame();
        };
        auto upper = [&] { return pixel(*renderer, 10, 10).b; };
        auto lower = [&] { return pixel(*renderer, 50, 10).b; };
        // Frames until `shown` or a bound; how many it took.
        auto until = [&](bool lowerHalf, const std::function<bool()>& shown) {
            int frames = 0;
            for (; !shown() && frames < 5000; ++frames) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                frame(lowerHalf);
            }
            return frames;
        };
        frame(false);
        EXPECT_EQ(pixel(*renderer, 30, 10).r, 200) << "made in memory: drawn at once";
        EXPECT_FALSE(renderer->heldFrame()) << "a first frame is shown, whatever it lacks";
        if (!streams) {
            EXPECT_EQ(upper(), 255) << "the first frame waits for it";
            frame(true);
            EXPECT_EQ(lower(), 255) << "and for the rows it adds";
        } else {
            EXPECT_EQ(upper(), 0) << "not drawn while its worker decodes it";
            EXPECT_TRUE(png->decodingInBackground());
            EXPECT_LT(until(false, [&] { return upper() == 255; }), 5000) << "drawn once decoded";
            EXPECT_EQ(png->copyRows(), 20) << "the rows drawn";
            EXPECT_FALSE(renderer->heldFrame()) << "a whole frame is shown";
            frame(true);
            EXPECT_EQ(lower(), 0) << "not drawn while the worker adds its rows";
            EXPECT_TRUE(png->decodingInBackground());
            EXPECT_TRUE(renderer->heldFrame()) << "a frame lacking a picture is not shown";
            int upperMissing = 0, held = 0, shownLacking = 0;
            EXPECT_LT(until(true,
                            [&] {
                                upperMissing += upper() != 255;
                                held += renderer->heldFrame();
                                shownLacking += !renderer->heldFrame() && lower() != 255;
                                return lower() == 255;
                            }),
                      5000)
                << "the added rows drawn once decoded";
            EXPECT_EQ(upperMissing, 0) << "the old copy draws its rows while the worker adds the others";
            EXPECT_EQ(shownLacking, (held + shownLacking) / (SdlRenderer::kHeldFrames + 1))
                << "of the frames lacking it, one is shown after each run of frames held";
            EXPECT_FALSE(renderer->heldFrame()) << "the whole frame is shown";
            EXPECT_EQ(png->copyRows(), 800);
        }
        renderer.reset();
        TextureCache::instance().clear();
    }
}

// A window's frame starts workers on new copies up to a share of pixels (SDL clears each new
// copy on the drawing thread); the pictures past it start in the frames after, the first of a
// frame whatever its size. Without streaming the first frame has them all.
TEST(WindowDrawing, StreamingSpreadsNewCopiesOverFrames) {
    const std::string dir = scratchDir("streaming-share");
    const char* names[] = {"res/img/a.png", "res/img/b.png", "res/img/c.png"};
    for (const char* name : names) writePng(dir + name, 1000, 700, 0x0000ffff, 0x0000ffff);   // 0.7 M pixels each
    ResourceRootGuard guard(dir);
    for (bool streams : {true, false}) {
        SCOPED_TRACE(streams ? "streaming" : "not streaming");
        std::unique_ptr<SdlRenderer> renderer(SdlRenderer::createSoftware(60, 20));
        ASSERT_NE(renderer, nullptr);
        renderer->setStreams(streams);
        std::vector<Texture*> pictures;
        for (const char* name : names) pictures.push_back(TextureCache::instance().get(name));
        for (Texture* t : pictures) ASSERT_NE(t, nullptr);
        auto frame = [&] {
            renderer->beginFrame(Color4(0, 0, 0, 255));
            for (size_t i = 0; i < pictures.size(); ++i)
                renderer->drawTexture(*pictures[i], Rect(0, 0, 10, 700), false, Transform::translation(20.0f * i, 0),
                                      Rect(0, 0, 10, 700), Color4(255, 255, 255, 255));   // every row
            renderer->endFrame();
        };
        auto started = [&] {
            int n = 0;
            for (Texture* t : pictures) n += t->decodingInBackground() || t->hasHandleFor(renderer->sdl());
            return n;
        };
        auto drawn = [&] {
            int n = 0;
            for (int i = 0; i < 3; ++i) n += pixel(*renderer, 20 * i + 5, 15).b == 255;
            return n;
        };
        frame();
        if (!streams) {
            EXPECT_EQ(drawn(), 3) << "the first frame waits for them all";
        } else {
            EXPECT_EQ(started(), 1) << "one copy a frame: two would pass the share";
            frame();
            EXPECT_EQ(started(), 2);
            int frames = 0;
            for (; drawn() < 3 && frames < 5000; ++frames) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                frame();
            }
            EXPECT_LT(frames, 5000) << "every picture drawn in the end";
        }
        renderer.reset();
        TextureCache::instance().clear();
    }
}

// A turned picture drawn at the same place frame after frame is drawn from what SDL's triangles
// sampled for it the frame before: every frame, kept or not, tinted or clipped, is the pixels
// SDL's triangles draw into the same target, every bit; a turn or a move by a fraction of a
// pixel is drawn by SDL again.
TEST(WindowDrawing, TurnedPicturesKeptAreSdlsTriangles) {
    constexpr int kW = 90, kH = 80, kTw = 40, kTh = 52;
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, kTw, kTh, 32, SDL_PIXELFORMAT_RGBA32);
    for (int i = 0; i < kTw * kTh; ++i) {
        Uint8* p = static_cast<Uint8*>(source->pixels) + (i / kTw) * source->pitch + (i % kTw) * 4;
        p[0] = Uint8(i * 37 >> 3), p[1] = Uint8(200 - i), p[2] = Uint8(i * 13), p[3] = Uint8(i * 5);
    }
    Texture* picture = TextureCache::instance().add("test:turned", source);
    ASSERT_NE(picture, nullptr);
    struct Frame {
        float angle;
        Vec2 at;
        Color4 tint;
        SDL_Rect clip;   // w == 0: none
        int kept;        // turned quads drawn from kept samples
    } frames[] = {
        {30, {40, 45}, Color4(255, 255, 255, 255), {}, 0},             // seen
        {30, {40, 45}, Color4(255, 255, 255, 255), {}, 1},             // kept from its second frame
        {30, {40, 45}, Color4(200, 120, 255, 150), {20, 10, 40, 50}, 1},   // tinted and clipped, the same samples
        {31, {40, 45}, Color4(255, 255, 255, 255), {}, 0},             // turned on
        {31, {40.25f, 45}, Color4(255, 255, 255, 255), {}, 0},         // moved by a fraction of a pixel
        {31, {40.25f, 45}, Color4(255, 255, 255, 90), {}, 1},
    };
    for (unsigned format : {unsigned(SDL_PIXELFORMAT_ARGB8888), unsigned(SDL_PIXELFORMAT_RGB888)}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        SideBySide both(kW, kH, format, *picture);
        ASSERT_TRUE(both.ready());
        std::unique_ptr<SdlRenderer>& ours = both.ours;
        SDL_Surface* plain = both.plain;
        SDL_Renderer* sdl = both.sdl;
        SDL_Texture* theirs = both.theirs;
        SDL_SetTextureBlendMode(theirs, SDL_BLENDMODE_BLEND);
        Uint32 seed = 99;
        int n = 0;
        for (const Frame& f : frames) {
            SCOPED_TRACE(++n);
            ours->beginFrame(Color4(0, 0, 0, 255));
            both.unevenBackground(seed);
            const Transform world = Transform::translation(f.at.x, f.at.y) * Transform::rotation(f.angle);
            const Rect local(-kTw / 2.0f, -kTh / 2.0f, float(kTw), float(kTh));
            if (f.clip.w) ours->pushClip(Rect(float(f.clip.x), float(kH - f.clip.y - f.clip.h), float(f.clip.w), float(f.clip.h)));
            ours->drawTexture(*picture, Rect(0, 0, float(kTw), float(kTh)), false, world, local, f.tint);
            if (f.clip.w) ours->popClip();
            EXPECT_EQ(ours->stats().keptTurns, f.kept);
            ours->endFrame();
            // SDL's triangles for the same corners, as the renderer works them out.
            const Vec2 at[4] = {world.apply(local.origin), world.apply({local.maxX(), local.minY()}),
                                world.apply({local.maxX(), local.maxY()}), world.apply({local.minX(), local.maxY()})};
            const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            const SDL_Color colour{f.tint.r, f.tint.g, f.tint.b, f.tint.a};
            SDL_Vertex vertices[4];
            for (int k = 0; k < 4; ++k) vertices[k] = SDL_Vertex{{at[k].x, float(kH) - at[k].y}, colour, uv[k]};
            const int indices[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderSetClipRect(sdl, f.clip.w ? &f.clip : nullptr);
            SDL_RenderGeometry(sdl, theirs, vertices, 4, indices, 6);
            SDL_RenderFlush(sdl);
            EXPECT_TRUE(sameBits(ours->surface(), plain));
        }
    }
    TextureCache::instance().remove("test:turned");
}
