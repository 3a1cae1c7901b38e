// Full frames of a running level of the shipped game (level 1, head-up display, props bar and
// background) drawn into an ARGB8888 software surface at 480 x 800: through our renderer (scene
// graph visit, transforms, batching) and, in the same run, the same quads sent straight to SDL
// the fastest way SDL 2 draws them, with everything worked out beforehand. The direct calls are
// taken from what our renderer was asked to draw in one recorded frame, so both draw the same
// pictures at the same places with the same tints, clips and blend modes, and the two pictures
// must come out the same to the last bit.
//
// Three frames: "static", 150 bubbles and a shot in flight a second into the level; "burst", a
// frame of real play a quarter of a second after a shot landed beside a group of 29 on a board
// of 300 (the 30 bursting with their particles and score labels, 10 bubbles dropping), with the
// cannon turned, so rotated pictures take SDL's triangle path; "warning", the 150 bubbles of the
// static frame low enough for the near-fail warning: its full-screen overlay half faded, the
// warning line animating, an unlocked prop wobbling. BM_WarningOverCalm weighs the warning frame
// against the same frame with the overlay hidden.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "GameBackgroundLayer.h"
#include "GameJumpLayer.h"
#include "LevelBench.h"
#include "Interleaved.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

namespace {
using namespace levelbench;
constexpr int kWidth = 480, kHeight = 800;
// The format SDL 2's generated blitters serve as a target (the renderer's own choice).
constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;

// Our renderer on a software surface, noting every call of one frame when asked to.
class RecordingRenderer : public SdlRenderer {
public:
    struct Call {
        enum Kind { Picture, Fill, PushClip, PopClip } kind;
        const Texture* texture = nullptr;
        Rect source, local, clip;
        bool rotated = false, additive = false;
        Transform world;
        Color4 colour;
    };
    // Draws into `surface` (and owns it) as the player's software renderer does.
    explicit RecordingRenderer(SDL_Surface* surface) : SdlRenderer(SDL_CreateSoftwareRenderer(surface), surface) {}
    void drawTexture(const Texture& texture, const Rect& source, bool rotated, const Transform& world,
                     const Rect& local, const Color4& tint) override {
        if (recording) calls.push_back({Call::Picture, &texture, source, local, {}, rotated, additive(), world, tint});
        SdlRenderer::drawTexture(texture, source, rotated, world, local, tint);
    }
    void fillRect(const Transform& world, const Rect& local, const Color4& color) override {
        if (recording) calls.push_back({Call::Fill, nullptr, {}, local, {}, false, additive(), world, color});
        SdlRenderer::fillRect(world, local, color);
    }
    void pushClip(const Rect& designRect) override {
        if (recording) calls.push_back({Call::PushClip, nullptr, {}, {}, designRect, false, false, {}, {}});
        SdlRenderer::pushClip(designRect);
    }
    void popClip() override {
        if (recording) calls.push_back({Call::PopClip, nullptr, {}, {}, {}, false, false, {}, {}});
        SdlRenderer::popClip();
    }
    bool recording = false;
    std::vector<Call> calls;
};

// The recorded calls as plain SDL calls on a renderer of its own: copies for upright pictures,
// rotated copies for quarter turns, geometry for the rest (consecutive quads of one texture and
// blend mode in one call), filled rectangles and clip rectangles.
class DirectFrame {
public:
    // `clear`: the director's clear colour (black unless the game sets one).
    DirectFrame(const std::vector<RecordingRenderer::Call>& calls, Color4 clear) : clear_(clear) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, kFormat);
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        std::vector<SDL_Rect> clips;
        for (const auto& call : calls) translate(call, clips);
    }
    ~DirectFrame() {
        for (auto& [texture, handle] : textures_) SDL_DestroyTexture(handle);
        SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(surface_);
    }
    size_t operations() const { return ops_.size(); }
    SDL_Surface* surface() const { return surface_; }

    void draw() {
        SDL_RenderSetClipRect(sdl_, nullptr);
        SDL_SetRenderDrawColor(sdl_, clear_.r, clear_.g, clear_.b, clear_.a);
        SDL_RenderClear(sdl_);
        for (const Op& op : ops_) {
            switch (op.kind) {
                case Op::Copy:
                    SDL_SetTextureColorMod(op.texture, op.colour.r, op.colour.g, op.colour.b);
                    SDL_SetTextureAlphaMod(op.texture, op.colour.a);
                    SDL_SetTextureBlendMode(op.texture, op.blend);
                    if (op.angle == 0 && op.flip == SDL_FLIP_NONE) SDL_RenderCopyF(sdl_, op.texture, &op.src, &op.dest);
                    else SDL_RenderCopyExF(sdl_, op.texture, &op.src, &op.dest, op.angle, nullptr, op.flip);
                    break;
                case Op::Geometry:
                    if (op.texture) {
                        SDL_SetTextureColorMod(op.texture, 255, 255, 255);
                        SDL_SetTextureAlphaMod(op.texture, 255);
                        SDL_SetTextureBlendMode(op.texture, op.blend);
                    } else {
                        SDL_SetRenderDrawBlendMode(sdl_, op.blend);
                    }
                    SDL_RenderGeometry(sdl_, op.texture, &vertices_[op.first], op.count, nullptr, 0);
                    break;
                case Op::Fill:
                    SDL_SetRenderDrawBlendMode(sdl_, op.blend);
                    SDL_SetRenderDrawColor(sdl_, op.colour.r, op.colour.g, op.colour.b, op.colour.a);
                    SDL_RenderFillRectF(sdl_, &op.dest);
                    break;
                case Op::Clip: SDL_RenderSetClipRect(sdl_, &op.clip); break;
            }
        }
        SDL_RenderFlush(sdl_);
    }

private:
    struct Op {
        enum Kind { Copy, Geometry, Fill, Clip } kind;
        SDL_Texture* texture = nullptr;
        SDL_Rect src{}, clip{};
        SDL_FRect dest{};
        double angle = 0;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        SDL_Color colour{255, 255, 255, 255};
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        int first = 0, count = 0;   // vertices of a geometry call, three a triangle
    };

    static SDL_FPoint px(Vec2 design) { return {design.x, float(kHeight) - design.y}; }
    static bool negligible(float v, const Transform& t) {
        return std::fabs(v) <= 1e-5f * (std::fabs(t.a) + std::fabs(t.b) + std::fabs(t.c) + std::fabs(t.d));
    }

    SDL_Texture* handle(const Texture* texture) {
        auto found = textures_.find(texture);
        if (found != textures_.end()) return found->second;
        // In the target's own format: SDL's quick blitters take ARGB8888 to ARGB8888.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(texture->surface(), kFormat, 0);
        SDL_Texture* made = SDL_CreateTextureFromSurface(sdl_, argb);
        SDL_FreeSurface(argb);
        textures_[texture] = made;
        return made;
    }

    void geometry(SDL_Texture* texture, SDL_BlendMode blend, const SDL_FPoint corners[4], const SDL_FPoint uv[4],
                  SDL_Color colour) {
        bool joins = !ops_.empty() && ops_.back().kind == Op::Geometry && ops_.back().texture == texture &&
                     ops_.back().blend == blend;
        if (!joins) ops_.push_back(Op{Op::Geometry, texture, {}, {}, {}, 0, SDL_FLIP_NONE, {}, blend, int(vertices_.size()), 0});
        for (int index : {0, 1, 2, 0, 2, 3}) vertices_.push_back(SDL_Vertex{corners[index], colour, uv[index]});
        ops_.back().count += 6;
    }

    void translate(const RecordingRenderer::Call& call, std::vector<SDL_Rect>& clips) {
        using Call = RecordingRenderer::Call;
        const SDL_Rect whole{0, 0, kWidth, kHeight};
        if (call.kind == Call::PushClip || call.kind == Call::PopClip) {
            if (call.kind == Call::PopClip) {
                if (!clips.empty()) clips.pop_back();
            } else {
                SDL_FPoint a = px(call.clip.origin), b = px({call.clip.maxX(), call.clip.maxY()});
                SDL_Rect rect{int(std::lround(std::min(a.x, b.x))), int(std::lround(std::min(a.y, b.y))),
                              int(std::lround(std::fabs(b.x - a.x))), int(std::lround(std::fabs(b.y - a.y)))};
                SDL_Rect bounded;
                const SDL_Rect& outer = clips.empty() ? whole : clips.back();
                if (!SDL_IntersectRect(&rect, &outer, &bounded)) bounded = SDL_Rect{-2, -2, 1, 1};
                clips.push_back(bounded);
            }
            Op op{Op::Clip};
            op.clip = clips.empty() ? whole : clips.back();
            ops_.push_back(op);
            return;
        }
        const Transform& t = call.world;
        const SDL_BlendMode blend = call.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        const Color4& c = call.colour;
        if (c.a == 0) return;
        SDL_FPoint corners[4] = {px(t.apply(call.local.origin)), px(t.apply({call.local.maxX(), call.local.minY()})),
                                 px(t.apply({call.local.maxX(), call.local.maxY()})),
                                 px(t.apply({call.local.minX(), call.local.maxY()}))};
        const bool upright = negligible(t.b, t) && negligible(t.c, t);
        if (call.kind == Call::Fill) {
            if (upright) {
                Op op{Op::Fill};
                float x0 = std::min(corners[0].x, corners[2].x), x1 = std::max(corners[0].x, corners[2].x);
                float y0 = std::min(corners[0].y, corners[2].y), y1 = std::max(corners[0].y, corners[2].y);
                op.dest = {x0, y0, x1 - x0, y1 - y0};
                op.colour = {c.r, c.g, c.b, c.a};
                op.blend = c.a == 255 && !call.additive ? SDL_BLENDMODE_NONE : blend;   // as ours: opaque fills unblended
                ops_.push_back(op);
            } else {
                SDL_FPoint uv[4] = {};
                geometry(nullptr, blend, corners, uv, {c.r, c.g, c.b, c.a});
            }
            return;
        }
        if (call.local.size.width == 0 || call.local.size.height == 0) return;
        SDL_Texture* texture = handle(call.texture);
        const Rect& s = call.source;
        const SDL_Rect src{int(s.origin.x), int(s.origin.y), int(s.size.width), int(s.size.height)};
        const bool quarter = negligible(t.a, t) && negligible(t.d, t);
        if ((upright || quarter) && !call.rotated) {
            Op op{Op::Copy};
            op.texture = texture;
            op.src = src;
            op.colour = {c.r, c.g, c.b, c.a};
            op.blend = blend;
            if (upright) {
                SDL_FPoint lowLeft = corners[0], upRight = corners[2];
                int flip = SDL_FLIP_NONE;
                if (upRight.x < lowLeft.x) flip |= SDL_FLIP_HORIZONTAL;
                if (upRight.y > lowLeft.y) flip |= SDL_FLIP_VERTICAL;
                op.flip = SDL_RendererFlip(flip);
                op.dest = {std::min(lowLeft.x, upRight.x), std::min(lowLeft.y, upRight.y),
                           std::fabs(upRight.x - lowLeft.x), std::fabs(upRight.y - lowLeft.y)};
                // An opaque picture drawn whole with full alpha is copied unblended, as ours does.
                if (flip == SDL_FLIP_NONE && c.a == 255 && !call.additive && call.texture->opaque())
                    op.blend = SDL_BLENDMODE_NONE;
            } else {
                SDL_FPoint xRun{corners[1].x - corners[0].x, corners[1].y - corners[0].y};
                SDL_FPoint yRun{corners[0].x - corners[3].x, corners[0].y - corners[3].y};
                op.angle = xRun.y > 0 ? 90 : 270;
                bool yWanted = op.angle == 90 ? yRun.x < 0 : yRun.x > 0;
                op.flip = yWanted ? SDL_FLIP_NONE : SDL_FLIP_VERTICAL;
                float w = std::fabs(xRun.y), h = std::fabs(yRun.x);
                float cx = (corners[0].x + corners[2].x) / 2, cy = (corners[0].y + corners[2].y) / 2;
                op.dest = {cx - w / 2, cy - h / 2, w, h};
            }
            ops_.push_back(op);
            return;
        }
        float w = float(call.texture->width()), h = float(call.texture->height());
        float u0 = s.minX() / w, u1 = s.maxX() / w, vTop = s.minY() / h, vBottom = s.maxY() / h;
        SDL_FPoint uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
        if (call.rotated) {
            u1 = u0 + s.size.height / w;
            vBottom = vTop + s.size.width / h;
            SDL_FPoint turned[4] = {{u0, vTop}, {u0, vBottom}, {u1, vBottom}, {u1, vTop}};
            std::copy(turned, turned + 4, uv);
        }
        geometry(texture, blend, corners, uv, {c.r, c.g, c.b, c.a});
    }

    Color4 clear_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::map<const Texture*, SDL_Texture*> textures_;
    std::vector<Op> ops_;
    std::vector<SDL_Vertex> vertices_;
};

enum class Frame { Static, Burst, Warning };

// Level 1 in one of the three frames, drawn by our renderer, with the calls of one frame recorded.
struct DrawnLevel {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, kFormat);
    RecordingRenderer renderer{surface};
    BenchScene* scene = nullptr;
    std::vector<RecordingRenderer::Call> calls;
    Sprite* overlay = nullptr;   // the warning's overlay in the warning frame

    bool start(Frame frame) {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        if (!TTF_WasInit()) TTF_Init();
        scene = startLevelOne();
        if (!scene) return false;
        GameMainShootLayer* board = scene->getMainShootLayer();
        Director& director = Director::instance();
        if (frame == Frame::Static) {
            fillBoard(board, 150, 4);
            putLowestAt(board, (scene->getFailMarkLine() + scene->getBeginMarkLine()) / 2);
            const Vec2 at = board->getMapLayer()->convertToWorldSpace(board->getAbsolutePostion(17, 8));
            scene->fly(at, {0, 0});
            director.runFrames(60);
        } else if (frame == Frame::Warning) {
            WriteData::instance()->activeProp(31, 1, false);   // an unlocked prop wobbles in the warning
            fillBoard(board, 150, 4);
            putLowestAt(board, scene->getFailMarkLine() + 40);
            // 10 frames into the first fade out: the overlay at about half its opacity.
            director.runFrames(10);
            overlay = scene->getBackgroundLayer()->getWarnOverlay();
            if (!overlay || overlay->opacity() == 0 || overlay->opacity() == 255 || scene->getIsEnd()) return false;
        } else {
            buildLandingBoard(board);
            aimLandingShot(scene);
            if (scene->getPropsBar()) scene->getPropsBar()->shootSelfAnimation(25);
            director.runFrames(15);
            if (board->countAllBalls() != kLandingBoard + 1 - kLandingBurst - kLandingDropped) return false;
        }
        director.setRenderer(&renderer);
        renderer.recording = true;
        director.drawScene();
        renderer.recording = false;
        calls = renderer.calls;
        return !calls.empty();
    }
    ~DrawnLevel() { Director::instance().setRenderer(nullptr); }
    // Not inlined, so a profile can count just the frames drawn in the timed loops
    // (valgrind --tool=callgrind --toggle-collect='*DrawnLevel::draw*').
    [[gnu::noinline]] void draw() { Director::instance().drawScene(); }
};

Frame frameOf(const benchmark::State& state) { return Frame(state.range(0)); }

void BM_LevelDrawOurs(benchmark::State& state) {
    DrawnLevel level;
    if (!level.start(frameOf(state))) {
        state.SkipWithError("level 1 did not reach the frame or drew nothing");
        return;
    }
    for (auto _ : state) level.draw();
    const auto& stats = level.renderer.stats();
    state.counters["copies"] = stats.copies;
    state.counters["geometryCalls"] = stats.geometryCalls;
    state.counters["geometryQuads"] = stats.geometryQuads;
    state.counters["fills"] = stats.fills;
    Director::instance().reset();
}

void BM_LevelDrawDirect(benchmark::State& state) {
    DrawnLevel level;
    if (!level.start(frameOf(state))) {
        state.SkipWithError("level 1 did not reach the frame or drew nothing");
        return;
    }
    DirectFrame direct(level.calls, Color4(0, 0, 0, 255));
    for (auto _ : state) direct.draw();
    state.counters["operations"] = double(direct.operations());
    Director::instance().reset();
}

// Both, frame by frame in turn, so a busy machine slows both alike; reports the two mean times
// and their ratio, and the pixels in which the two pictures differ at all.
void BM_LevelDrawInterleaved(benchmark::State& state) {
    DrawnLevel level;
    if (!level.start(frameOf(state))) {
        state.SkipWithError("level 1 did not reach the frame or drew nothing");
        return;
    }
    DirectFrame direct(level.calls, Color4(0, 0, 0, 255));
    timeInterleaved(state, [&] { direct.draw(); }, [&] { level.draw(); });
    state.counters["calls"] = double(level.calls.size());
    const auto& stats = level.renderer.stats();
    state.counters["geometryQuads"] = stats.geometryQuads;
    SDL_Surface* a = level.surface;
    SDL_Surface* b = direct.surface();
    long differing = 0;
    for (int y = 0; y < kHeight; ++y) {
        const auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
        const auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < kWidth; ++x) differing += ra[x] != rb[x];
    }
    state.counters["differing_pixels"] = double(differing);
    Director::instance().reset();
}

// The warning frame drawn by our renderer in turn without its overlay (calm) and with it
// (warning): calm_ms, warning_ms and ratio, warning over calm.
void BM_WarningOverCalm(benchmark::State& state) {
    DrawnLevel level;
    if (!level.start(Frame::Warning)) {
        state.SkipWithError("level 1 did not reach the warning or drew nothing");
        return;
    }
    timeAlternating(
        state,
        [&] {
            level.overlay->setVisible(false);
            level.draw();
        },
        [&] {
            level.overlay->setVisible(true);
            level.draw();
        },
        "calm", "warning");
    Director::instance().reset();
}
}  // namespace

// Frames: 0 static, 1 burst, 2 warning.
BENCHMARK(BM_LevelDrawDirect)->ArgName("frame")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_LevelDrawOurs)->ArgName("frame")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_LevelDrawInterleaved)->ArgName("frame")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WarningOverCalm)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
