/*
 * Draws small scenes with the software renderer and reads the pixels back, so position, colour,
 * blending and clipping are judged by what comes out. The renderer's counters, which cover one
 * frame, tell whether plain copies or geometry did the drawing. Most tests hang nodes under the
 * fixture's root, draw it and probe single points; probes are given with y up and turned into
 * surface rows that run down. The transition test goes through the director instead, since it
 * needs scenes replaced and time to pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ResTestFiles.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/TextureCache.h"
#include "engine/base/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/scene/NineSlice.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatch.h"
#include "engine/base/Log.h"

namespace {
// Channels are ints so that differences between two colours can go below zero without wrapping.
struct Rgba {
    int r, g, b, a;
};

// Takes surface coordinates, with row 0 at the top, and needs a surface of 4 bytes per pixel; the
// caller keeps x and y inside it. Rows are stepped by pitch, which may be larger than the width
// times 4.
Rgba pixelAt(SDL_Surface* surface, int x, int y) {
    Uint32 p;
    SDL_memcpy(&p, static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4, 4);
    Uint8 r, g, b, a;
    SDL_GetRGBA(p, surface->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

// Probes in design space (y up) on a 100 x 100 output at scale 1.
::testing::AssertionResult near(SDL_Surface* s, float x, float y, Rgba want, int tolerance = 4) {
    // Design y 0 is the bottom row, 99, so y 50 reads row 49. Alpha is not compared below.
    Rgba got = pixelAt(s, int(x), 99 - int(y));
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at (" << x << "," << y << ") got " << got.r << "," << got.g << ","
                                         << got.b << " want " << want.r << "," << want.g << "," << want.b;
}

// A 20 x 10 red picture whose right-most 4 columns are green: the marker shows which way the
// sprite's own +x ends up.
Texture* markedTexture() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_Rect marker{16, 0, 4, 10};
    SDL_FillRect(s, &marker, SDL_MapRGBA(s->format, 0, 255, 0, 255));
    return TextureCache::instance().add("test:marked", s);
}

class RenderScene : public ::testing::Test {
protected:
    void SetUp() override {
        renderer_.reset(SdlRenderer::createSoftware(100, 100));
        ASSERT_NE(renderer_, nullptr);
        root_ = Node::create();
        // The root has no parent to hold it, so the fixture keeps a reference of its own.
        root_->retain();
    }
    void TearDown() override {
        // The root has two references, the fixture's and the autorelease pool's, so it takes both
        // this release and the drain to free it.
        root_->release();
        AutoreleasePool::instance().drain();
        renderer_.reset();
    }
    // Draws one frame over opaque black. The surface stays with the renderer and is drawn over by
    // the next frame, so probe it before drawing again.
    SDL_Surface* draw() {
        renderer_->beginFrame(Color4(0, 0, 0, 255));
        root_->visit(*renderer_, Transform::identity());
        renderer_->endFrame();
        return renderer_->surface();
    }
    std::unique_ptr<SdlRenderer> renderer_;
    Node* root_ = nullptr;
};
}  // namespace

TEST_F(RenderScene, PlainSpriteLandsOnItsPixelsWithTheCopyPath) {
    Sprite* sprite = Sprite::createWithTexture(markedTexture());
    sprite->setPosition(50, 50);
    root_->addChild(sprite);
    SDL_Surface* s = draw();
    // The 20 x 10 sprite covers x 40 to 60 and y 45 to 55, its marker x 56 to 60.
    EXPECT_TRUE(near(s, 42, 50, {255, 0, 0, 255}));
    EXPECT_TRUE(near(s, 58, 50, {0, 255, 0, 255})) << "the marker on the right";
    EXPECT_TRUE(near(s, 50, 56, {0, 0, 0, 255})) << "above the 10-high sprite";
    EXPECT_TRUE(near(s, 61, 50, {0, 0, 0, 255}));
    EXPECT_EQ(renderer_->stats().copies, 1);
    EXPECT_EQ(renderer_->stats().geometryQuads, 0);
}

TEST_F(RenderScene, RotatedFadedSpriteTurnsClockwiseAndBlends) {
    Sprite* sprite = Sprite::createWithTexture(markedTexture());
    sprite->setPosition(50, 50);
    sprite->setRotation(90);  // clockwise: the sprite's +x now points down
    sprite->setOpacity(128);
    root_->addChild(sprite);
    SDL_Surface* s = draw();
    // Turned, the sprite covers x 45 to 55 and y 40 to 60, with the marker at y 40 to 44. Opacity
    // 128 over black leaves 255 * 128 / 255 = 128.
    EXPECT_TRUE(near(s, 50, 55, {128, 0, 0, 255})) << "half-transparent red over black";
    EXPECT_TRUE(near(s, 50, 42, {0, 128, 0, 255})) << "the marker ends up below the centre";
    EXPECT_TRUE(near(s, 57, 50, {0, 0, 0, 255})) << "no longer 20 wide";
    EXPECT_TRUE(near(s, 50, 62, {0, 0, 0, 255})) << "but 20 high";
    EXPECT_EQ(renderer_->stats().geometryQuads, 0) << "quarter turns are exact copies";

    sprite->setRotation(45);
    s = draw();
    // The marker's middle is 8 from the centre along the sprite's +x; at 45 degrees that is 8 *
    // 0.707, about 5.7 right and 5.7 down. The empty probe is 8.5 off the long axis, beyond the
    // half height of 5.
    EXPECT_TRUE(near(s, 50 + 6, 50 - 6, {0, 128, 0, 255})) << "the marker to the lower right";
    EXPECT_TRUE(near(s, 50 - 4, 50 + 4, {128, 0, 0, 255}));
    EXPECT_TRUE(near(s, 50 + 6, 50 + 6, {0, 0, 0, 255})) << "nothing to the upper right";
    // The copy of the first draw no longer counts, and an angle that is no quarter turn goes
    // through geometry.
    EXPECT_EQ(renderer_->stats().copies, 0);
    EXPECT_EQ(renderer_->stats().geometryQuads, 1);
}

TEST_F(RenderScene, TransformsColourAndFlipCombine) {
    // Each setup changes the sprite or its parent, and one probe shows whether it came through.
    // The sprite's centre is at (50, 50): flipped in x, the marker covers x 40 to 44; at scale 2
    // the sprite starts at x 30; with the parent turned by -90, +x points up and the marker covers
    // y 56 to 60.
    struct Case {
        const char* name;
        void (*setup)(Sprite*, Node* parent);
        Vec2 probe;
        Rgba want;
    } cases[] = {
        {"flipped x puts the marker left", [](Sprite* s, Node*) { s->setFlipX(true); }, {42, 50}, {0, 255, 0, 255}},
        {"flipped y keeps it right", [](Sprite* s, Node*) { s->setFlipY(true); }, {58, 50}, {0, 255, 0, 255}},
        {"scale 2 doubles the size", [](Sprite* s, Node*) { s->setScale(2); }, {30, 50}, {255, 0, 0, 255}},
        {"colour multiplies", [](Sprite* s, Node*) { s->setColor(Color3(128, 255, 255)); }, {42, 50}, {128, 0, 0, 255}},
        {"parent rotation applies", [](Sprite*, Node* p) { p->setRotation(-90); }, {50, 58}, {0, 255, 0, 255}},
        {"parent opacity cascades",
         [](Sprite*, Node* p) {
             p->setCascadesOpacity(true);
             p->setOpacity(64);
         },
         {42, 50},
         {64, 0, 0, 255}},
        {"anchor at the lower left", [](Sprite* s, Node*) { s->setAnchorPoint({0, 0}); }, {52, 52}, {255, 0, 0, 255}},
    };
    Texture* texture = markedTexture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case's nodes must go, or they would show in this case's picture.
        root_->removeAllChildren();
        Node* parent = Node::create();
        parent->setPosition(50, 50);
        root_->addChild(parent);
        Sprite* sprite = Sprite::createWithTexture(texture);
        parent->addChild(sprite);
        c.setup(sprite, parent);
        EXPECT_TRUE(near(draw(), c.probe.x, c.probe.y, c.want));
    }
}

TEST_F(RenderScene, RotatedQuadsOfOneTextureShareAGeometryCall) {
    Texture* texture = markedTexture();
    for (int i = 0; i < 5; ++i) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(20 + 15 * i, 50);
        sprite->setRotation(30);
        root_->addChild(sprite);
    }
    ColorLayer* layer = ColorLayer::create(Color4(0, 0, 255, 255), 10, 10);
    root_->addChild(layer);  // a fill ends the batch
    Sprite* last = Sprite::createWithTexture(texture);
    last->setRotation(45);
    root_->addChild(last);
    SDL_Surface* s = draw();
    // The five sprites before the layer make one call and the sprite after it a second: 5 + 1
    // quads in 2 calls.
    EXPECT_EQ(renderer_->stats().geometryQuads, 6);
    EXPECT_EQ(renderer_->stats().geometryCalls, 2);
    // The last sprite is centred at (0, 0) and drawn over the layer, but (5, 5) is about 7 off its
    // long axis and it reaches only 5.
    EXPECT_TRUE(near(s, 5, 95 - 90, {0, 0, 255, 255})) << "colour layer at the lower left";
}

TEST_F(RenderScene, NineSliceKeepsCornersAndProgressBarShowsItsPart) {
    // 9 x 9 picture: 3-pixel white corners and edges, a red centre.
    SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 9, 9, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(pic, nullptr, SDL_MapRGBA(pic->format, 255, 255, 255, 255));
    SDL_Rect centre{3, 3, 3, 3};
    SDL_FillRect(pic, &centre, SDL_MapRGBA(pic->format, 255, 0, 0, 255));
    Texture* texture = TextureCache::instance().add("test:panel", pic);
    NineSlice* slice = NineSlice::createWithFrame(SpriteFrame::create(texture, Rect(0, 0, 9, 9)), Rect(3, 3, 3, 3));
    // Centred at (30, 70), the panel covers x 10 to 50 and y 60 to 80; with 3-pixel borders its
    // red centre starts at x 13.
    slice->setPreferredSize(Size(40, 20));
    slice->setPosition(30, 70);
    root_->addChild(slice);

    ProgressBar* bar = ProgressBar::create(Sprite::createWithTexture(markedTexture()));
    bar->setPosition(50, 30);
    // A quarter of the 20-wide bar is 5, so x 40 to 45 shows. Filled from the right, the same 5
    // start at 20 - 5 = 15.
    bar->setPercentage(25);
    root_->addChild(bar);
    SDL_Surface* s = draw();
    EXPECT_TRUE(near(s, 30, 70, {255, 0, 0, 255})) << "stretched centre";
    EXPECT_TRUE(near(s, 11, 61, {255, 255, 255, 255})) << "corner keeps 3 pixels";
    EXPECT_TRUE(near(s, 14, 70, {255, 0, 0, 255})) << "centre starts 3 pixels in";
    EXPECT_TRUE(near(s, 30, 79, {255, 255, 255, 255})) << "top edge";
    EXPECT_TRUE(near(s, 41, 30, {255, 0, 0, 255})) << "first quarter of the bar";
    EXPECT_TRUE(near(s, 47, 30, {0, 0, 0, 255})) << "the rest is not drawn";
    EXPECT_EQ(bar->shownRect(), Rect(0, 0, 5, 10));
    bar->setMidpoint({1, 0.5f});
    EXPECT_EQ(bar->shownRect(), Rect(15, 0, 5, 10)) << "a right mid-point fills from the right";
    bar->setPercentage(150);
    EXPECT_EQ(bar->percentage(), 100);
}

TEST_F(RenderScene, NineSlicePiecesMeetExactlyAtAnyScale) {
    // A half-transparent white panel over black: every pixel inside is the same grey, so a gap
    // between two pieces shows black and an overlap a lighter line.
    SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 30, 30, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(pic, nullptr, SDL_MapRGBA(pic->format, 255, 255, 255, 128));
    Texture* texture = TextureCache::instance().add("test:seams", pic);
    // The numbers put edges between whole pixels: in the first case the left edge is at (60.3 -
    // 97.3 / 2) * 0.75, about 8.74.
    struct Case {
        float scale;   // pixels per design point
        Vec2 at;       // the panel's centre
        Size size;
        float nodeScale;
    } cases[] = {
        {0.75f, {60.3f, 70.7f}, {97.3f, 61.1f}, 1},  {1.125f, {44.45f, 44.45f}, {71.3f, 59.9f}, 1},
        {1.125f, {40.1f, 50.2f}, {50, 40}, 1.37f},   {0.6f, {83.3f, 83.3f}, {111.1f, 99.7f}, 1},
        {1.3f, {38.2f, 38.9f}, {13.7f, 9.3f}, 1},    {1, {50.5f, 50.5f}, {60.4f, 40.6f}, 0.93f},
        {1.125f, {5.3f, 40.1f}, {40.2f, 30.7f}, 1},  // runs off the left edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.scale << " size " << c.size.width << "x" << c.size.height);
        renderer_->setViewport(SDL_Rect{0, 0, 100, 100}, c.scale);
        root_->removeAllChildren();
        // The borders are uneven, 9 and 14 across, 11 and 14 along the other axis. The 13.7 x 9.3
        // panel is smaller than its borders together, so that case also covers corners that don't
        // fit.
        NineSlice* slice = NineSlice::createWithFrame(SpriteFrame::create(texture, Rect(0, 0, 30, 30)), Rect(9, 11, 7, 5));
        slice->setPreferredSize(c.size);
        slice->setPosition(c.at);
        slice->setScale(c.nodeScale);
        root_->addChild(slice);
        SDL_Surface* s = draw();
        // The panel's pixels: the rows and columns that hold any panel colour.
        int x0 = 100, x1 = -1, y0 = 100, y1 = -1;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if (pixelAt(s, x, y).r > 0) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
        // If nothing was drawn, x0 is still 100 and x1 still -1, and the test stops here.
        ASSERT_LE(x0, x1);
        int odd = 0;
        std::string where;
        // White at alpha 128 over black gives 128. A gap would read 0 and an overlap, blended
        // twice, about 192, both far outside the margin of 2. All odd pixels are counted, but only
        // the first four are listed in the message.
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (std::abs(pixelAt(s, x, y).r - 128) > 2 && odd++ < 4)
                    where += " (" + std::to_string(x) + "," + std::to_string(y) + ")=" + std::to_string(pixelAt(s, x, y).r);
        EXPECT_EQ(odd, 0) << "pixels off the panel's grey inside its box [" << x0 << "," << x1 << "]x[" << y0 << ","
                          << y1 << "]:" << where;
        // The box covers the pixels asked for, to a pixel (cut by the output's edges).
        auto shown = [](float from, float to) { return std::clamp(to, 0.0f, 100.0f) - std::clamp(from, 0.0f, 100.0f); };
        float halfW = c.size.width * c.nodeScale / 2, halfH = c.size.height * c.nodeScale / 2;
        // Both ends are pixels of the panel, hence the + 1. In the first case 97.3 * 0.75 = 72.975
        // columns are asked for, so 72 or 73 pass.
        EXPECT_NEAR(x1 + 1 - x0, shown((c.at.x - halfW) * c.scale, (c.at.x + halfW) * c.scale), 1.01f);
        EXPECT_NEAR(y1 + 1 - y0, shown((c.at.y - halfH) * c.scale, (c.at.y + halfH) * c.scale), 1.01f);
    }
}

TEST_F(RenderScene, ClipAndViewportMapDesignSpace) {
    // At scale 0.5 the 100 x 200 box takes 50 x 100 pixels, columns 25 to 74, which leaves a
    // 25-pixel bar on either side.
    renderer_->setViewport(SDL_Rect{25, 0, 50, 100}, 0.5f);  // a 100 x 200 design box, letterboxed
    ColorLayer* layer = ColorLayer::create(Color4(255, 255, 255, 255), 100, 200);
    root_->addChild(layer);
    SDL_Surface* s = draw();
    EXPECT_EQ(pixelAt(s, 10, 50).r, 0) << "left bar stays black";
    EXPECT_EQ(pixelAt(s, 90, 50).r, 0) << "right bar stays black";
    EXPECT_EQ(pixelAt(s, 50, 50).r, 255);
    // The frame is built by hand because the clip has to be pushed after the frame begins and
    // popped before it ends.
    renderer_->beginFrame(Color4(0, 0, 0, 255));
    renderer_->pushClip(Rect(0, 0, 100, 100));  // lower half of the design box
    layer->visit(*renderer_, Transform::identity());
    renderer_->popClip();
    renderer_->endFrame();
    // Row 25 is design y (100 - 25) / 0.5 = 150, above the clip; row 75 is y 50, inside it.
    EXPECT_EQ(pixelAt(s, 50, 25).r, 0) << "upper half clipped away";
    EXPECT_EQ(pixelAt(s, 50, 75).r, 255);
}

TEST_F(RenderScene, TrimmedFrameSitsAtItsOffsetInsideTheOriginal) {
    Texture* texture = markedTexture();
    // The 10 x 10 red corner of the picture, trimmed from a 20 x 10 original, 5 to the right.
    Sprite* sprite = Sprite::createWithFrame(SpriteFrame::create(texture, Rect(0, 0, 10, 10), false, {5, 0}, {20, 10}));
    sprite->setPosition(50, 50);
    root_->addChild(sprite);
    EXPECT_EQ(sprite->contentSize(), Size(20, 10));
    SDL_Surface* s = draw();
    // The sprite spans x 40 to 60 and the picture just 50 to 60; the flip moves it to 40 to 50.
    EXPECT_TRUE(near(s, 55, 50, {255, 0, 0, 255}));
    EXPECT_TRUE(near(s, 45, 50, {0, 0, 0, 255})) << "the trimmed-away left half stays empty";
    sprite->setFlipX(true);
    s = draw();
    EXPECT_TRUE(near(s, 45, 50, {255, 0, 0, 255})) << "flipping mirrors the offset too";
    EXPECT_TRUE(near(s, 55, 50, {0, 0, 0, 255}));

    // A bar over the same trimmed frame: 75 % of the 20-wide bar reaches 5 into the picture.
    sprite->removeFromParent();
    ProgressBar* bar = ProgressBar::create(
        Sprite::createWithFrame(SpriteFrame::create(texture, Rect(0, 0, 10, 10), false, {5, 0}, {20, 10})));
    bar->setPosition(50, 50);
    // 75 % shows x 40 to 55, of which the picture fills 50 to 55, so 52 is red and 57 is not. 25 %
    // ends at 45, before the picture starts.
    bar->setPercentage(75);
    root_->addChild(bar);
    s = draw();
    EXPECT_TRUE(near(s, 52, 50, {255, 0, 0, 255}));
    EXPECT_TRUE(near(s, 57, 50, {0, 0, 0, 255}));
    EXPECT_TRUE(near(s, 45, 50, {0, 0, 0, 255}));
    bar->setPercentage(25);
    draw();
    EXPECT_EQ(renderer_->stats().copies, 0) << "the shown part misses the picture";
}

TEST_F(RenderScene, SpriteBatchTakesOnlyItsOwnTexture) {
    Texture* texture = markedTexture();
    SpriteBatch* batch = SpriteBatch::createWithTexture(texture, 2);
    ASSERT_NE(batch, nullptr);
    for (int i = 0; i < 3; ++i) batch->addChild(Sprite::createWithTexture(texture));
    EXPECT_EQ(batch->childCount(), 3u) << "the capacity grows";
    EXPECT_GE(batch->capacity(), 3u);
    SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
    // The next two additions are meant to be refused, one for its texture and one for not being a
    // sprite, so the log is silenced around them.
    logSetQuiet(true);
    batch->addChild(Sprite::createWithTexture(TextureCache::instance().add("test:other", other)));
    batch->addChild(Node::create());
    logSetQuiet(false);
    EXPECT_EQ(batch->childCount(), 3u);
    // The cast holds because the batch took in sprites alone. Turning them sends them through
    // geometry, where a shared call can be counted.
    for (Node* child : batch->children()) static_cast<Sprite*>(child)->setRotation(10);
    root_->addChild(batch);
    draw();
    EXPECT_EQ(renderer_->stats().geometryCalls, 1) << "one call for the whole batch";
}

namespace {
// The layer is given no size; the transition test counts on it covering the whole 480 x 800
// output.
Scene* filledScene(Color4 color) {
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(color));
    return scene;
}
}  // namespace

TEST(RenderTransitions, HalfWayThroughEachTransitionShowsBothScenes) {
    struct Case {
        const char* name;
        TransitionScene* (*make)(Scene* incoming);
        // Fraction of sampled pixels showing the incoming (blue) scene, and of mixed ones.
        float minBlue, maxBlue;
        // Chooses the check: a mixed case leaves the two blue bounds unread.
        bool mixed;
    } cases[] = {
        {"cross-fade", [](Scene* in) -> TransitionScene* { return CrossFadeTransition::create(1, in); }, 0, 0, true},
        {"tiles", [](Scene* in) -> TransitionScene* { return TurnOffTilesTransition::create(1, in); }, 0.35f, 0.65f, false},
        {"page turn", [](Scene* in) -> TransitionScene* { return PageTurnTransition::create(1, in, false); }, 0.4f, 0.6f,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Director& director = Director::instance();
        director.reset();
        std::unique_ptr<SdlRenderer> renderer(SdlRenderer::createSoftware(480, 800));
        director.runWithScene(filledScene(Color4(255, 0, 0, 255)));
        // Lets the red scene start running before it is replaced.
        director.mainLoopStep();
        director.replaceScene(c.make(filledScene(Color4(0, 0, 255, 255))));
        director.runFrames(30);
        director.setRenderer(renderer.get());
        director.mainLoopStep();  // drawn at 31 of 60 frames
        // The renderer is destroyed at the end of this round, so the director must not keep its
        // pointer.
        director.setRenderer(nullptr);
        SDL_Surface* s = renderer->surface();
        int blue = 0, red = 0, mixed = 0, samples = 0;
        // 80 rows of 48 points make 3840 samples; for the tiles, 1344 to 2496 of them must be
        // blue.
        for (int y = 5; y < 800; y += 10) {
            for (int x = 5; x < 480; x += 10) {
                Rgba p = pixelAt(s, x, y);
                ++samples;
                // A pixel that fits none of the three is counted only as a sample, so in the
                // unmixed cases it makes blue + red fall short and the test fail.
                if (p.b > 240 && p.r < 15) ++blue;
                else if (p.r > 240 && p.b < 15) ++red;
                else if (p.r > 80 && p.b > 80) ++mixed;
            }
        }
        if (c.mixed) {
            EXPECT_GT(mixed, samples * 9 / 10) << "every pixel between the two";
        } else {
            EXPECT_GE(blue, int(c.minBlue * samples));
            EXPECT_LE(blue, int(c.maxBlue * samples));
            EXPECT_EQ(blue + red, samples) << "each pixel one scene or the other";
        }
        director.reset();
    }
}
