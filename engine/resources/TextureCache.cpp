#include "engine/resources/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/base/Log.h"
#include "engine/resources/FileUtil.h"

TextureCache& TextureCache::instance() {
    static TextureCache* cache = new TextureCache;  // never destroyed, like the frame cache
    return *cache;
}

Texture* TextureCache::get(const std::string& name) {
    auto found = textures_.find(name);
    if (found != textures_.end()) return found->second.get();
    std::string path = FileUtil::instance().fullPath(name);
    if (path.empty()) {
        logLine("image not found: %s", name.c_str());
        return nullptr;
    }
    if (Texture* picture = Texture::fromFile(path, name)) {
        textures_[name].reset(picture);
        return picture;
    }
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        logLine("cannot load image %s: %s", path.c_str(), IMG_GetError());
        return nullptr;
    }
    return add(name, surface);
}

Texture* TextureCache::add(const std::string& name, SDL_Surface* surface) {
    Texture* texture = Texture::fromSurface(surface, name);
    if (!texture) return nullptr;
    textures_[name].reset(texture);
    return texture;
}

void TextureCache::remove(const std::string& name) { textures_.erase(name); }

void TextureCache::clear() { textures_.clear(); }
