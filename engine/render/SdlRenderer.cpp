#include "engine/render/SdlRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <new>

#include "engine/base/Log.h"
#include "engine/render/DrawHelpers.h"
#include "engine/render/DrawnPictures.h"
#include "engine/render/Texture.h"
#include "engine/render/BlendRows.h"
#include "engine/render/StretchRows.h"

namespace {
// Where the alpha byte sits in a 32-bit pixel of `format` (the byte no channel uses when it has
// no alpha).
unsigned spareShift(const SDL_PixelFormat& format) {
    if (format.Amask) return format.Ashift;
    const Uint32 used = format.Rmask | format.Gmask | format.Bmask;
    for (unsigned shift = 0; shift < 32; shift += 8)
        if (!(used & (0xffu << shift))) return shift;
    return 24;
}

SDL_BlendMode blendFor(bool additive) { return additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

// Rotation by whole quarter turns leaves float dust (cos 90° is not 0); ignore it.
bool negligible(float v, const Transform& t) {
    return std::fabs(v) <= 1e-5f * (std::fabs(t.a) + std::fabs(t.b) + std::fabs(t.c) + std::fabs(t.d));
}
bool axisAligned(const Transform& t) { return negligible(t.b, t) && negligible(t.c, t); }
bool quarterTurned(const Transform& t) { return negligible(t.a, t) && negligible(t.d, t); }

// SDL's clip of a scaled copy that lies within its target: what the clip takes off the drawn
// rectangle is taken off the source part in proportion (in floating point), and both are then
// rounded to whole pixels and bounded again by the picture and the clip. False when nothing of
// it is left to draw.
bool clipScaled(const SDL_Rect& source, const SDL_Rect& at, const SDL_Rect& clip, int pictureWidth, int pictureHeight,
                SDL_Rect& part, SDL_Rect& drawn) {
    const double scaleX = double(at.w) / source.w, scaleY = double(at.h) / source.h;
    double x0 = at.x, y0 = at.y, x1 = x0 + at.w, y1 = y0 + at.h;
    double u0 = source.x, v0 = source.y, u1 = u0 + source.w, v1 = v0 + source.h;
    x0 -= clip.x, x1 -= clip.x, y0 -= clip.y, y1 -= clip.y;
    // One axis: the drawn span [d0, d1) cut to [0, extent), the source span [s0, s1) with it.
    auto cut = [](double& d0, double& d1, double& s0, double& s1, double scale, int extent) {
        if (d0 < 0) {
            s0 -= d0 / scale;
            d0 = 0;
        }
        if (d1 > extent) {
            s1 -= (d1 - extent) / scale;
            d1 = extent;
        }
    };
    cut(x0, x1, u0, u1, scaleX, clip.w);
    cut(y0, y1, v0, v1, scaleY, clip.h);
    x0 += clip.x, x1 += clip.x, y0 += clip.y, y1 += clip.y;
    part = {int(std::round(u0)), int(std::round(v0)), int(std::round(u1 - u0)), int(std::round(v1 - v0))};
    drawn = {int(std::round(x0)), int(std::round(y0)), int(std::round(x1 - x0)), int(std::round(y1 - y0))};
    const SDL_Rect picture{0, 0, pictureWidth, pictureHeight};
    SDL_IntersectRect(&picture, &part, &part);
    SDL_IntersectRect(&clip, &drawn, &drawn);
    return drawn.w > 0 && drawn.h > 0 && part.w > 0 && part.h > 0;
}
}  // namespace

BlendScope::BlendScope(Renderer& renderer, bool additive) {
    if (!additive) return;
    renderer_ = dynamic_cast<SdlRenderer*>(&renderer);
    if (renderer_) renderer_->setAdditive(true);
}

BlendScope::~BlendScope() {
    if (renderer_) renderer_->setAdditive(false);
}

bool SdlRenderer::quickTarget(unsigned format) {
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_BGR888;
}

SdlRenderer* SdlRenderer::createSoftware(int width, int height, unsigned format) {
    if (!quickTarget(format)) format = SDL_PIXELFORMAT_ARGB8888;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
    if (!surface) {
        logLine("cannot make a %dx%d surface: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        logLine("cannot make a software renderer: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return new SdlRenderer(renderer, surface);
}

SdlRenderer* SdlRenderer::createForWindowPixels(SDL_Window* window) {
    SDL_Surface* pixels = SDL_GetWindowSurface(window);
    if (!pixels) return nullptr;
    SdlRenderer* made = nullptr;
    if (quickTarget(pixels->format->format)) {
        // Drawn straight into the window's own pixels: no second picture of the window's size,
        // and presenting only hands them to the display.
        if (SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(pixels)) {
            made = new SdlRenderer(renderer, pixels);
            made->ownsSurface_ = false;
        } else {
            logLine("cannot make a software renderer: %s", SDL_GetError());
        }
    } else {
        // Pixels in a format SDL's quick blitters do not serve: drawn into a picture of their
        // size and copied into them at each present.
        made = createSoftware(pixels->w, pixels->h);
        if (made) SDL_SetSurfaceBlendMode(made->surface_, SDL_BLENDMODE_NONE);   // shown as it is
    }
    if (!made) return nullptr;
    made->window_ = window;
    made->presents_ = true;
    return made;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : SdlRenderer(renderer, nullptr) {
    ownsRenderer_ = false;
    presents_ = true;
}

std::string SdlRenderer::openGlDriverName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return "";
    const std::string name = info.name;
    if (name != "opengl" && name != "opengles2" && name != "opengles") return "";
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned kRendererString = 0x1F01;   // GL_RENDERER
    const unsigned char* text = getString ? getString(kRendererString) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
}

bool SdlRenderer::namesSoftwareRasteriser(const std::string& driverName) {
    std::string lower = driverName;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // Mesa's rasterisers ("llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer",
    // "SWR") and a Vulkan-backed driver over one ("zink (llvmpipe)"). Hardware drivers may name
    // LLVM too ("AMD Radeon ... LLVM 15.0.6"), so LLVM alone says nothing.
    for (const char* word : {"llvmpipe", "softpipe", "software rasterizer", "swrast"})
        if (lower.find(word) != std::string::npos) return true;
    return lower == "swr" || lower.rfind("swr ", 0) == 0 || lower.rfind("swr(", 0) == 0;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : renderer_(renderer), surface_(surface), ownsRenderer_(true) {
    viewport_ = {0, 0, outputWidth(), outputHeight()};
}

SdlRenderer::~SdlRenderer() {
    // Textures made for this renderer must go before it does.
    for (const Stretch& s : stretches_)
        if (s.texture) SDL_DestroyTexture(s.texture);
    Texture::releaseAllHandles();
    if (ownsRenderer_) SDL_DestroyRenderer(renderer_);
    if (surface_ && ownsSurface_) SDL_FreeSurface(surface_);
}

// A blended or additive fill straight into the software surface's bytes, with SDL's own
// arithmetic for it (the colour taken times its alpha, then per channel: blended, what is there
// times 255 - alpha, over 255, plus the colour; additive, what is there plus the colour, at
// most 255). SDL's fill does the same sums pixel by pixel through its general format code,
// several times slower.
// False when this renderer has no software surface of its own to fill.
bool SdlRenderer::blendFill(const SDL_FRect& rect, const Color4& color) {
    if (!surface_ || !quickTarget(surface_->format->format)) return false;
    flush();
    SDL_RenderFlush(renderer_);
    // The rectangle as SDL's software renderer takes it, then the clip.
    SDL_Rect area{int(rect.x), int(rect.y), std::max(int(rect.w), 1), std::max(int(rect.h), 1)};
    const SDL_Rect& clip = clips_.empty() ? viewport_ : clips_.back();
    SDL_Rect bounds{0, 0, surface_->w, surface_->h}, clipped, inside;
    if (!SDL_IntersectRect(&area, &clip, &clipped) || !SDL_IntersectRect(&clipped, &bounds, &inside)) return true;
    auto times = [](unsigned a, unsigned b) { return a * b / 255; };
    const unsigned a = color.a, inva = 255 - a;
    // Each channel's addend at its byte of a pixel (a format without alpha has a spare byte in
    // its place, worked like alpha and never shown).
    const SDL_PixelFormat& format = *surface_->format;
    const Uint32 packed = times(color.r, a) << format.Rshift | times(color.g, a) << format.Gshift |
                          times(color.b, a) << format.Bshift | (additive_ ? 0u : a) << spareShift(format);
    Uint8 add[4];
    SDL_memcpy(add, &packed, 4);
    // Every channel takes the same sum with its own addend, so a row is worked as plain bytes,
    // sixteen (four pixels) at a time, which the compiler turns into vector instructions.
    // x / 255 for x up to 255 x 255 is (x + 1 + (x >> 8)) >> 8 exactly.
    Uint8 addend[16];
    for (int k = 0; k < 16; ++k) addend[k] = add[k & 3];
    auto blended = [inva](unsigned v, unsigned plus) {
        const unsigned x = inva * v;
        return Uint8(((x + 1 + (x >> 8)) >> 8) + plus);
    };
    auto added = [](unsigned v, unsigned plus) { return Uint8(std::min(v + plus, 255u)); };
    const int bytes = inside.w * 4;
    for (int y = inside.y; y < inside.y + inside.h; ++y) {
        Uint8* p = static_cast<Uint8*>(surface_->pixels) + y * surface_->pitch + inside.x * 4;
        int i = 0;
        if (additive_) {
            for (; i + 16 <= bytes; i += 16)
                for (int k = 0; k < 16; ++k) p[i + k] = added(p[i + k], addend[k]);
            for (; i < bytes; ++i) p[i] = added(p[i], addend[i & 3]);
        } else {
            for (; i + 16 <= bytes; i += 16)
                for (int k = 0; k < 16; ++k) p[i + k] = blended(p[i + k], addend[k]);
            for (; i < bytes; ++i) p[i] = blended(p[i], addend[i & 3]);
        }
    }
    return true;
}

int SdlRenderer::outputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderer::outputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void SdlRenderer::setViewport(const SDL_Rect& viewport, float scale) {
    flush();
    viewport_ = viewport;
    scale_ = scale > 0 ? scale : 1;
}

SDL_FPoint SdlRenderer::toPixels(Vec2 design) const {
    return {float(viewport_.x) + design.x * scale_, float(viewport_.y + viewport_.h) - design.y * scale_};
}

bool SdlRenderer::pixelGrid(Vec2& origin, float& scale) const {
    origin = {float(viewport_.x), float(viewport_.y + viewport_.h)};
    scale = scale_;
    return true;
}

bool SdlRenderer::decodesAhead() const {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

void SdlRenderer::decodeAhead(const Texture& texture, int top, int bottom) {
    // Each picture on a worker thread of its own; the draw that needs it waits for it.
    startDecoding(const_cast<Texture&>(texture), top, bottom);
}

int SdlRenderer::startDecoding(Texture& texture, int top, int bottom) {
    // A picture put off keeps every row the scene's first frame showed of it, so that a later
    // draw of a few of them does not start a copy the next draw must decode again.
    auto putOff = std::find_if(putOff_.begin(), putOff_.end(), [&](const PutOff& p) { return p.serial == texture.serial(); });
    if (putOff != putOff_.end()) {
        top = std::min(top, putOff->top);
        bottom = std::max(bottom, putOff->bottom);
    }
    const long pixels = texture.backgroundDecodingPixels(renderer_, top, bottom);
    if (pixels == 0) return kNotStarted;
    // SDL clears every new copy on this thread: a window's frame makes room for a share of them,
    // and the rest wait for the frames after (the first copy of a frame whatever its size).
    if (streams_ && startedPixels_ > 0 && startedPixels_ + pixels > kStartedPixelsPerFrame) {
        if (putOff == putOff_.end()) putOff_.push_back({texture.serial(), top, bottom, frame_});
        else *putOff = {texture.serial(), top, bottom, frame_};
        return kPutOff;
    }
    if (putOff != putOff_.end()) putOff_.erase(putOff);
    if (!texture.decodeInBackground(renderer_, top, bottom)) return kNotStarted;
    startedPixels_ += pixels;
    return kStarted;
}

void SdlRenderer::beginFrame(const Color4& clear) {
    stats_ = Stats();
    missedPictures_ = false;
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // Black bars beside a viewport that leaves some of the output free; one fill otherwise.
    if (viewport_.x > 0 || viewport_.y > 0 || viewport_.w < outputWidth() || viewport_.h < outputHeight()) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    // In software the viewport's fill waits for the frame's first draw: an opaque copy over the
    // whole viewport writes every pixel of it, and the fill is then left out (at --scale 2 a
    // background's copy writes 6 MB; the fill under it would be 6 MB more).
    clear_ = clear;
    clearPending_ = true;
    if (!surface_) settleClear();
    applyClip();
}

void SdlRenderer::settleClear() const {
    if (!clearPending_) return;
    clearPending_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, clear_.a);
    SDL_RenderFillRect(renderer_, &viewport_);
    const SDL_Rect& rect = clips_.empty() ? viewport_ : clips_.back();
    if (rect.w <= 0 || rect.h <= 0) {
        const SDL_Rect nowhere{-2, -2, 1, 1};   // as applyClip
        SDL_RenderSetClipRect(renderer_, &nowhere);
    } else {
        SDL_RenderSetClipRect(renderer_, &rect);
    }
}

void SdlRenderer::endFrame() {
    settleClear();
    flush();
    ++frame_;
    startedPixels_ = 0;
    keptThisFrame_ = 0;
    // A picture put off and not drawn since (its screen gone) is forgotten.
    putOff_.erase(std::remove_if(putOff_.begin(), putOff_.end(), [&](const PutOff& p) { return frame_ - p.frame > 120; }),
                  putOff_.end());
    for (size_t i = 0; i < stretches_.size();) {
        Stretch& s = stretches_[i];
        if (frame_ - s.lastUsed <= (s.pixels ? 120 : 1)) {
            ++i;
            continue;
        }
        letGo(s);
        stretches_.erase(stretches_.begin() + long(i));
    }
    // Turns are kept while drawn frame after frame (a picture turning is drawn by SDL).
    for (size_t i = 0; i < turns_.size();) {
        if (frame_ - turns_[i].lastUsed <= 1) {
            ++i;
            continue;
        }
        if (turns_[i].kept) keptTurnPixels_ -= long(turns_[i].w) * turns_[i].h;
        turns_.erase(turns_.begin() + long(i));
    }
    // A frame that lacks pictures still on their workers is not shown while the one before can
    // stay on the screen: a new screen or dialog appears whole rather than piece by piece.
    heldFrame_ = missedPictures_ && frame_ > 1 && heldInARow_ < kHeldFrames;
    heldInARow_ = heldFrame_ ? heldInARow_ + 1 : 0;
    if (presents_ && !heldFrame_) present();
}

void SdlRenderer::present() {
    settleClear();
    flush();
    if (!window_) {
        SDL_RenderPresent(renderer_);
        return;
    }
    SDL_RenderFlush(renderer_);
    bool shown;
    if (!ownsSurface_) {
        shown = SDL_UpdateWindowSurface(window_) == 0;
    } else {
        SDL_Surface* pixels = SDL_GetWindowSurface(window_);
        shown = pixels && SDL_BlitSurface(surface_, nullptr, pixels, nullptr) == 0 && SDL_UpdateWindowSurface(window_) == 0;
    }
    if (!shown && !presentFailed_) logLine("cannot show the frame: %s", SDL_GetError());
    presentFailed_ = !shown;
}

void SdlRenderer::setAdditive(bool additive) { additive_ = additive; }

void SdlRenderer::flush() {
    if (indices_.empty()) return;
    if (batchTexture_) {
        // The vertices carry the tint; the texture's own modulation must not add to it.
        SDL_SetTextureColorMod(batchTexture_, 255, 255, 255);
        SDL_SetTextureAlphaMod(batchTexture_, 255);
        SDL_SetTextureBlendMode(batchTexture_, blendFor(batchAdditive_));
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, blendFor(batchAdditive_));
    }
    if (SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), int(vertices_.size()), indices_.data(),
                           int(indices_.size())) != 0) {
        logLine("geometry failed: %s", SDL_GetError());
    }
    ++stats_.geometryCalls;
    vertices_.clear();
    indices_.clear();
}

void SdlRenderer::queueQuad(SDL_Texture* texture, const SDL_FPoint corners[4], const SDL_FPoint uv[4],
                            SDL_Color color) {
    if (!indices_.empty() && (texture != batchTexture_ || additive_ != batchAdditive_)) flush();
    batchTexture_ = texture;
    batchAdditive_ = additive_;
    int base = int(vertices_.size());
    for (int i = 0; i < 4; ++i) vertices_.push_back(SDL_Vertex{corners[i], color, uv[i]});
    for (int index : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + index);
    ++stats_.geometryQuads;
}

void SdlRenderer::fillRect(const Transform& world, const Rect& local, const Color4& color) {
    if (color.a == 0) return;
    settleClear();
    SDL_FPoint corners[4] = {toPixels(world.apply(local.origin)), toPixels(world.apply({local.maxX(), local.minY()})),
                             toPixels(world.apply({local.maxX(), local.maxY()})),
                             toPixels(world.apply({local.minX(), local.maxY()}))};
    if (axisAligned(world)) {
        flush();
        float x0 = std::min(corners[0].x, corners[2].x), x1 = std::max(corners[0].x, corners[2].x);
        float y0 = std::min(corners[0].y, corners[2].y), y1 = std::max(corners[0].y, corners[2].y);
        SDL_FRect rect{x0, y0, x1 - x0, y1 - y0};
        ++stats_.fills;
        // An opaque fill needs no blending: the same pixels as blending it.
        const bool blends = additive_ || color.a < 255;
        if (blends && blendFill(rect, color)) return;
        SDL_SetRenderDrawBlendMode(renderer_, blends ? blendFor(additive_) : SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(renderer_, &rect);
        return;
    }
    SDL_FPoint uv[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
    queueQuad(nullptr, corners, uv, SDL_Color{color.r, color.g, color.b, color.a});
}

void SdlRenderer::drawTexture(const Texture& texture, const Rect& source, bool rotated, const Transform& world,
                              const Rect& local, const Color4& tint) {
    if (tint.a == 0 || local.size.width == 0 || local.size.height == 0) return;
    int top = 0, bottom = 0;
    pictureRowsOf(source, rotated, top, bottom);
    // A copy that is made again, or replaced by one a worker finishes, may be in the batch.
    if (!texture.holdsRows(renderer_, top, bottom) || texture.decodingInBackground()) flush();
    if (streams_ && !texture.holdsRows(renderer_, top, bottom) &&
        !decodedInTime(const_cast<Texture&>(texture), top, bottom)) {
        missedPictures_ = true;
        return;
    }
    SDL_Texture* handle = const_cast<Texture&>(texture).handleFor(renderer_, top, bottom);
    if (!handle) return;
    const float rowShift = float(texture.copyTop());   // picture rows to the copy's

    if (!axisAligned(world) || rotated) settleClear();
    if (axisAligned(world) && !rotated) {
        flush();
        SDL_FPoint lowLeft = toPixels(world.apply(local.origin));
        SDL_FPoint upRight = toPixels(world.apply({local.maxX(), local.maxY()}));
        int flip = SDL_FLIP_NONE;
        if (upRight.x < lowLeft.x) flip |= SDL_FLIP_HORIZONTAL;
        if (upRight.y > lowLeft.y) flip |= SDL_FLIP_VERTICAL;  // y up in design, down in pixels
        SDL_FRect dest{std::min(lowLeft.x, upRight.x), std::min(lowLeft.y, upRight.y), std::fabs(upRight.x - lowLeft.x),
                       std::fabs(upRight.y - lowLeft.y)};
        SDL_Rect src{int(source.origin.x), int(source.origin.y - rowShift), int(source.size.width), int(source.size.height)};
        // An opaque picture drawn with no transparency asked for covers what is below: copied,
        // not blended, for the same pixels at a fraction of the cost in software.
        const bool covers = texture.opaque() && tint.a == 255 && !additive_ && flip == SDL_FLIP_NONE;
        SDL_Texture* drawn = handle;
        const SDL_Rect at{int(dest.x), int(dest.y), int(dest.w), int(dest.h)};   // as SDL's software renderer takes it
        const SDL_Rect& clip = clips_.empty() ? viewport_ : clips_.back();
        SDL_Rect shown;
        // The frame's fill is left out when the renderer copies this over the whole viewport
        // itself (each of its opaque copies writes every pixel it covers; SDL's are left alone).
        SDL_Rect under;
        const bool overWhole = covers && tint.r == 255 && tint.g == 255 && tint.b == 255 && clips_.empty() &&
                               SDL_IntersectRect(&at, &viewport_, &under) && SDL_RectEquals(&under, &viewport_);
        if (!overWhole) settleClear();
        if (surface_ && flip == SDL_FLIP_NONE && (at.w != src.w || at.h != src.h) && at.w > 0 && at.h > 0 &&
            SDL_IntersectRect(&at, &clip, &shown) && SDL_RectEquals(&shown, &at)) {
            if (Stretch* kept = stretched(texture, handle, src, at.w, at.h)) {
                // Blended or copied from the kept pixels by the renderer; where SDL must draw them
                // (an opaque copy with a colour tint, or into a target the renderer does not
                // serve), from a texture made of them.
                const SDL_Rect whole{0, 0, at.w, at.h};
                const bool untinted = tint.r == 255 && tint.g == 255 && tint.b == 255;
                if (kept->format == SDL_PIXELFORMAT_ARGB8888 && (!covers || untinted) &&
                    blendPixels(OwnPixels{reinterpret_cast<const Uint8*>(kept->pixels.get()), at.w * 4, at.w, at.h},
                                whole, at, tint, covers)) {
                    ++stats_.copies;
                    ++(covers ? stats_.ownCopies : stats_.ownBlends);
                    clearPending_ = false;   // written over
                    return;
                }
                if (SDL_Texture* made = textureOf(*kept)) {
                    drawn = made;
                    src = whole;
                }
            }
        }
        if (flip == SDL_FLIP_NONE && !covers && blendOwn(drawn, src, at, tint)) {
            ++stats_.copies;
            ++stats_.ownBlends;
            return;
        }
        if (flip == SDL_FLIP_NONE && drawn == handle && (at.w != src.w || at.h != src.h)) {
            settleClear();   // a part rounded to nothing draws nothing
            if (stretchOwn(handle, src, at, tint, covers)) {
                ++stats_.copies;
                ++stats_.ownStretches;
                return;
            }
        }
        if (covers && tint.r == 255 && tint.g == 255 && tint.b == 255 && at.w == src.w && at.h == src.h &&
            blendOwn(drawn, src, at, tint, true)) {
            ++stats_.copies;
            ++stats_.ownCopies;
            clearPending_ = false;
            return;
        }
        settleClear();
        SDL_SetTextureColorMod(drawn, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(drawn, tint.a);
        SDL_SetTextureBlendMode(drawn, covers ? SDL_BLENDMODE_NONE : blendFor(additive_));
        if (flip == SDL_FLIP_NONE) {
            SDL_RenderCopyF(renderer_, drawn, &src, &dest);
        } else {
            SDL_RenderCopyExF(renderer_, handle, &src, &dest, 0, nullptr, SDL_RendererFlip(flip));
        }
        ++stats_.copies;
        return;
    }

    SDL_FPoint corners[4] = {toPixels(world.apply(local.origin)), toPixels(world.apply({local.maxX(), local.minY()})),
                             toPixels(world.apply({local.maxX(), local.maxY()})),
                             toPixels(world.apply({local.minX(), local.maxY()}))};
    if (quarterTurned(world) && !rotated) {
        // A quarter turn: SDL's software geometry takes such a quad for a plain rectangle and
        // loses the turn, so it goes through a rotated copy instead (exact for quarter turns).
        SDL_FPoint xRun{corners[1].x - corners[0].x, corners[1].y - corners[0].y};   // texture x
        SDL_FPoint yRun{corners[0].x - corners[3].x, corners[0].y - corners[3].y};   // texture y (down)
        double angle = xRun.y > 0 ? 90 : 270;
        bool yWanted = angle == 90 ? yRun.x < 0 : yRun.x > 0;
        float w = std::fabs(xRun.y), h = std::fabs(yRun.x);
        float cx = (corners[0].x + corners[2].x) / 2, cy = (corners[0].y + corners[2].y) / 2;
        SDL_FRect dest{cx - w / 2, cy - h / 2, w, h};
        SDL_Rect src{int(source.origin.x), int(source.origin.y - rowShift), int(source.size.width), int(source.size.height)};
        flush();
        SDL_SetTextureColorMod(handle, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(handle, tint.a);
        SDL_SetTextureBlendMode(handle, blendFor(additive_));
        SDL_RenderCopyExF(renderer_, handle, &src, &dest, angle, nullptr, yWanted ? SDL_FLIP_NONE : SDL_FLIP_VERTICAL);
        ++stats_.copies;
        return;
    }
    float w = float(texture.width()), h = float(texture.copyRows());
    float u0 = source.minX() / w, u1 = source.maxX() / w;
    float vTop = (source.minY() - rowShift) / h, vBottom = (source.maxY() - rowShift) / h;
    // Corners in order: lower left, lower right, upper right, upper left (node space).
    SDL_FPoint uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    if (rotated) {
        // Stored turned a quarter clockwise in the picture: the rectangle's width runs down.
        u1 = source.minX() / w + source.size.height / w;
        vBottom = (source.minY() - rowShift) / h + source.size.width / h;
        SDL_FPoint turned[4] = {{u0, vTop}, {u0, vBottom}, {u1, vBottom}, {u1, vTop}};
        std::copy(turned, turned + 4, uv);
    }
    if (!axisAligned(world) && !quarterTurned(world) && drawKeptTurn(texture, handle, corners, uv, tint)) return;
    queueQuad(handle, corners, uv, SDL_Color{tint.r, tint.g, tint.b, tint.a});
}

// A turned picture drawn at the same place, turn and size as in the frame before is drawn from
// what SDL's triangles sampled for it then: SDL draws each of its pixels with the triangles'
// blend (BlendRows.h, the tinted sums), so blending the kept samples over the same pixels gives
// the same picture. The samples are SDL's own: the quad drawn unblended into a scratch picture
// twice, over a clear of 0 and over one of all ones; the pixels alike in both are those the
// triangles cover (a whole number of pixels away, the triangles cover the same pixels and sample
// the same texels). False where it is not kept (yet) or cannot be: the quad is then drawn by SDL.
bool SdlRenderer::drawKeptTurn(const Texture& texture, SDL_Texture* handle, const SDL_FPoint corners[4],
                               const SDL_FPoint uv[4], const Color4& tint) {
    if (!surface_ || additive_) return false;
    const Uint32 target = surface_->format->format;
    if (target != SDL_PIXELFORMAT_ARGB8888 && target != SDL_PIXELFORMAT_RGB888) return false;
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (int k = 1; k < 4; ++k) {
        minX = std::min(minX, corners[k].x), maxX = std::max(maxX, corners[k].x);
        minY = std::min(minY, corners[k].y), maxY = std::max(maxY, corners[k].y);
    }
    // A margin of a pixel all round; on the output's positive side, where moving the corners by
    // whole pixels is exact in floating point.
    const int x0 = int(std::floor(minX)) - 1, y0 = int(std::floor(minY)) - 1;
    const int w = int(std::ceil(maxX)) + 2 - x0, h = int(std::ceil(maxY)) + 2 - y0;
    if (x0 < 0 || y0 < 0 || long(w) * h < kTurnMinPixels || w > kTurnMaxSide || h > kTurnMaxSide) return false;
    auto same = [&](const KeptTurn& t) {
        if (t.serial != texture.serial() || t.copyTop != texture.copyTop()) return false;
        for (int k = 0; k < 4; ++k)
            if (t.corners[k].x != corners[k].x || t.corners[k].y != corners[k].y || t.uv[k].x != uv[k].x || t.uv[k].y != uv[k].y)
                return false;
        return true;
    };
    KeptTurn* seen = nullptr;
    for (KeptTurn& t : turns_)
        if (same(t)) {
            seen = &t;
            break;
        }
    if (!seen) {
        if (turns_.size() < kTurnsSeen) {
            turns_.push_back({texture.serial(), texture.copyTop(), {}, {}, x0, y0, w, h, frame_, false, {}, {}});
            std::copy(corners, corners + 4, turns_.back().corners);
            std::copy(uv, uv + 4, turns_.back().uv);
        }
        return false;
    }
    const bool again = seen->lastUsed < frame_;
    seen->lastUsed = frame_;
    if (!seen->kept) {
        if (!again || !keepTurn(*seen, handle)) return false;
    }
    flush();
    SDL_RenderFlush(renderer_);   // what SDL has queued goes first
    const SDL_Rect& clip = clips_.empty() ? viewport_ : clips_.back();
    const SDL_Rect bounds{0, 0, surface_->w, surface_->h};
    SDL_Rect area;
    if (clip.w <= 0 || clip.h <= 0 || !SDL_IntersectRect(&clip, &bounds, &area)) return true;
    const BlendTint blendTint{tint.r, tint.g, tint.b, tint.a};
    for (int y = 0; y < seen->h; ++y) {
        const int row = seen->y0 + y;
        if (row < area.y || row >= area.y + area.h) continue;
        const int from = std::max(seen->spans[2 * y], area.x - seen->x0);
        const int to = std::min(seen->spans[2 * y + 1], area.x + area.w - seen->x0);
        if (from >= to) continue;
        auto* out = static_cast<Uint8*>(surface_->pixels) + long(row) * surface_->pitch + long(seen->x0 + from) * 4;
        blendTintedRows(&seen->samples[std::size_t(y) * std::size_t(seen->w) + std::size_t(from)], 0,
                        reinterpret_cast<std::uint32_t*>(out), 0, to - from, 1, blendTint, target == SDL_PIXELFORMAT_ARGB8888);
    }
    ++stats_.keptTurns;
    return true;
}

bool SdlRenderer::keepTurn(KeptTurn& turn, SDL_Texture* handle) {
    if (keptTurnPixels_ + long(turn.w) * turn.h > kKeptTurnPixels) return false;
    Uint32 format = 0;
    if (SDL_QueryTexture(handle, &format, nullptr, nullptr, nullptr) != 0 || format != SDL_PIXELFORMAT_ARGB8888) return false;
    SDL_Texture* scratch = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, turn.w, turn.h);
    if (!scratch) return false;
    SDL_Vertex vertices[4];
    for (int k = 0; k < 4; ++k)
        vertices[k] = SDL_Vertex{{turn.corners[k].x - float(turn.x0), turn.corners[k].y - float(turn.y0)},
                                 SDL_Color{255, 255, 255, 255}, turn.uv[k]};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    const std::size_t count = std::size_t(turn.w) * std::size_t(turn.h);
    std::vector<std::uint32_t> overZero(count), overOnes(count);
    SDL_SetTextureColorMod(handle, 255, 255, 255);
    SDL_SetTextureAlphaMod(handle, 255);
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_NONE);
    bool ok = SDL_SetRenderTarget(renderer_, scratch) == 0;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    for (int pass = 0; ok && pass < 2; ++pass) {
        const Uint8 v = pass ? 255 : 0;
        ok = SDL_SetRenderDrawColor(renderer_, v, v, v, v) == 0 && SDL_RenderClear(renderer_) == 0 &&
             SDL_RenderGeometry(renderer_, handle, vertices, 4, indices, 6) == 0 &&
             SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, (pass ? overOnes : overZero).data(),
                                  turn.w * 4) == 0;
    }
    ok = SDL_SetRenderTarget(renderer_, nullptr) == 0 && ok;
    applyClip();
    SDL_DestroyTexture(scratch);
    if (!ok) return false;
    // Each row's covered pixels, which for a convex quad are one run; none at the margin.
    turn.spans.assign(std::size_t(turn.h) * 2, 0);
    for (int y = 0; y < turn.h; ++y) {
        const std::uint32_t* a = &overZero[std::size_t(y) * std::size_t(turn.w)];
        const std::uint32_t* b = &overOnes[std::size_t(y) * std::size_t(turn.w)];
        int first = -1, last = -1;
        for (int x = 0; x < turn.w; ++x)
            if (a[x] == b[x]) {
                if (first < 0) first = x;
                last = x;
            }
        if (first < 0) continue;
        if (y == 0 || y == turn.h - 1 || first == 0 || last == turn.w - 1) return false;
        for (int x = first; x <= last; ++x)
            if (a[x] != b[x]) return false;
        turn.spans[2 * y] = first;
        turn.spans[2 * y + 1] = last + 1;
    }
    turn.samples = std::move(overZero);
    turn.kept = true;
    keptTurnPixels_ += long(turn.w) * turn.h;
    return true;
}

// A blended or additive copy at its own size straight into the software surface's pixels, with
// SDL's own sums for it (BlendRows.h) and clipped as SDL clips a copy; `opaque`: an opaque copy
// into a target without alpha (a window's RGB888), which SDL converts pixel by pixel leaving the
// spare byte 0, copied four pixels at a time. False, with nothing drawn, for an untinted blend
// where SDL's sums for it are not known, an opaque copy into any other target (SDL copies rows of
// the same format as they are), or a picture whose pixels cannot be read (only a software
// renderer's streaming copies can).
bool SdlRenderer::blendOwn(SDL_Texture* texture, const SDL_Rect& source, const SDL_Rect& at, const Color4& tint,
                           bool opaque) {
    if (!blendsOwn(tint, opaque)) return false;
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    if (SDL_QueryTexture(texture, &format, &access, &w, &h) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
        access != SDL_TEXTUREACCESS_STREAMING)
        return false;
    void* pixels = nullptr;
    int pitch = 0;
    SDL_RenderFlush(renderer_);   // what SDL has queued goes first
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    const bool drawn = blendPixels(OwnPixels{static_cast<const Uint8*>(pixels), pitch, w, h}, source, at, tint, opaque);
    SDL_UnlockTexture(texture);
    return drawn;
}

bool SdlRenderer::blendsOwn(const Color4& tint, bool opaque) const {
    const bool untinted = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    if (!surface_ || (!opaque && untinted && !additive_ && !plainBlendOffered())) return false;
    const Uint32 target = surface_->format->format;
    return target == SDL_PIXELFORMAT_RGB888 || (!opaque && target == SDL_PIXELFORMAT_ARGB8888);
}

bool SdlRenderer::blendPixels(const OwnPixels& picture, const SDL_Rect& source, const SDL_Rect& at, const Color4& tint,
                              bool opaque) {
    if (!blendsOwn(tint, opaque)) return false;
    const bool untinted = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    const Uint32 target = surface_->format->format;
    if (source.w != at.w || source.h != at.h || at.w <= 0 || at.h <= 0) return false;
    if (source.x < 0 || source.y < 0 || source.x + source.w > picture.w || source.y + source.h > picture.h) return false;
    const SDL_Rect& clip = clips_.empty() ? viewport_ : clips_.back();
    const SDL_Rect bounds{0, 0, surface_->w, surface_->h};
    SDL_Rect area, shown;
    if (clip.w <= 0 || clip.h <= 0 || !SDL_IntersectRect(&clip, &bounds, &area) || !SDL_IntersectRect(&at, &area, &shown))
        return true;   // nothing of it shows
    const int pitch = picture.pitch;
    SDL_RenderFlush(renderer_);   // what SDL has queued goes first
    const Uint8* from = picture.rows + long(source.y + shown.y - at.y) * pitch + long(source.x + shown.x - at.x) * 4;
    auto* to = static_cast<Uint8*>(surface_->pixels) + long(shown.y) * surface_->pitch + long(shown.x) * 4;
    if (opaque)
        for (int y = 0; y < shown.h; ++y)
            copyRowWithoutAlpha(reinterpret_cast<const std::uint32_t*>(from + long(y) * pitch),
                                reinterpret_cast<std::uint32_t*>(to + long(y) * surface_->pitch), shown.w);
    else if (additive_)
        addTintedRows(reinterpret_cast<const std::uint32_t*>(from), pitch, reinterpret_cast<std::uint32_t*>(to),
                      surface_->pitch, shown.w, shown.h, BlendTint{tint.r, tint.g, tint.b, tint.a},
                      target == SDL_PIXELFORMAT_ARGB8888);
    else if (untinted)
        blendPlainRows(reinterpret_cast<const std::uint32_t*>(from), pitch, reinterpret_cast<std::uint32_t*>(to),
                       surface_->pitch, shown.w, shown.h);
    else
        blendTintedRows(reinterpret_cast<const std::uint32_t*>(from), pitch, reinterpret_cast<std::uint32_t*>(to),
                        surface_->pitch, shown.w, shown.h, BlendTint{tint.r, tint.g, tint.b, tint.a},
                        target == SDL_PIXELFORMAT_ARGB8888);
    return true;
}

// A scaled copy straight into the software surface's pixels, with SDL's own steps and sums for
// it (StretchRows.h, BlendRows.h), one row at a time. SDL's software renderer takes one of two
// routes. A copy reaching past the target's edges is stretched whole into a scratch picture of
// the drawn size, which is then copied or blended, clipped, as a copy at its own size is. One
// within the target is clipped first (clipScaled), the part left stretched to the rectangle
// left; then: smooth, stretched into a scratch picture that is copied or blended as above;
// nearest, an opaque copy taken pixel by pixel, a blended one blended by SDL's general sums as
// it steps (the tinted sums of BlendRows.h, whatever the tint); an additive one adds with SDL's
// general sums on either route. False, with nothing drawn, for an opaque copy with a colour tint,
// a smooth one where SDL's sums are not known or the part is under 2 pixels wide, and a picture
// whose pixels cannot be read.
bool SdlRenderer::stretchOwn(SDL_Texture* texture, const SDL_Rect& source, const SDL_Rect& at, const Color4& tint,
                             bool covers) {
    const bool untinted = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    if (!surface_ || (covers && !untinted)) return false;
    const Uint32 target = surface_->format->format;
    if (target != SDL_PIXELFORMAT_ARGB8888 && target != SDL_PIXELFORMAT_RGB888) return false;
    const bool targetAlpha = target == SDL_PIXELFORMAT_ARGB8888;
    constexpr int kLargest = 65535;   // SDL scales nothing larger
    if (at.w <= 0 || at.h <= 0 || source.w <= 0 || source.h <= 0 || at.w > kLargest || at.h > kLargest ||
        source.w > kLargest || source.h > kLargest)
        return false;
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    if (SDL_QueryTexture(texture, &format, &access, &w, &h) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
        access != SDL_TEXTUREACCESS_STREAMING || SDL_GetTextureScaleMode(texture, &mode) != 0)
        return false;
    if (source.x < 0 || source.y < 0 || source.x + source.w > w || source.y + source.h > h) return false;
    const bool smooth = mode != SDL_ScaleModeNearest;
    if (smooth && !smoothStretchOffered()) return false;
    const SDL_Rect& clip = clips_.empty() ? viewport_ : clips_.back();
    const SDL_Rect bounds{0, 0, surface_->w, surface_->h};
    SDL_Rect area;
    if (clip.w <= 0 || clip.h <= 0 || !SDL_IntersectRect(&clip, &bounds, &area)) return true;   // nothing shows
    enum { kCopy, kPlain, kTinted, kAdded } put = additive_ ? kAdded : covers ? kCopy : untinted ? kPlain : kTinted;
    SDL_Rect part = source, drawn = at, shown;
    if (at.x < 0 || at.y < 0 || at.x + at.w > bounds.w || at.y + at.h > bounds.h) {
        if (!SDL_IntersectRect(&at, &area, &shown)) return true;
    } else {
        if (!clipScaled(source, at, area, w, h, part, drawn)) return true;
        shown = drawn;
        if (!smooth && put == kPlain) put = kTinted;
    }
    if ((put == kPlain && !plainBlendOffered()) || (smooth && part.w < 2)) return false;
    void* pixels = nullptr;
    int pitch = 0;
    flush();
    SDL_RenderFlush(renderer_);   // what SDL has queued goes first
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    const auto* origin = static_cast<const Uint8*>(pixels) + long(part.y) * pitch + long(part.x) * 4;
    const int from = shown.x - drawn.x, to = from + shown.w;
    if (put != kCopy && stretchedRow_.size() < std::size_t(shown.w)) stretchedRow_.resize(std::size_t(shown.w));
    const BlendTint blendTint{tint.r, tint.g, tint.b, tint.a};
    // Copied into a target without alpha, SDL leaves its spare byte 0.
    const std::uint32_t keep = put == kCopy && !targetAlpha ? 0x00FFFFFFu : ~0u;
    auto putRow = [&](std::uint32_t* row, std::uint32_t* out) {
        if (put == kPlain) {
            blendPlainRows(row, 0, out, 0, shown.w, 1);
        } else if (put == kTinted) {
            blendTintedRows(row, 0, out, 0, shown.w, 1, blendTint, targetAlpha);
        } else if (put == kAdded) {
            addTintedRows(row, 0, out, 0, shown.w, 1, blendTint, targetAlpha);
        }
    };
    auto outRow = [&](int y) {
        return reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(surface_->pixels) + long(y) * surface_->pitch +
                                                long(shown.x) * 4);
    };
    if (smooth) {
        SmoothStretch stretch(part.w, part.h, drawn.w, drawn.h);
        for (int y = shown.y; y < shown.y + shown.h; ++y) {
            std::uint32_t* out = outRow(y);
            std::uint32_t* row = put == kCopy ? out : stretchedRow_.data();
            stretch.row(reinterpret_cast<const std::uint32_t*>(origin), pitch, y - drawn.y, from, to, row, keep);
            putRow(row, out);
        }
    } else {
        NearestStretch stretch(part.w, part.h, drawn.w, drawn.h);
        for (int y = shown.y; y < shown.y + shown.h; ++y) {
            std::uint32_t* out = outRow(y);
            std::uint32_t* row = put == kCopy ? out : stretchedRow_.data();
            stretch.row(reinterpret_cast<const std::uint32_t*>(origin + long(stretch.sourceRow(y - drawn.y)) * pitch), from,
                        to, row, keep);
            putRow(row, out);
        }
    }
    SDL_UnlockTexture(texture);
    return true;
}

bool SdlRenderer::decodedInTime(Texture& texture, int top, int bottom) {
    // While a worker makes a copy of more rows, the old copy still draws the rows it holds.
    if (texture.decodingInBackground() && !texture.finishDecoding(false))
        return texture.holdsRows(renderer_, top, bottom);
    if (texture.holdsRows(renderer_, top, bottom)) return true;
    // A picture no worker can decode (made in memory, or failed) is made by handleFor.
    return startDecoding(texture, top, bottom) == kNotStarted;
}

SdlRenderer::Stretch* SdlRenderer::stretched(const Texture& texture, SDL_Texture* handle, const SDL_Rect& source,
                                              int width, int height) {
    SDL_ScaleMode mode;
    Uint32 format;
    if (SDL_GetTextureScaleMode(handle, &mode) != 0 || mode != SDL_ScaleModeLinear ||
        SDL_QueryTexture(handle, &format, nullptr, nullptr, nullptr) != 0 || SDL_BYTESPERPIXEL(format) != 4)
        return nullptr;
    Stretch* seen = nullptr;
    // Known by the part's place in the picture, whichever of its rows the renderer's copy holds.
    const SDL_Rect part{source.x, source.y + texture.copyTop(), source.w, source.h};
    for (Stretch& s : stretches_) {
        if (s.serial == texture.serial() && SDL_RectEquals(&s.source, &part) && s.width == width && s.height == height) {
            seen = &s;
            break;
        }
    }
    // A size drawn only once (a picture growing or shrinking) is not worth keeping: a stretch is
    // kept from its second frame on.
    if (!seen) {
        stretches_.push_back({texture.serial(), part, width, height, format, nullptr, nullptr, frame_});
        return nullptr;
    }
    const bool again = seen->lastUsed < frame_;
    seen->lastUsed = frame_;
    if (seen->pixels || !again) return seen->pixels ? seen : nullptr;
    const long pixels = long(width) * height;
    if (keptThisFrame_ > 0 && keptThisFrame_ + pixels > kKeptPerFrame) return nullptr;   // kept in a later frame
    const long budget = std::max(kStretchedPixels, 7L * outputWidth() * outputHeight() / 4);
    // Room is made by letting go of the stretches drawn longest ago, never one of this frame's.
    while (stretchedPixels_ + pixels > budget) {
        Stretch* oldest = nullptr;
        for (Stretch& s : stretches_)
            if (s.pixels && s.lastUsed < frame_ && (!oldest || s.lastUsed < oldest->lastUsed)) oldest = &s;
        if (!oldest) return nullptr;
        letGo(*oldest);
    }
    // What SDL does for a stretched draw: the source stretched alone into a picture of the
    // drawn size, which is then drawn with the draw's tint and blending. It is kept in pixels of
    // the renderer's own, every one of them written (SDL would clear a new texture first, which
    // costs as much as the stretch); stretched with SDL's own steps and sums (StretchRows.h)
    // where they are known and the picture's pixels can be read, by SDL into a scratch target
    // otherwise.
    int access = 0;
    const bool own = smoothStretchOffered() && format == SDL_PIXELFORMAT_ARGB8888 && source.w >= 2 &&
                     SDL_QueryTexture(handle, nullptr, &access, nullptr, nullptr) == 0 &&
                     access == SDL_TEXTUREACCESS_STREAMING;
    std::unique_ptr<std::uint32_t[]> made(new (std::nothrow) std::uint32_t[std::size_t(pixels)]);
    if (!made) return nullptr;
    bool ok;
    if (own) {
        SDL_RenderFlush(renderer_);
        void* from = nullptr;
        int fromPitch = 0;
        ok = SDL_LockTexture(handle, nullptr, &from, &fromPitch) == 0;
        if (ok) {
            SmoothStretch stretch(source.w, source.h, width, height);
            const auto* origin = static_cast<const Uint8*>(from) + long(source.y) * fromPitch + long(source.x) * 4;
            for (int y = 0; y < height; ++y)
                stretch.row(reinterpret_cast<const std::uint32_t*>(origin), fromPitch, y, 0, width,
                            made.get() + long(y) * width);
            SDL_UnlockTexture(handle);
        }
    } else {
        SDL_Texture* scratch = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width, height);
        SDL_SetTextureColorMod(handle, 255, 255, 255);
        SDL_SetTextureAlphaMod(handle, 255);
        SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_NONE);
        const SDL_Rect whole{0, 0, width, height};
        ok = scratch && SDL_SetRenderTarget(renderer_, scratch) == 0 &&
             SDL_RenderCopy(renderer_, handle, &source, &whole) == 0 &&
             SDL_RenderReadPixels(renderer_, &whole, format, made.get(), width * 4) == 0;
        SDL_RenderFlush(renderer_);
        ok = SDL_SetRenderTarget(renderer_, nullptr) == 0 && ok;
        if (scratch) SDL_DestroyTexture(scratch);
        applyClip();
    }
    if (!ok) return nullptr;
    seen->pixels = std::move(made);
    stretchedPixels_ += pixels;
    keptThisFrame_ += pixels;
    return seen;
}

SDL_Texture* SdlRenderer::textureOf(Stretch& kept) {
    if (kept.texture) return kept.texture;
    SDL_Texture* made = SDL_CreateTexture(renderer_, kept.format, SDL_TEXTUREACCESS_STREAMING, kept.width, kept.height);
    if (!made || SDL_UpdateTexture(made, nullptr, kept.pixels.get(), kept.width * 4) != 0) {
        if (made) SDL_DestroyTexture(made);
        return nullptr;
    }
    SDL_SetTextureScaleMode(made, SDL_ScaleModeNearest);
    kept.texture = made;
    return made;
}

void SdlRenderer::letGo(Stretch& kept) {
    if (kept.texture) SDL_DestroyTexture(kept.texture);
    kept.texture = nullptr;
    if (kept.pixels) stretchedPixels_ -= long(kept.width) * kept.height;
    kept.pixels.reset();
}

void SdlRenderer::pushClip(const Rect& designRect) {
    flush();
    SDL_FPoint a = toPixels(designRect.origin);
    SDL_FPoint b = toPixels({designRect.maxX(), designRect.maxY()});
    SDL_Rect rect{int(std::lround(std::min(a.x, b.x))), int(std::lround(std::min(a.y, b.y))),
                  int(std::lround(std::fabs(b.x - a.x))), int(std::lround(std::fabs(b.y - a.y)))};
    SDL_Rect bounded;
    const SDL_Rect& outer = clips_.empty() ? viewport_ : clips_.back();
    if (!SDL_IntersectRect(&rect, &outer, &bounded)) bounded = SDL_Rect{outer.x, outer.y, 0, 0};
    clips_.push_back(bounded);
    applyClip();
}

void SdlRenderer::popClip() {
    flush();
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    const SDL_Rect& rect = clips_.empty() ? viewport_ : clips_.back();
    if (rect.w <= 0 || rect.h <= 0) {
        // SDL treats an empty clip as no clip; a one-pixel clip outside the output draws nothing.
        SDL_Rect nowhere{-2, -2, 1, 1};
        SDL_RenderSetClipRect(renderer_, &nowhere);
        return;
    }
    SDL_RenderSetClipRect(renderer_, &rect);
}

SDL_Surface* SdlRenderer::readPixels() {
    settleClear();
    flush();
    int w = outputWidth(), h = outputHeight();
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch) != 0) {
        logLine("cannot read pixels: %s", SDL_GetError());
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

bool SdlRenderer::savePng(const std::string& path) {
    SDL_Surface* pixels = readPixels();
    if (!pixels) return false;
    // Screenshots are opaque, as the screen is.
    SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);
    bool ok = IMG_SavePNG(pixels, path.c_str()) == 0;
    if (!ok) logLine("cannot write %s: %s", path.c_str(), IMG_GetError());
    SDL_FreeSurface(pixels);
    return ok;
}
