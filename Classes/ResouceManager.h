#pragma once
// Registers the sprite sheets and frame animations listed in the string table with the
// engine's caches, once at start-up.
#include <string>

class ResouceManager {
public:
    // Created on first call.
    static ResouceManager* sharedResouceManager();

    // The sheets listed under "plist". True.
    bool preloadPlistPPALL();
    // Every element {plist, image} of the array under `key`, in index order, into the
    // sprite-frame cache. True.
    bool preloadPlist(const std::string& key);
    // Every element {name, plist, image, elements} of "animis", in index order: its sheet, then
    // an animation of the named frames, 0.3 s each, into the animation cache under `name`. True.
    bool preloadPlistTX();
    // Sounds are loaded when first played; nothing to do. False.
    bool preloadAudio();

    static constexpr float kFrameDelay = 0.3f;  // seconds per animation frame

private:
    ResouceManager() = default;
};
