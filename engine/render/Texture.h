#pragma once
// A picture in memory: an RGBA surface (so sizes are known without any window) plus the
// renderer's copy, made on first draw and dropped when that renderer goes away.
#include <string>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

class Texture {
public:
    // Takes ownership of `surface` (converted to 32-bit RGBA when it is in another format).
    // Returns null when `surface` is null.
    static Texture* fromSurface(SDL_Surface* surface, const std::string& name);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }    // pixels
    int height() const { return height_; }  // pixels
    const std::string& name() const { return name_; }
    SDL_Surface* surface() const { return surface_; }

    // The renderer-side texture for `renderer`, created on first use; null on failure.
    SDL_Texture* handleFor(SDL_Renderer* renderer);
    // Frees the renderer-side copy (the surface stays).
    void releaseHandle();
    // Frees every texture's renderer-side copy; called before a renderer is destroyed.
    static void releaseAllHandles();

private:
    Texture(SDL_Surface* surface, const std::string& name);
    SDL_Surface* surface_;
    std::string name_;
    int width_;
    int height_;
    SDL_Texture* handle_ = nullptr;
    SDL_Renderer* handleOwner_ = nullptr;
};
