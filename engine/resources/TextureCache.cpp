#include "engine/resources/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <thread>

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
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        logLine("cannot load image %s: %s", path.c_str(), IMG_GetError());
        return nullptr;
    }
    return add(name, surface);
}

void TextureCache::preload(const std::vector<std::string>& names) {
    std::vector<std::string> wanted, paths;
    for (const std::string& name : names) {
        if (has(name) || std::find(wanted.begin(), wanted.end(), name) != wanted.end()) continue;
        std::string path = FileUtil::instance().fullPath(name);
        if (path.empty()) continue;
        wanted.push_back(name);
        paths.push_back(path);
    }
    if (wanted.size() < 2) return;   // nothing to share out: get() loads it
    // The image loaders are set up here, before the threads use them.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    std::vector<SDL_Surface*> surfaces(wanted.size(), nullptr);
    std::vector<std::thread> workers;
    for (std::size_t i = 0; i < wanted.size(); ++i)
        workers.emplace_back([&surfaces, &paths, i] { surfaces[i] = IMG_Load(paths[i].c_str()); });
    for (std::thread& worker : workers) worker.join();
    for (std::size_t i = 0; i < wanted.size(); ++i)
        if (surfaces[i]) add(wanted[i], surfaces[i]);
}

Texture* TextureCache::add(const std::string& name, SDL_Surface* surface) {
    Texture* texture = Texture::fromSurface(surface, name);
    if (!texture) return nullptr;
    textures_[name].reset(texture);
    return texture;
}

void TextureCache::remove(const std::string& name) { textures_.erase(name); }

void TextureCache::clear() { textures_.clear(); }
