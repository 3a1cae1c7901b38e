#pragma once
// Pictures loaded once by resource name (PNG or JPEG) and kept for the whole run.
// Works without a window: textures are surfaces until a renderer first draws them. A PNG or
// JPEG file is only looked at for its size here; its pixels are decoded when first drawn (see
// Texture).
#include <unordered_map>
#include <unordered_set>
#include <memory>
#include <string>

#include "engine/render/Texture.h"

class TextureCache {
public:
    static TextureCache& instance();

    // The picture for `name` (a resource name or an absolute path), loaded on first use;
    // null (and a log line) when it is missing or not a picture. A file that could not be
    // loaded, or declares a size past Texture's limits, is remembered: later calls return null
    // without reading it or logging again (until remove or clear).
    Texture* get(const std::string& name);
    // True when `name` is already loaded.
    bool has(const std::string& name) const { return textures_.count(name) != 0; }
    // Registers a picture made in memory under `name` (replacing any other); returns it.
    Texture* add(const std::string& name, SDL_Surface* surface);
    // Forgets one picture; pointers to it become invalid.
    void remove(const std::string& name);
    // Forgets every picture.
    void clear();

private:
    TextureCache() = default;
    std::unordered_map<std::string, std::unique_ptr<Texture>> textures_;   // looked up for every picture made
    std::unordered_set<std::string> failed_;  // names whose file could not be loaded
};
