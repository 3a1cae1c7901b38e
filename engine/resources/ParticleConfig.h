#pragma once
// The description of a particle emitter, as read from a particle .plist (see
// docs/DATA_FORMATS.md) or filled in by code (the snow emitter).
#include <string>

class PlistValue;

struct ParticleColor {
    float r = 1, g = 1, b = 1, a = 1;  // 0..1
};

struct ParticleConfig {
    static constexpr int kMostParticles = 100000;  // larger "maxParticles" values are cut to this
    std::string texture;         // resource name of the particle picture ("" = a plain square)
    float duration = -1;         // seconds the emitter runs; -1 = forever
    int maxParticles = 100;      // particles alive at once
    float emissionRate = 0;      // particles per second
    float life = 0, lifeVariance = 0;          // seconds
    float angle = 0, angleVariance = 0;        // degrees, 90 = up
    float speed = 0, speedVariance = 0;        // units per second
    float gravityX = 0, gravityY = 0;          // units per second squared
    float positionVarianceX = 0, positionVarianceY = 0;  // units around the emitter
    float startSize = 0, startSizeVariance = 0;          // units
    float endSize = 0, endSizeVariance = 0;              // units; endSize < 0 keeps the start size
    ParticleColor startColor, startColorVariance{0, 0, 0, 0};
    ParticleColor endColor, endColorVariance{0, 0, 0, 0};
    bool blendAdditive = false;

    // Reads a parsed description; `folder` is the .plist's folder, used to find the texture
    // when it is not a resource-root name. False with `error` when `root` is not a <dict>.
    static bool read(const PlistValue& root, const std::string& folder, ParticleConfig& out, std::string& error);
};
