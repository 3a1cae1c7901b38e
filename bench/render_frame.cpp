// One frame of 300 alpha-blended 48 x 48 sprites (every fifth one rotated) at 480 x 800 into the
// software surface: through our renderer (scene graph visit, transforms, batching) and, in the
// same run, the same quads sent straight to SDL with everything precomputed.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "Interleaved.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace {
constexpr int kSprites = 300;
constexpr int kWidth = 480, kHeight = 800;

// Draws a 48 x 48 disc once and keeps it in the texture cache under a fixed key, so later calls
// return the same texture and both renderers draw the same pixels.
Texture* ballTexture() {
    if (TextureCache::instance().has("bench:ball")) return TextureCache::instance().get("bench:ball");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 48, 48, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 48; ++y) {
        // Rows are stepped by pitch, in bytes, because a surface row may be longer than its 48
        // pixels of 4 bytes.
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < 48; ++x) {
            float d = std::hypot(float(x) - 23.5f, float(y) - 23.5f);
            // Alpha stays at 230 up to 23 pixels from the centre and fades to 0 at 24: a distance
            // of 23.5 gives 115. Even the middle is translucent, so every sprite needs blending.
            Uint8 a = Uint8(std::clamp(24.0f - d, 0.0f, 1.0f) * 230);
            row[x] = SDL_MapRGBA(s->format, Uint8(80 + x * 3), 120, Uint8(250 - y * 3), a);
        }
    }
    return TextureCache::instance().add("bench:ball", s);
}

struct Placement {
    float x, y, rotation;
};

// Computed from the index alone, so both renderers get the same layout. Centres keep 24 pixels
// from the edges, so unrotated sprites stay wholly on the surface; i = 100 gives x 268, y 60 and
// rotation 353.
std::vector<Placement> placements() {
    std::vector<Placement> out;
    for (int i = 0; i < kSprites; ++i) {
        float x = 24 + float((i * 37) % 432);
        float y = 24 + float((i * 53) % 752);
        // The added 13 keeps the angle of every fifth sprite from being 0 (i = 0 gives 13), which
        // DirectFrame takes to mean unrotated.
        out.push_back({x, y, i % 5 == 0 ? float(i * 7 % 360) + 13 : 0});
    }
    return out;
}

// Our renderer drawing the scene graph.
struct OurFrame {
    std::unique_ptr<SdlRenderer> renderer{SdlRenderer::createSoftware(kWidth, kHeight)};
    Node* root = Node::create();
    OurFrame() {
        // This reference keeps the root alive through the drain below; the destructor gives it
        // back.
        root->retain();
        Texture* texture = ballTexture();
        for (const Placement& p : placements()) {
            Sprite* sprite = Sprite::createWithTexture(texture);
            sprite->setPosition(p.x, p.y);
            sprite->setRotation(p.rotation);
            root->addChild(sprite);
        }
        // Lets the pending references go during set-up, so that work stays out of the timed draws.
        AutoreleasePool::instance().drain();
    }
    ~OurFrame() { root->release(); }
    void draw() {
        renderer->beginFrame(Color4(20, 20, 40, 255));
        root->visit(*renderer, Transform::identity());
        renderer->endFrame();
    }
};

// The same quads straight to SDL, everything worked out beforehand.
struct DirectFrame {
    struct Quad {
        bool rotated;
        SDL_FRect rect;
        SDL_Vertex vertices[4];
    };
    // Members are initialised in this order: the renderer needs the surface, and the texture needs
    // the renderer.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl, ballTexture()->surface());
    std::vector<Quad> quads;
    DirectFrame() {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        for (const Placement& p : placements()) {
            Quad q{};
            q.rotated = p.rotation != 0;
            // Placements count y upwards and SDL downwards, so y 60 becomes 740 and the unrotated
            // rectangle starts at 716.
            float px = p.x, py = float(kHeight) - p.y;
            q.rect = {px - 24, py - 24, 48, 48};
            float r = p.rotation * float(M_PI) / 180;
            float cs = std::cos(r), sn = std::sin(r);
            const float corners[4][2] = {{-24, 24}, {24, 24}, {24, -24}, {-24, -24}};  // pixels, y down
            const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            for (int k = 0; k < 4; ++k) {
                float cx = corners[k][0], cy = corners[k][1];
                // With y pointing down, a positive angle turns clockwise on screen: 90 degrees
                // would take the bottom left corner to the top left.
                q.vertices[k].position = {px + cx * cs - cy * sn, py + cx * sn + cy * cs};
                q.vertices[k].color = {255, 255, 255, 255};
                q.vertices[k].tex_coord = {uv[k][0], uv[k][1]};
            }
            quads.push_back(q);
        }
    }
    // The texture goes before its renderer, which would otherwise destroy it first, and the
    // surface goes last because the renderer draws into it.
    ~DirectFrame() {
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    void draw() {
        static const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_SetRenderDrawColor(sdl, 20, 20, 40, 255);
        SDL_RenderClear(sdl);
        for (const Quad& q : quads) {
            // Only the 60 rotated quads need two triangles; the other 240 go as plain rectangle
            // copies.
            if (q.rotated) SDL_RenderGeometry(sdl, texture, q.vertices, 4, indices, 6);
            else SDL_RenderCopyF(sdl, texture, nullptr, &q.rect);
        }
        // SDL may queue draw commands; the flush makes them run inside the timed call.
        SDL_RenderFlush(sdl);
    }
};

void BM_OurRenderer(benchmark::State& state) {
    OurFrame frame;
    for (auto _ : state) frame.draw();
    state.counters["copies"] = frame.renderer->stats().copies;
    state.counters["geometryCalls"] = frame.renderer->stats().geometryCalls;
}

void BM_DirectSdl(benchmark::State& state) {
    DirectFrame frame;
    for (auto _ : state) frame.draw();
}

// Both, frame by frame in turn, so a busy machine slows both alike; reports the two mean times
// and their ratio.
void BM_Interleaved(benchmark::State& state) {
    OurFrame ours;
    DirectFrame direct;
    timeInterleaved(state, [&] { direct.draw(); }, [&] { ours.draw(); });
}
}  // namespace

BENCHMARK(BM_DirectSdl)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_OurRenderer)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Interleaved)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
