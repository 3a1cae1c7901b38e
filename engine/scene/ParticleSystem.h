#pragma once
// A point emitter of short-lived textured particles. Particles live in the emitter's own space
// (they move with it), start at the emitter's origin plus a random offset within the position
// variance, fly at `angle` and `speed`, are pulled by gravity, and change size and colour
// linearly over their life. The emitter runs for `duration` seconds (-1 = forever); with
// auto-remove on, it leaves its parent once it has stopped and the last particle has died.
// Its random numbers are its own, so the game's random sequence is untouched.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/resources/ParticleConfig.h"
#include "engine/scene/Node.h"

class Texture;

class ParticleSystem : public Node {
public:
    // From a particle .plist (a resource name); null when it cannot be read.
    static ParticleSystem* create(const std::string& plistName);
    static ParticleSystem* createWithConfig(const ParticleConfig& config);

    const ParticleConfig& config() const { return config_; }
    void setConfig(const ParticleConfig& config);

    void setDuration(float seconds) { config_.duration = seconds; }
    void setTotalParticles(int count);
    int totalParticles() const { return config_.maxParticles; }
    void setEmissionRate(float perSecond) { config_.emissionRate = perSecond; }
    void setLife(float seconds) { config_.life = seconds; }
    float life() const { return config_.life; }
    float emissionRate() const { return config_.emissionRate; }
    ParticleColor startColor() const { return config_.startColor; }
    void setLifeVariance(float seconds) { config_.lifeVariance = seconds; }
    void setSpeed(float unitsPerSecond) { config_.speed = unitsPerSecond; }
    void setSpeedVariance(float unitsPerSecond) { config_.speedVariance = unitsPerSecond; }
    void setAngle(float degrees) { config_.angle = degrees; }
    void setAngleVariance(float degrees) { config_.angleVariance = degrees; }
    void setGravity(Vec2 unitsPerSecondSquared);
    void setPositionVariance(Vec2 units);
    void setStartSize(float units) { config_.startSize = units; }
    void setStartSizeVariance(float units) { config_.startSizeVariance = units; }
    void setEndSize(float units) { config_.endSize = units; }
    void setEndSizeVariance(float units) { config_.endSizeVariance = units; }
    void setStartColor(ParticleColor color) { config_.startColor = color; }
    void setStartColorVariance(ParticleColor color) { config_.startColorVariance = color; }
    void setEndColor(ParticleColor color) { config_.endColor = color; }
    void setEndColorVariance(ParticleColor color) { config_.endColorVariance = color; }
    // The particle picture by resource name; false when it cannot be loaded.
    bool setTextureFile(const std::string& file);
    void setTexture(Texture* texture) { texture_ = texture; }
    Texture* texture() const { return texture_; }
    void setAutoRemoveOnFinish(bool remove) { autoRemove_ = remove; }
    bool autoRemoveOnFinish() const { return autoRemove_; }
    // Seeds the emitter's own random numbers (tests).
    void setSeed(std::uint32_t seed) { random_.seed(seed); }

    // Emitting (true until the duration is over or stopSystem was called).
    bool isActive() const { return active_; }
    std::size_t particleCount() const { return particles_.size(); }
    // Stops emitting; living particles finish their lives.
    void stopSystem();
    // Starts over: no particles, emitting again from time 0.
    void resetSystem();
    // Starts over as a new emitter of the same settings would: resetSystem, and the random
    // numbers from their first seed again, so it draws the same particles (a reused emitter).
    void restart();
    static constexpr std::uint32_t kFirstSeed = 12345;

    struct Particle {
        Vec2 position, velocity;    // units, units per second (emitter space)
        float size, sizeDelta;      // units, units per second
        ParticleColor color, colorDelta;  // per second
        float life;                 // seconds left
    };
    const std::vector<Particle>& particles() const { return particles_; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const Transform& world, float opacity) override;

protected:
    ParticleSystem() = default;
    bool initWithConfig(const ParticleConfig& config);
    void emitOne();
    float spread(float variance);  // uniform in [-variance, variance]

    ParticleConfig config_;
    Texture* texture_ = nullptr;   // owned by the texture cache
    std::vector<Particle> particles_;
    float elapsed_ = 0;            // seconds since the start
    float emitCarry_ = 0;          // fraction of a particle owed from earlier frames
    bool active_ = true;
    bool autoRemove_ = false;
    std::minstd_rand random_{kFirstSeed};
};

// Falling snow over the whole screen width: a wide emitter line at its position with white,
// slightly varied flakes drifting down, emitting forever.
class SnowEmitter : public ParticleSystem {
public:
    static SnowEmitter* create(int totalParticles = 700);

protected:
    SnowEmitter() = default;
};
