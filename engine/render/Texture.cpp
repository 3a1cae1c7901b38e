#include "engine/render/Texture.h"

#include <SDL.h>

#include <unordered_set>

#include "engine/base/Log.h"

namespace {
// Never destroyed: caches holding textures may be torn down after it at exit.
std::unordered_set<Texture*>& liveTextures() {
    static auto* set = new std::unordered_set<Texture*>;
    return *set;
}
}  // namespace

Texture* Texture::fromSurface(SDL_Surface* surface, const std::string& name) {
    if (!surface) return nullptr;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        if (!converted) {
            logLine("cannot convert %s: %s", name.c_str(), SDL_GetError());
            return nullptr;
        }
        surface = converted;
    }
    return new Texture(surface, name);
}

Texture::Texture(SDL_Surface* surface, const std::string& name)
    : surface_(surface), name_(name), width_(surface->w), height_(surface->h) {
    SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_BLEND);
    liveTextures().insert(this);
}

Texture::~Texture() {
    liveTextures().erase(this);
    releaseHandle();
    SDL_FreeSurface(surface_);
}

SDL_Texture* Texture::handleFor(SDL_Renderer* renderer) {
    if (handle_ && handleOwner_ == renderer) return handle_;
    releaseHandle();
    handle_ = SDL_CreateTextureFromSurface(renderer, surface_);
    if (!handle_) {
        logLine("cannot upload %s: %s", name_.c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(handle_, SDL_BLENDMODE_BLEND);
    handleOwner_ = renderer;
    return handle_;
}

void Texture::releaseHandle() {
    if (handle_) SDL_DestroyTexture(handle_);
    handle_ = nullptr;
    handleOwner_ = nullptr;
}

void Texture::releaseAllHandles() {
    for (Texture* texture : liveTextures()) texture->releaseHandle();
}
