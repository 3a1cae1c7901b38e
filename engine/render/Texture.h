#pragma once
// A picture in memory: an RGBA surface (so sizes are known without any window) plus the
// renderer's copy, made on first draw and dropped when that renderer goes away. The renderer's
// copy is ARGB8888 (kRendererFormat), the format SDL's quick blitters serve.
//
// A PNG or JPEG picture read from a file is decoded only when its pixels are first needed (a draw
// or surface()); until then only its size, read from the file's header, is known. A software
// renderer's copy of a PNG is decoded straight into it; for other renderers the decoded surface
// is let go once they have their copy. Either way it is decoded again from the file if asked for.
#include <cstddef>
#include <memory>
#include <string>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

class Texture {
public:
    // The pixel format of every renderer-side copy (SDL_PIXELFORMAT_ARGB8888).
    static constexpr unsigned kRendererFormat = 0x16362004u;
    // Takes ownership of `surface` (converted to 32-bit RGBA when it is in another format).
    // Returns null when `surface` is null.
    static Texture* fromSurface(SDL_Surface* surface, const std::string& name);
    // The largest picture a file may declare: no picture of the game comes near it, and a few
    // bytes of header must not make every draw ask for gigabytes.
    static constexpr int kMaxSide = 4096;                         // pixels, either way
    static constexpr unsigned long long kMaxBytes = 64ull << 20;  // decoded, 4 bytes a pixel
    // Whether a picture of that size may be decoded.
    static bool sizeAllowed(int width, int height);

    // The PNG or JPEG file at `path`, decoded on first use. Null when the file does not start
    // with a PNG or JPEG header giving a size, or (with one log line and `*refused` set) when
    // that size passes the limits above.
    static Texture* fromFile(const std::string& path, const std::string& name, bool* refused = nullptr);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }    // pixels
    int height() const { return height_; }  // pixels
    const std::string& name() const { return name_; }
    // Different for every texture the process makes, even one at a freed one's address.
    unsigned long long serial() const { return serial_; }
    // The RGBA pixels, decoded from the file first when they are not in memory; null (and a
    // log line) when the file can no longer be decoded to a picture of the same size.
    SDL_Surface* surface() const;
    // True when the pixels are in memory as a surface.
    bool decoded() const { return surface_ != nullptr; }
    // True once decoding the file has failed. The failure is kept: the file is not decoded (nor
    // the failure logged) again, so a damaged picture costs one line, not one a draw.
    bool failed() const { return failed_; }

    // The renderer-side texture for `renderer`, created on first use; null on failure.
    SDL_Texture* handleFor(SDL_Renderer* renderer);
    // The same holding at least the picture's rows [top, bottom): a software renderer's copy of a
    // PNG holds only the rows asked for so far (decoded again, destroying the old copy, when a
    // draw needs more). Its rows in the copy start at copyTop().
    SDL_Texture* handleFor(SDL_Renderer* renderer, int top, int bottom);
    // True when `renderer`'s copy holds the rows [top, bottom).
    bool holdsRows(const SDL_Renderer* renderer, int top, int bottom) const;
    // The first picture row the renderer's copy holds, and how many it holds.
    int copyTop() const { return copyTop_; }
    int copyRows() const { return copyRows_; }
    bool hasHandleFor(const SDL_Renderer* renderer) const { return handle_ && handleOwner_ == renderer; }
    // True when every pixel was opaque as the renderer-side texture was made (false before):
    // such a picture, drawn untinted by alpha, may be copied instead of blended.
    bool opaque() const { return opaque_; }
    // Starts decoding the file into `renderer`'s copy on a worker thread, for a software renderer
    // and a picture read from a file with no surface yet and no copy holding the rows [top, bottom)
    // (an empty range: the whole picture). A PNG's copy then holds those rows and any the old
    // copy held; a JPEG's holds every row. False (nothing started) otherwise, or when the file
    // cannot be read. The copy is the renderer's once finishDecoding has seen the worker done;
    // until then that renderer's old copy stays and handleFor hands it out for the rows it
    // holds; for others handleFor, like releaseHandle and the destructor, waits for the worker.
    bool decodeInBackground(SDL_Renderer* renderer, int top = 0, int bottom = 1 << 30);
    bool decodingInBackground() const { return decoding_ != nullptr; }
    // The pixels of the copy decodeInBackground would make for the rows [top, bottom) (what it
    // would start); 0 when it would start nothing.
    long backgroundDecodingPixels(SDL_Renderer* renderer, int top, int bottom) const;
    // Hands a finished background decoding to its renderer (or notes its failure); without
    // `wait`, false while the worker is still at it. True when nothing is being decoded.
    bool finishDecoding(bool wait);
    // Frees the renderer-side copy (the surface stays).
    void releaseHandle();
    // Frees every texture's renderer-side copy; called before a renderer is destroyed.
    static void releaseAllHandles();

    // The width and height in the header of the PNG file at `path`; false when it has none.
    static bool readPngSize(const std::string& path, int& width, int& height);
    // The same from the frame header of the JPEG file at `path`. Pictures carry it well inside
    // the first kJpegHeaderBytes (after at most a few tables and a thumbnail).
    static bool readJpegSize(const std::string& path, int& width, int& height);
    static constexpr std::size_t kJpegHeaderBytes = 256 * 1024;
    // The same two readers over the first `size` bytes of a file.
    static bool pngSize(const unsigned char* data, std::size_t size, int& width, int& height);
    static bool jpegSize(const unsigned char* data, std::size_t size, int& width, int& height);

private:
    // The rows decodeInBackground would decode for [top, bottom) into `top` and `bottom`; false
    // when it would start nothing.
    bool backgroundRows(SDL_Renderer* renderer, int& top, int& bottom) const;
    // A renderer-side copy of `pixels` in kRendererFormat; null on failure.
    static SDL_Texture* uploadArgb(SDL_Renderer* renderer, SDL_Surface* pixels, bool software);
    // A software renderer's texture with the PNG file decoded straight into it; null on failure.
    SDL_Texture* decodeIntoHandle(SDL_Renderer* renderer, int top, int rows);
    Texture(SDL_Surface* surface, const std::string& name, const std::string& path, int width, int height);
    mutable SDL_Surface* surface_;
    std::string name_;
    std::string path_;  // the file the pixels are decoded from; empty for pictures made in memory
    int width_;
    int height_;
    SDL_Texture* handle_ = nullptr;
    SDL_Renderer* handleOwner_ = nullptr;
    bool opaque_ = false;
    unsigned long long serial_;
    mutable bool failed_ = false;
    int copyTop_ = 0;    // the picture rows the renderer's copy holds
    int copyRows_ = 0;
    struct Decoding;
    std::unique_ptr<Decoding> decoding_;
    bool png_ = false;  // the file is a PNG (decoded by libspng; a JPEG goes to the general loader)
};
