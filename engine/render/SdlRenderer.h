#pragma once
// The renderer on SDL2's 2D API, for a window or, headless, an offscreen software surface.
//
// What it does:
// - every picture is a textured quad placed by its node's world transform, tinted by colour
//   and opacity;
// - quads without rotation or skew take SDL's plain copy (much cheaper in the software
//   renderer); rotated or skewed ones go through SDL_RenderGeometry, and consecutive quads of
//   one texture and blend mode are sent in one geometry call;
// - solid rectangles, clipping to design rectangles, additive blending on request;
// - design space (points, y up) is mapped into a viewport (pixels, y down) with a scale, and
//   whatever lies outside the viewport is left black (letterboxing).
// It owns the SDL renderer's draw colour, blend mode and clip rectangle during a frame.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

#if !SDL_VERSION_ATLEAST(2, 0, 18)
#error "the renderer needs SDL 2.0.18 or later (SDL_RenderGeometry)"
#endif

class SdlRenderer : public Renderer {
public:
    // Draws into a fresh surface of width x height pixels in `format` when SDL's quick blitters
    // serve it as a target (quickTarget), in ARGB8888 otherwise; null when SDL refuses.
    static SdlRenderer* createSoftware(int width, int height, unsigned format = SDL_PIXELFORMAT_ARGB8888);
    // ARGB8888, RGB888 and BGR888: the targets SDL 2's generated blitters serve. Into any other
    // format every tinted or scaled copy takes SDL's general per-pixel blitter, several times slower.
    static bool quickTarget(unsigned format);
    // Draws in software into `window`'s own pixels (into a picture of their size, copied there
    // at each present, where their format is not a quick target) and hands them to the display
    // at each present: the same picture as createSoftware draws. The window's pixels are made
    // anew when its size changes: this renderer must go before SDL_GetWindowSurface is asked
    // again after a resize. Null where the window has no pixels of its own (some displays only
    // show windows through OpenGL).
    static SdlRenderer* createForWindowPixels(SDL_Window* window);
    // Draws through `renderer` (a window's), which stays owned by the caller.
    explicit SdlRenderer(SDL_Renderer* renderer);
    // The OpenGL driver's name for what draws (GL_RENDERER) when `renderer` draws through OpenGL
    // and its context is current; "" otherwise.
    static std::string openGlDriverName(SDL_Renderer* renderer);
    // True when an OpenGL driver name is that of a rasteriser running on the processor.
    static bool namesSoftwareRasteriser(const std::string& driverName);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Where design space lands: `viewport` in output pixels, `scale` pixels per design point.
    // The default is the whole output at scale 1.
    void setViewport(const SDL_Rect& viewport, float scale);
    const SDL_Rect& viewport() const { return viewport_; }
    float scale() const { return scale_; }
    // Output size in pixels.
    int outputWidth() const;
    int outputHeight() const;

    void beginFrame(const Color4& clear) override;
    void endFrame() override;
    void fillRect(const Transform& world, const Rect& local, const Color4& color) override;
    void drawTexture(const Texture& texture, const Rect& source, bool rotated, const Transform& world,
                     const Rect& local, const Color4& tint) override;
    void pushClip(const Rect& designRect) override;
    void popClip() override;
    bool pixelGrid(Vec2& origin, float& scale) const override;
    // Software drawing: the first frame's pictures are decoded side by side, on worker threads.
    bool decodesAhead() const override;
    void decodeAhead(const Texture& texture, int top, int bottom) override;

    // Later pictures add to what is below (true) or blend over it (false, the default).
    void setAdditive(bool additive);
    bool additive() const { return additive_; }
    // Presents the frame at endFrame (window renderers; off for software surfaces).
    void setPresents(bool presents) { presents_ = presents; }
    // Shows what is drawn in the window.
    void present();
    // Software drawing in a window: rows of a picture with no copy of them yet are decoded on a
    // worker thread (with those the copy holds) and drawn from the first frame after the worker
    // is done, rather than holding up the frame that first shows them; the old copy still draws
    // its own rows meanwhile, and a picture no worker can decode is made at once. Off by
    // default, so that every frame draws everything it holds (headless, screenshots).
    void setStreams(bool streams) { streams_ = streams; }
    bool streams() const { return streams_; }
    // True when the last frame ended without some of its pictures (streaming, their workers at
    // them) and was therefore not presented: the frame before it stays on the screen, for at
    // most kHeldFrames frames in a row (a slow decoding does not freeze the screen) and never
    // for the first frame.
    bool heldFrame() const { return heldFrame_; }
    static constexpr int kHeldFrames = 15;

    // Sends any pending batch to SDL.
    void flush();
    // The current output as a new RGBA surface (caller frees); null on failure.
    SDL_Surface* readPixels();
    // Writes the current output as a PNG; false and a log line on failure.
    bool savePng(const std::string& path);
    // The software surface drawn into (null for accelerated window renderers), with this frame's
    // clear in it.
    SDL_Surface* surface() const {
        settleClear();
        return surface_;
    }
    SDL_Renderer* sdl() const { return renderer_; }

    struct Stats {
        int copies = 0;            // plain copies
        int geometryCalls = 0;     // SDL_RenderGeometry calls
        int geometryQuads = 0;     // quads sent through them
        int fills = 0;             // solid rectangles
        int ownBlends = 0;         // of the copies, blended ones done by the renderer itself
        int ownStretches = 0;      // of the copies, scaled ones stretched by the renderer itself
        int ownCopies = 0;         // of the copies, opaque ones into a target without alpha done by the renderer
        int keptTurns = 0;         // turned quads drawn from what SDL sampled for them the frame before
    };
    // Counts since the last beginFrame.
    const Stats& stats() const { return stats_; }
    // Pixels held by the kept stretches (see below).
    long keptStretchPixels() const { return stretchedPixels_; }

protected:
    // Draws into `surface` through `renderer`, a software renderer made for it, as
    // createSoftware does; owns both.
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface);

private:
    SDL_FPoint toPixels(Vec2 design) const;
    void queueQuad(SDL_Texture* texture, const SDL_FPoint corners[4], const SDL_FPoint uv[4], SDL_Color color);
    void applyClip();
    // Makes the frame's fill of the viewport, if it is still to be made.
    void settleClear() const;
    bool blendFill(const SDL_FRect& rect, const Color4& color);
    bool blendOwn(SDL_Texture* texture, const SDL_Rect& source, const SDL_Rect& at, const Color4& tint, bool opaque = false);
    // A picture's ARGB8888 pixels as the renderer reads them: w x h, rows `pitch` bytes apart.
    struct OwnPixels {
        const Uint8* rows;
        int pitch, w, h;
    };
    // blendOwn from pixels at hand; blendsOwn: whether it serves such a copy into this target.
    bool blendPixels(const OwnPixels& picture, const SDL_Rect& source, const SDL_Rect& at, const Color4& tint, bool opaque);
    bool blendsOwn(const Color4& tint, bool opaque) const;
    bool stretchOwn(SDL_Texture* texture, const SDL_Rect& source, const SDL_Rect& at, const Color4& tint, bool covers);
    // Streaming: true when `texture`'s copy of the rows [top, bottom) can be had now (held, a
    // worker's copy handed over, or one no worker can make); false while a worker decodes them,
    // started here if need be.
    bool decodedInTime(Texture& texture, int top, int bottom);
    // Starts a worker on `texture`'s rows [top, bottom) as Texture::decodeInBackground does, or
    // puts it off to a later frame (streaming, this frame's share of new copies taken).
    enum { kStarted, kPutOff, kNotStarted };
    int startDecoding(Texture& texture, int top, int bottom);
    struct KeptTurn;
    bool drawKeptTurn(const Texture& texture, SDL_Texture* handle, const SDL_FPoint corners[4], const SDL_FPoint uv[4],
                      const Color4& tint);
    bool keepTurn(KeptTurn& turn, SDL_Texture* handle);
    struct Stretch;
    Stretch* stretched(const Texture& texture, SDL_Texture* handle, const SDL_Rect& source, int width, int height);
    SDL_Texture* textureOf(Stretch& kept);
    void letGo(Stretch& kept);

    SDL_Renderer* renderer_;
    SDL_Surface* surface_;   // software only: the target
    bool ownsSurface_ = true;   // false when it is the window's own pixels
    SDL_Window* window_ = nullptr;   // shows surface_ (createForWindowPixels)
    bool presentFailed_ = false;     // said once until showing works again
    bool ownsRenderer_;
    bool presents_ = false;
    bool streams_ = false;
    bool missedPictures_ = false;   // this frame skipped a picture still decoding
    bool heldFrame_ = false;
    int heldInARow_ = 0;
    // Streaming: the pixels of the copies workers were started on this frame. SDL clears each
    // new copy on the drawing thread (the level grid's first frame asks for 2.5 M pixels at
    // once); past the share, pictures start a frame later.
    static constexpr long kStartedPixelsPerFrame = 1024 * 1024;
    long startedPixels_ = 0;
    // The rows of the pictures put off, by their serial, and the frame they were put off in.
    struct PutOff {
        unsigned long long serial;
        int top, bottom, frame;
    };
    std::vector<PutOff> putOff_;
    SDL_Rect viewport_{0, 0, 0, 0};
    float scale_ = 1;
    bool additive_ = false;
    std::vector<SDL_Rect> clips_;
    Color4 clear_;
    mutable bool clearPending_ = false;   // software: the viewport's fill waits for the first draw

    SDL_Texture* batchTexture_ = nullptr;
    bool batchAdditive_ = false;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    Stats stats_;

    // Software drawing with smooth scaling: a picture drawn at another size is stretched once
    // into pixels of that size and then copied, instead of SDL stretching it into a scratch
    // picture at every draw (the same steps, so the same pixels). Kept from the second frame a
    // stretch is drawn in, dropped after two seconds unused. They hold at most 7/4 of the output's
    // pixels (kStretchedPixels at least): past that, the stretches drawn longest ago make room.
    // (pixels null: seen, not kept yet.)
    struct Stretch {
        unsigned long long serial;
        SDL_Rect source;
        int width, height;
        Uint32 format;                              // the picture's, 4 bytes a pixel
        std::unique_ptr<std::uint32_t[]> pixels;    // width x height, rows packed
        SDL_Texture* texture;                       // made of them only when SDL draws them
        int lastUsed;
    };
    static constexpr long kStretchedPixels = 2 * 1024 * 1024;
    // Making a kept stretch costs more than drawing it once (the system clears fresh memory as it
    // is first written): a frame makes at most this many pixels of them (the first whatever its
    // size), the rest being stretched as they are drawn and kept in the frames after.
    static constexpr long kKeptPerFrame = 2 * 1024 * 1024;
    long keptThisFrame_ = 0;
    std::vector<Stretch> stretches_;
    std::vector<std::uint32_t> stretchedRow_;   // a row of a stretched copy on its way to a blend

    // Software drawing: a turned picture (the cannon at rest, a prop held at a slant) drawn at the
    // same place, turn and size frame after frame is drawn from what SDL's triangles sampled for
    // it (samples, and per row the run of pixels they cover, [spans[2y], spans[2y + 1])), blended
    // by the renderer: the same pixels for a fraction of the work. Kept from the second frame in a
    // row it is drawn in, dropped as soon as a frame goes without it.
    struct KeptTurn {
        unsigned long long serial;
        int copyTop;
        SDL_FPoint corners[4], uv[4];
        int x0, y0, w, h;   // the samples' place in the output
        int lastUsed;
        bool kept;
        std::vector<std::uint32_t> samples;
        std::vector<int> spans;
    };
    static constexpr long kTurnMinPixels = 32 * 32;    // smaller ones are not worth it
    static constexpr int kTurnMaxSide = 1024;
    static constexpr std::size_t kTurnsSeen = 32;
    static constexpr long kKeptTurnPixels = 1024 * 1024;
    std::vector<KeptTurn> turns_;
    long keptTurnPixels_ = 0;
    long stretchedPixels_ = 0;
    int frame_ = 0;
};
