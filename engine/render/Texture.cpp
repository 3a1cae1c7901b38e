#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <spng.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_set>

#include "engine/base/Log.h"

static_assert(Texture::kRendererFormat == SDL_PIXELFORMAT_ARGB8888);

namespace {
// Never destroyed: caches holding textures may be torn down after it at exit.
std::unordered_set<Texture*>& liveTextures() {
    static auto* set = new std::unordered_set<Texture*>;
    return *set;
}

// `surface` as 32-bit RGBA (the same surface when it already is); null when it cannot be converted.
SDL_Surface* toRgba(SDL_Surface* surface, const std::string& name) {
    if (surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!converted) logLine("cannot convert %s: %s", name.c_str(), SDL_GetError());
    return converted;
}

// True when every pixel of `height` RGBA32 rows of `width` pixels, `pitch` bytes apart, has
// alpha 255 (stops at the first that has not).
bool everyPixelOpaque(const void* pixels, int pitch, int width, int height) {
    for (int y = 0; y < height; ++y) {
        const auto* alpha = static_cast<const Uint8*>(pixels) + y * pitch + 3;
        for (int x = 0; x < width; ++x)
            if (alpha[4 * x] != 255) return false;
    }
    return true;
}

// RGBA32 rows turned into ARGB8888 in place (the renderer's format: SDL's quick blitters serve it
// as a target and as a source). Returns whether every pixel has alpha 255.
bool rgbaToArgb(void* pixels, int pitch, int width, int height) {
    bool opaque = true;
    for (int y = 0; y < height; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + std::size_t(y) * pitch);
        for (int x = 0; x < width; ++x) {
            const Uint32 p = row[x];
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
            // bytes R G B A (0xAABBGGRR) to B G R A (0xAARRGGBB): red and blue change places
            row[x] = (p & 0xff00ff00u) | (p >> 16 & 0xffu) | (p & 0xffu) << 16;
#else
            // bytes R G B A (0xRRGGBBAA) to A R G B (0xAARRGGBB)
            row[x] = p >> 8 | p << 24;
#endif
            opaque = opaque && (row[x] >> 24) == 0xffu;
        }
    }
    return opaque;
}

bool decodePngFile(std::FILE* file, int width, int height, void* pixels, int pitch, std::string& error, int top,
                   int rows);

// Decodes the PNG file at `path`, which must be `width` x `height`, row by row into RGBA32 rows
// `pitch` bytes apart at `pixels` (a surface's, or a renderer texture's, so the picture is never
// held twice); the file is read a chunk at a time as it is inflated, not held whole. With `rows`
// >= 0 only the picture's rows [top, top + rows) are kept, from `pixels` on; the others pass
// through a scratch row (and a picture that is not interlaced is read no further). False with
// `error` set when the file cannot be decoded to that picture. Logs nothing and touches nothing
// but its arguments, so it may run on any thread.
bool decodePngInto(const std::string& path, int width, int height, void* pixels, int pitch, std::string& error,
                   int top = 0, int rows = -1) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = "cannot read the file";
        return false;
    }
    const bool decoded = decodePngFile(file, width, height, pixels, pitch, error, top, rows);
    std::fclose(file);
    return decoded;
}

bool decodePngFile(std::FILE* file, int width, int height, void* pixels, int pitch, std::string& error, int top,
                   int rows) {
    if (rows < 0) rows = height - top;
    spng_ctx* ctx = spng_ctx_new(0);
    if (!ctx) {
        error = "out of memory";
        return false;
    }
    // The chunk checksums are not worked out again (a tenth of the time); the image data's own
    // checksum is still checked as it is inflated.
    int failed = spng_set_crc_action(ctx, SPNG_CRC_USE, SPNG_CRC_USE);
    if (!failed) failed = spng_set_png_file(ctx, file);
    spng_ihdr header{};
    if (!failed) failed = spng_get_ihdr(ctx, &header);
    if (!failed && (int(header.width) != width || int(header.height) != height)) {
        error = "the picture is now " + std::to_string(header.width) + " x " + std::to_string(header.height) + ", not " +
                std::to_string(width) + " x " + std::to_string(height);
        spng_ctx_free(ctx);
        return false;
    }
    if (!failed) failed = spng_decode_image(ctx, nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE);
    spng_row_info row{};
    std::string scratch;
    while (!failed) {
        if ((failed = spng_get_row_info(ctx, &row))) break;
        const int y = int(row.row_num);
        if (header.interlace_method == 0 && y >= top + rows) {
            failed = SPNG_EOI;   // every row kept is in
            break;
        }
        unsigned char* into;
        if (y >= top && y < top + rows) {
            into = static_cast<unsigned char*>(pixels) + std::size_t(y - top) * pitch;
        } else {
            scratch.resize(std::size_t(width) * 4);
            into = reinterpret_cast<unsigned char*>(scratch.data());
        }
        failed = spng_decode_row(ctx, into, std::size_t(width) * 4);
    }
    spng_ctx_free(ctx);
    if (failed != SPNG_EOI) {
        error = failed ? spng_strerror(failed) : "the picture ends early";
        return false;
    }
    return true;
}

std::uint32_t bigEndian32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}
}  // namespace

bool Texture::pngSize(const unsigned char* data, std::size_t size, int& width, int& height) {
    // Signature, then the first chunk, which must be IHDR: length 13, type, width, height.
    static const unsigned char kStart[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    if (size < 24 || SDL_memcmp(data, kStart, sizeof kStart) != 0) return false;
    std::uint32_t w = bigEndian32(data + 16), h = bigEndian32(data + 20);
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return false;
    width = int(w);
    height = int(h);
    return true;
}

bool Texture::readPngSize(const std::string& path, int& width, int& height) {
    unsigned char header[24];
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::size_t read = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    return pngSize(header, read, width, height);
}

Texture* Texture::fromSurface(SDL_Surface* surface, const std::string& name) {
    if (!surface) return nullptr;
    surface = toRgba(surface, name);
    if (!surface) return nullptr;
    return new Texture(surface, name, "", surface->w, surface->h);
}

bool Texture::readJpegSize(const std::string& path, int& width, int& height) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::string data(kJpegHeaderBytes, '\0');
    data.resize(std::fread(data.data(), 1, data.size(), file));
    std::fclose(file);
    return jpegSize(reinterpret_cast<const unsigned char*>(data.data()), data.size(), width, height);
}

bool Texture::jpegSize(const unsigned char* p, std::size_t size, int& width, int& height) {
    // The start-of-image marker, then segments up to the first start-of-frame one, whose body
    // gives the sample precision, the height and the width.
    if (size < 4 || p[0] != 0xff || p[1] != 0xd8) return false;
    for (std::size_t at = 2; at + 4 <= size;) {
        if (p[at] != 0xff) return false;
        const unsigned char marker = p[at + 1];
        if (marker == 0xff) {  // fill byte
            ++at;
            continue;
        }
        const std::size_t length = std::size_t(p[at + 2]) << 8 | p[at + 3];
        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            if (length < 7 || at + 9 > size) return false;
            height = int(p[at + 5]) << 8 | p[at + 6];
            width = int(p[at + 7]) << 8 | p[at + 8];
            return width > 0 && height > 0;
        }
        if (marker == 0xda || marker == 0xd9 || length < 2) return false;  // image data or the end: no frame
        at += 2 + length;
    }
    return false;
}

bool Texture::sizeAllowed(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
           4ull * unsigned(width) * unsigned(height) <= kMaxBytes;
}

Texture* Texture::fromFile(const std::string& path, const std::string& name, bool* refused) {
    if (refused) *refused = false;
    int width = 0, height = 0;
    bool png = readPngSize(path, width, height);
    if (!png && !readJpegSize(path, width, height)) return nullptr;
    if (!sizeAllowed(width, height)) {
        logLine("image %s declares %d x %d pixels, past the limit of %d a side and %llu MB: not loaded", path.c_str(),
                width, height, kMaxSide, kMaxBytes >> 20);
        if (refused) *refused = true;
        return nullptr;
    }
    Texture* made = new Texture(nullptr, name, path, width, height);
    made->png_ = png;
    return made;
}

Texture::Texture(SDL_Surface* surface, const std::string& name, const std::string& path, int width, int height)
    : surface_(surface), name_(name), path_(path), width_(width), height_(height) {
    static std::atomic<unsigned long long> made{0};
    serial_ = ++made;
    if (surface_) SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_BLEND);
    liveTextures().insert(this);
}

Texture::~Texture() {
    liveTextures().erase(this);
    releaseHandle();
    SDL_FreeSurface(surface_);
}

SDL_Surface* Texture::surface() const {
    if (surface_ || path_.empty() || failed_) return surface_;
    SDL_Surface* loaded = nullptr;
    if (png_) {
        loaded = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
        std::string error = loaded ? "" : SDL_GetError();
        if (!loaded || !decodePngInto(path_, width_, height_, loaded->pixels, loaded->pitch, error)) {
            failed_ = true;
            logLine("cannot decode image %s: %s", path_.c_str(), error.c_str());
            SDL_FreeSurface(loaded);
            return nullptr;
        }
    } else {
        loaded = IMG_Load(path_.c_str());
        if (!loaded) {
            failed_ = true;
            logLine("cannot decode image %s: %s", path_.c_str(), IMG_GetError());
            return nullptr;
        }
        loaded = toRgba(loaded, name_);
        if (!loaded) {
            failed_ = true;
            return nullptr;
        }
        if (loaded->w != width_ || loaded->h != height_) {
            failed_ = true;
            logLine("image %s is now %d x %d, not %d x %d", path_.c_str(), loaded->w, loaded->h, width_, height_);
            SDL_FreeSurface(loaded);
            return nullptr;
        }
    }
    SDL_SetSurfaceBlendMode(loaded, SDL_BLENDMODE_BLEND);
    surface_ = loaded;
    return surface_;
}

// A picture being decoded on a worker thread straight into a software renderer's texture, which
// stays locked (and is no one's handle) until the worker is done.
struct Texture::Decoding {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int top = 0, rows = 0;           // the picture rows the texture receives
    std::future<std::string> done;   // "" once decoded; otherwise why it was not
    bool opaque = false;             // set by the worker before `done` is ready
};

namespace {
// Pictures are decoded on at most kDecodeWorkers threads at once, in the order asked for: enough
// to decode a frame's pictures side by side, few enough that their threads' stacks and buffers
// stay small (one thread a picture held a megabyte more at the peak of a dialog's first frame).
// A worker ends once no picture waits.
constexpr int kDecodeWorkers = 3;

struct DecodeQueue {
    std::mutex lock;
    std::deque<std::packaged_task<std::string()>> waiting;   // guarded by lock
    int workers = 0;                                          // guarded by lock
};

DecodeQueue& decodeQueue() {
    static auto* queue = new DecodeQueue;   // never destroyed: workers may outlive main's statics
    return *queue;
}

// The whole file at `path` (a path, not a resource name); false when it cannot be read. Logs
// nothing and touches nothing shared, so it may run on any thread.
bool readWholeFile(const std::string& path, std::string& out) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) out.append(buffer, got);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

template <class Work>
std::future<std::string> decodeOnWorker(Work work) {
    std::packaged_task<std::string()> task(std::move(work));
    std::future<std::string> done = task.get_future();
    DecodeQueue& queue = decodeQueue();
    std::lock_guard<std::mutex> hold(queue.lock);
    queue.waiting.push_back(std::move(task));
    if (queue.workers < kDecodeWorkers) {
        ++queue.workers;
        std::thread([&queue] {
            for (;;) {
                std::packaged_task<std::string()> next;
                {
                    std::lock_guard<std::mutex> hold(queue.lock);
                    if (queue.waiting.empty()) {
                        --queue.workers;
                        return;
                    }
                    next = std::move(queue.waiting.front());
                    queue.waiting.pop_front();
                }
                next();
            }
        }).detach();
    }
    return done;
}

bool isSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// A JPEG file's bytes decoded by the general loader, which must give a `width` x `height`
// picture, converted straight into kRendererFormat rows `pitch` bytes apart at `pixels` (the
// same pixels as the main thread's RGBA surface converted again: the loader's pictures have no
// alpha, so every pixel takes 255). Sets `opaque`; touches nothing but its arguments, so it may run
// on any thread. False with `error` set on failure.
bool decodeJpegGeneral(const std::string& data, int width, int height, void* pixels, int pitch, bool& opaque,
                     std::string& error) {
    SDL_RWops* bytes = SDL_RWFromConstMem(data.data(), int(data.size()));
    SDL_Surface* loaded = bytes ? IMG_Load_RW(bytes, 1) : nullptr;
    if (!loaded) {
        error = IMG_GetError();
        return false;
    }
    bool ok = loaded->w == width && loaded->h == height;
    if (!ok) {
        error = "the picture is now " + std::to_string(loaded->w) + " x " + std::to_string(loaded->h) + ", not " +
                std::to_string(width) + " x " + std::to_string(height);
    } else if (SDL_ConvertPixels(width, height, loaded->format->format, loaded->pixels, loaded->pitch,
                                 Texture::kRendererFormat, pixels, pitch) != 0) {
        error = SDL_GetError();
        ok = false;
    } else {
        opaque = true;
        for (int y = 0; y < height && opaque; ++y) {
            const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels) + std::size_t(y) * pitch);
            for (int x = 0; x < width; ++x)
                if ((row[x] >> 24) != 0xffu) {
                    opaque = false;
                    break;
                }
        }
    }
    SDL_FreeSurface(loaded);
    return ok;
}

// libjpeg's faults end the decoding here (its default would end the process); its warnings (a
// picture cut short, whose rest is grey) are not printed, as the general loader does not print them.
struct JpegFault {
    jpeg_error_mgr manager;
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX] = "";
};

void jpegFailed(j_common_ptr info) {
    auto* fault = reinterpret_cast<JpegFault*>(info->err);
    (*info->err->format_message)(info, fault->message);
    std::longjmp(fault->back, 1);
}

void jpegWarned(j_common_ptr) {}

// A JPEG file's bytes, which must give a `width` x `height` picture, decoded by libjpeg straight
// into kRendererFormat rows `pitch` bytes apart at `pixels` (blue, green, red, alpha bytes): the
// same decoding the general loader asks libjpeg for (its default transform and upsampling, RGB
// out), so the same pixels as surface() and uploadArgb make on the main thread, with no picture
// in between. Sets `opaque`. A four-channel (CMYK) JPEG goes through the general loader. Touches
// nothing but its arguments, so it may run on any thread. False with `error` set on failure.
bool decodeJpegBytes(const std::string& data, int width, int height, void* pixels, int pitch, bool& opaque,
                     std::string& error) {
    jpeg_decompress_struct info;
    JpegFault fault;
    info.err = jpeg_std_error(&fault.manager);
    fault.manager.error_exit = jpegFailed;
    fault.manager.output_message = jpegWarned;
    if (setjmp(fault.back)) {
        jpeg_destroy_decompress(&info);
        error = fault.message;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.data()), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    if (info.num_components == 4) {
        jpeg_destroy_decompress(&info);
        return decodeJpegGeneral(data, width, height, pixels, pitch, opaque, error);
    }
    info.out_color_space = JCS_EXT_BGRA;
    info.quantize_colors = FALSE;
    jpeg_start_decompress(&info);
    if (int(info.output_width) != width || int(info.output_height) != height) {
        snprintf(fault.message, sizeof fault.message, "the picture is now %u x %u, not %d x %d", info.output_width,
                 info.output_height, width, height);
        jpeg_destroy_decompress(&info);
        error = fault.message;
        return false;
    }
    static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "ARGB8888 is B G R A in memory only on little-endian machines");
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = static_cast<JSAMPROW>(pixels) + std::size_t(info.output_scanline) * pitch;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    opaque = true;   // libjpeg gives every pixel alpha 255
    return true;
}
}  // namespace

bool Texture::backgroundRows(SDL_Renderer* renderer, int& top, int& bottom) const {
    top = std::clamp(top, 0, height_);
    bottom = std::clamp(bottom, top, height_);
    if (top == bottom) {
        top = 0;
        bottom = height_;
    }
    if (decoding_ || failed_ || surface_ || path_.empty() || holdsRows(renderer, top, bottom) || !isSoftware(renderer))
        return false;
    if (!png_) {   // the general loader gives the whole picture
        top = 0;
        bottom = height_;
    } else if (handle_ && handleOwner_ == renderer) {   // a copy of some rows: decoded again with these too
        top = std::min(top, copyTop_);
        bottom = std::max(bottom, copyTop_ + copyRows_);
    }
    return true;
}

long Texture::backgroundDecodingPixels(SDL_Renderer* renderer, int top, int bottom) const {
    return backgroundRows(renderer, top, bottom) ? long(width_) * (bottom - top) : 0;
}

bool Texture::decodeInBackground(SDL_Renderer* renderer, int top, int bottom) {
    if (!backgroundRows(renderer, top, bottom)) return false;
    // This renderer's old copy stays, and is drawn, until the worker's replaces it.
    if (handleOwner_ != renderer) releaseHandle();
    const int rows = bottom - top;
    SDL_Texture* made = SDL_CreateTexture(renderer, kRendererFormat, SDL_TEXTUREACCESS_STREAMING, width_, rows);
    void* pixels = nullptr;
    int pitch = 0;
    if (!made || SDL_LockTexture(made, nullptr, &pixels, &pitch) != 0) {
        if (made) SDL_DestroyTexture(made);
        return false;
    }
    auto job = std::make_unique<Decoding>();
    job->renderer = renderer;
    job->texture = made;
    job->top = top;
    job->rows = rows;
    Decoding* into = job.get();
    const int width = width_, height = height_;
    const bool png = png_;
    // The file is read by the worker, as it decodes: the pictures waiting for a worker hold no bytes.
    job->done = decodeOnWorker([into, path = path_, pixels, pitch, width, height, png, top, rows] {
        std::string error;
        if (!png) {
            std::string bytes;
            if (!readWholeFile(path, bytes)) return std::string("cannot read the file");
            if (!decodeJpegBytes(bytes, width, height, pixels, pitch, into->opaque, error)) return error;
            return std::string();
        }
        if (!decodePngInto(path, width, height, pixels, pitch, error, top, rows))
            return error.empty() ? std::string("not decoded") : error;
        into->opaque = rgbaToArgb(pixels, pitch, width, rows);
        return std::string();
    });
    decoding_ = std::move(job);
    return true;
}

bool Texture::finishDecoding(bool wait) {
    if (!decoding_) return true;
    if (!wait && decoding_->done.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    const std::string error = decoding_->done.get();
    SDL_UnlockTexture(decoding_->texture);
    if (handle_) SDL_DestroyTexture(handle_);   // the copy of fewer rows shown meanwhile
    handle_ = nullptr;
    handleOwner_ = nullptr;
    copyTop_ = copyRows_ = 0;
    if (error.empty()) {
        SDL_SetTextureBlendMode(decoding_->texture, SDL_BLENDMODE_BLEND);
        handle_ = decoding_->texture;
        handleOwner_ = decoding_->renderer;
        copyTop_ = decoding_->top;
        copyRows_ = decoding_->rows;
        opaque_ = decoding_->opaque;
    } else {
        failed_ = true;
        logLine("cannot decode image %s: %s", path_.c_str(), error.c_str());
        SDL_DestroyTexture(decoding_->texture);
    }
    decoding_.reset();
    return true;
}

SDL_Texture* Texture::handleFor(SDL_Renderer* renderer) { return handleFor(renderer, 0, height_); }

bool Texture::holdsRows(const SDL_Renderer* renderer, int top, int bottom) const {
    return handle_ && handleOwner_ == renderer && top >= copyTop_ && bottom <= copyTop_ + copyRows();
}

SDL_Texture* Texture::handleFor(SDL_Renderer* renderer, int top, int bottom) {
    top = std::clamp(top, 0, height_);
    bottom = std::clamp(bottom, top, height_);
    // While a worker makes a copy of more rows, the old one serves the rows it holds.
    if (decoding_ && !finishDecoding(false)) {
        if (holdsRows(renderer, top, bottom)) return handle_;
        finishDecoding(true);
    }
    if (holdsRows(renderer, top, bottom)) return handle_;
    if (handle_ && handleOwner_ == renderer) {   // a copy of some rows: decoded again with these too
        top = std::min(top, copyTop_);
        bottom = std::max(bottom, copyTop_ + copyRows());
    }
    releaseHandle();
    if (failed_) return nullptr;
    SDL_RendererInfo info{};
    const bool software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    if (!surface_ && png_ && software) return decodeIntoHandle(renderer, top, bottom - top);
    SDL_Surface* pixels = surface();
    if (!pixels) return nullptr;
    handle_ = uploadArgb(renderer, pixels, software);
    if (!handle_) {
        logLine("cannot upload %s: %s", name_.c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(handle_, SDL_BLENDMODE_BLEND);
    handleOwner_ = renderer;
    copyTop_ = 0;
    copyRows_ = height_;
    opaque_ = everyPixelOpaque(pixels->pixels, pixels->pitch, pixels->w, pixels->h);
    // The renderer keeps its own copy; a picture that can be decoded again need not stay twice.
    if (!path_.empty()) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
    return handle_;
}

SDL_Texture* Texture::uploadArgb(SDL_Renderer* renderer, SDL_Surface* pixels, bool software) {
    // A software renderer's texture is plain memory: the pixels are converted straight into it.
    // Other renderers take them from a converted copy, let go at once (their streaming textures
    // would keep a second copy for good).
    if (software) {
        SDL_Texture* made = SDL_CreateTexture(renderer, kRendererFormat, SDL_TEXTUREACCESS_STREAMING, pixels->w, pixels->h);
        void* into = nullptr;
        int pitch = 0;
        if (!made || SDL_LockTexture(made, nullptr, &into, &pitch) != 0) {
            if (made) SDL_DestroyTexture(made);
            return nullptr;
        }
        const bool converted = SDL_ConvertPixels(pixels->w, pixels->h, pixels->format->format, pixels->pixels,
                                                 pixels->pitch, kRendererFormat, into, pitch) == 0;
        SDL_UnlockTexture(made);
        if (!converted) {
            SDL_DestroyTexture(made);
            return nullptr;
        }
        return made;
    }
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(pixels, kRendererFormat, 0);
    if (!copy) return nullptr;
    SDL_Texture* made = SDL_CreateTextureFromSurface(renderer, copy);
    SDL_FreeSurface(copy);
    return made;
}

SDL_Texture* Texture::decodeIntoHandle(SDL_Renderer* renderer, int top, int rows) {
    // A software renderer's texture is plain memory that can be written in place: the file is
    // decoded straight into it, then its rows turned into the renderer's format. Only the rows
    // asked for are kept: a sheet of which a screen shows a few frames is not held whole.
    if (rows <= 0) {
        top = 0;
        rows = height_;
    }
    SDL_Texture* made = SDL_CreateTexture(renderer, kRendererFormat, SDL_TEXTUREACCESS_STREAMING, width_, rows);
    void* pixels = nullptr;
    int pitch = 0;
    if (!made || SDL_LockTexture(made, nullptr, &pixels, &pitch) != 0) {
        logLine("cannot upload %s: %s", name_.c_str(), SDL_GetError());
        if (made) SDL_DestroyTexture(made);
        return nullptr;
    }
    std::string error;
    bool decoded = decodePngInto(path_, width_, height_, pixels, pitch, error, top, rows);
    if (decoded) opaque_ = rgbaToArgb(pixels, pitch, width_, rows);
    SDL_UnlockTexture(made);
    if (!decoded) {
        failed_ = true;
        logLine("cannot decode image %s: %s", path_.c_str(), error.c_str());
        SDL_DestroyTexture(made);
        return nullptr;
    }
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    handle_ = made;
    handleOwner_ = renderer;
    copyTop_ = top;
    copyRows_ = rows;
    return handle_;
}

void Texture::releaseHandle() {
    if (decoding_) finishDecoding(true);
    if (handle_) SDL_DestroyTexture(handle_);
    handle_ = nullptr;
    handleOwner_ = nullptr;
    copyTop_ = 0;
    copyRows_ = 0;
}

void Texture::releaseAllHandles() {
    for (Texture* texture : liveTextures()) texture->releaseHandle();
}
