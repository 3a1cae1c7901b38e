/*
 * Finds a picture by name in a map that owns the textures and, on a miss, tries two ways to make
 * one. Texture::fromFile goes first; only a file it neither accepts nor refuses, and which does
 * not start like a PNG or a JPEG, reaches SDL_image. The loaded map is checked before the failed
 * names, so a name found in both still gives its picture.
 */
#include "engine/resources/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/resources/FileUtil.h"

TextureCache& TextureCache::instance() {
    static TextureCache* cache = new TextureCache;  // never destroyed, like the frame cache
    return *cache;
}

namespace {
// True when the file starts like a PNG or a JPEG: such a file whose header gave no size is
// damaged, and is not handed to the general loader (which would believe whatever it declares).
bool looksLikePngOrJpeg(const std::string& path) {
    unsigned char start[2] = {0, 0};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    size_t read = std::fread(start, 1, sizeof start, file);
    std::fclose(file);
    // A file shorter than two bytes counts as neither format and goes on to the general loader.
    return read == 2 && ((start[0] == 0x89 && start[1] == 'P') || (start[0] == 0xff && start[1] == 0xd8));
}
}  // namespace

Texture* TextureCache::get(const std::string& name) {
    auto found = textures_.find(name);
    if (found != textures_.end()) return found->second.get();
    if (failed_.count(name)) return nullptr;  // reported once already
    std::string path = FileUtil::instance().fullPath(name);
    // A name without a path is not put into failed_, so the next call looks for the file again.
    if (path.empty()) {
        logLine("image not found: %s", name.c_str());
        return nullptr;
    }
    bool refused = false;
    if (Texture* picture = Texture::fromFile(path, name, &refused)) {
        textures_[name].reset(picture);
        return picture;
    }
    if (refused) {
        failed_.insert(name);
        return nullptr;
    }
    if (looksLikePngOrJpeg(path)) {
        logLine("cannot load image %s: its header gives no usable size", path.c_str());
        failed_.insert(name);
        return nullptr;
    }
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        logLine("cannot load image %s: %s", path.c_str(), IMG_GetError());
        failed_.insert(name);
        return nullptr;
    }
    if (!Texture::sizeAllowed(surface->w, surface->h)) {
        logLine("image %s is %d x %d pixels, past the limit: not loaded", path.c_str(), surface->w, surface->h);
        // This path never reaches add, so the surface is freed here.
        SDL_FreeSurface(surface);
        failed_.insert(name);
        return nullptr;
    }
    return add(name, surface);
}

Texture* TextureCache::add(const std::string& name, SDL_Surface* surface) {
    Texture* texture = Texture::fromSurface(surface, name);
    if (!texture) return nullptr;
    // Any earlier picture of this name is destroyed here, but it stays when no new texture could
    // be made.
    textures_[name].reset(texture);
    return texture;
}

void TextureCache::remove(const std::string& name) {
    textures_.erase(name);
    failed_.erase(name);
}

void TextureCache::clear() {
    textures_.clear();
    failed_.clear();
}
