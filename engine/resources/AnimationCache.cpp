/*
 * Keeps one reference on each animation registered under a name, from add until remove, clear or a
 * replacement under that name releases it. addFromFrames looks its frames up in SpriteFrameCache,
 * then registers through add; lookups hand out the stored pointer without retaining it.
 */
#include "engine/resources/AnimationCache.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/SpriteFrame.h"

AnimationCache& AnimationCache::instance() {
    static AnimationCache* cache = new AnimationCache;  // never destroyed, like the frame cache
    return *cache;
}

void AnimationCache::add(const std::string& name, Animation* animation) {
    if (!animation) return;
    // Retained before remove: if this same animation is already stored under `name` and the cache
    // holds its last reference, releasing first would destroy it.
    animation->retain();
    remove(name);
    animations_[name] = animation;
}

bool AnimationCache::addFromFrames(const std::string& name, const std::vector<std::string>& frameNames, float delay) {
    std::vector<SpriteFrame*> frames;
    for (const std::string& frameName : frameNames) {
        SpriteFrame* frame = SpriteFrameCache::instance().frame(frameName);
        if (!frame) {
            logLine("animation %s: no frame %s", name.c_str(), frameName.c_str());
            // Returning before add leaves an animation already registered under `name` in place.
            return false;
        }
        frames.push_back(frame);
    }
    if (frames.empty()) {
        logLine("animation %s has no frames", name.c_str());
        return false;
    }
    add(name, Animation::create(frames, delay));
    return true;
}

Animation* AnimationCache::animation(const std::string& name) const {
    auto found = animations_.find(name);
    // The caller must retain the result to keep it past a later remove, clear or replacement.
    return found == animations_.end() ? nullptr : found->second;
}

void AnimationCache::remove(const std::string& name) {
    auto found = animations_.find(name);
    if (found == animations_.end()) return;
    found->second->release();
    animations_.erase(found);
}

void AnimationCache::clear() {
    for (auto& entry : animations_) entry.second->release();
    animations_.clear();
}
