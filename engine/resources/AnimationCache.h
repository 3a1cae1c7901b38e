#pragma once
// Named frame animations, shared by every node that plays them. The cache holds a reference.
#include <map>
#include <string>
#include <vector>

class Animation;

class AnimationCache {
public:
    static AnimationCache& instance();

    // Registers `animation` under `name` (replacing any other).
    void add(const std::string& name, Animation* animation);
    // Builds an animation from frames of the sprite-frame cache, `delay` seconds each, and
    // registers it. False (nothing registered, a log line) when a frame is missing or the
    // list is empty.
    bool addFromFrames(const std::string& name, const std::vector<std::string>& frameNames, float delay);
    // The animation called `name`, or null.
    Animation* animation(const std::string& name) const;
    bool has(const std::string& name) const { return animations_.count(name) != 0; }
    void remove(const std::string& name);
    void clear();

private:
    AnimationCache() = default;
    std::map<std::string, Animation*> animations_;
};
