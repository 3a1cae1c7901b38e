/*
 * Simulates and draws short-lived particles for one node. The settings drive it: emitOne turns
 * them into a particle with random start values and per-second rates, update emits, moves and
 * removes particles, and draw paints the living ones as squares centred on their positions.
 * Entering the stage schedules update and leaving it unschedules it again. Descriptions read from
 * a plist are kept in static maps inside create, while an emitter works on its own copy, so
 * changing one emitter leaves the next one of that name unaffected.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawHelpers.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/FileUtil.h"
#include "engine/resources/Plist.h"
#include "engine/resources/TextureCache.h"
#include "engine/base/Log.h"

ParticleSystem* ParticleSystem::create(const std::string& plistName) {
    // Effects make an emitter for every bubble that bursts or drops: each description is read
    // once and its settings reused, until the search paths change (a name may then find another
    // file).
    // A description that could not be read is remembered too (with what was wrong): every burst
    // asks for it again, and the file is neither read again nor reported more than once a minute.
    static std::unordered_map<std::string, ParticleConfig> known;
    static std::unordered_map<std::string, std::string> failed;
    static std::vector<std::string> knownPaths;
    const std::vector<std::string>& paths = FileUtil::instance().searchPaths();
    if (paths != knownPaths) {
        known.clear();
        failed.clear();
        knownPaths = paths;
    }
    auto found = known.find(plistName);
    if (found == known.end()) {
        auto fault = failed.find(plistName);
        if (fault != failed.end()) {
            logLineLimited("particles:" + plistName, "%s", fault->second.c_str());
            return nullptr;
        }
        PlistValue root;
        std::string error;
        if (!PlistValue::load(plistName, root)) {
            error = "cannot read particle description " + plistName;
        } else {
            ParticleConfig config;
            if (ParticleConfig::read(root, FileUtil::directoryOf(plistName), config, error)) {
                // The local config is moved from here, so the emitter is built from the stored
                // entry.
                found = known.emplace(plistName, std::move(config)).first;
                return createWithConfig(found->second);
            }
            error = "bad particle description " + plistName + ": " + error;
        }
        failed.emplace(plistName, error);
        logLineLimited("particles:" + plistName, "%s", error.c_str());
        return nullptr;
    }
    return createWithConfig(found->second);
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    ParticleSystem* system = new ParticleSystem;
    // A failed object has not been handed to the autorelease pool yet, so it is deleted directly.
    // A successful one is autoreleased: the caller must retain it or add it to a parent to keep
    // it.
    if (system->init() && system->initWithConfig(config)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config) {
    setConfig(config);
    return true;
}

void ParticleSystem::setConfig(const ParticleConfig& config) {
    config_ = config;
    // Cleared first, so that settings without a picture name draw plain squares instead of keeping
    // the previous texture.
    texture_ = nullptr;
    if (!config_.texture.empty()) texture_ = TextureCache::instance().get(config_.texture);
    setTotalParticles(config_.maxParticles);
}

void ParticleSystem::setTotalParticles(int count) {
    // A negative count becomes 0, which keeps the emission loop in update from running. Shrinking
    // cuts from the end of the vector, where the newest particles are, and the reserve spares
    // emission from reallocating.
    config_.maxParticles = std::max(0, count);
    if (particles_.size() > size_t(config_.maxParticles)) particles_.resize(size_t(config_.maxParticles));
    particles_.reserve(size_t(config_.maxParticles));
}

void ParticleSystem::setGravity(Vec2 g) {
    config_.gravityX = g.x;
    config_.gravityY = g.y;
}

void ParticleSystem::setPositionVariance(Vec2 v) {
    config_.positionVarianceX = v.x;
    config_.positionVarianceY = v.y;
}

bool ParticleSystem::setTextureFile(const std::string& file) {
    Texture* texture = TextureCache::instance().get(file);
    // On failure both the old texture and its name in the settings stay in place.
    if (!texture) return false;
    config_.texture = file;
    texture_ = texture;
    return true;
}

void ParticleSystem::stopSystem() {
    active_ = false;
    emitCarry_ = 0;
}

void ParticleSystem::resetSystem() {
    particles_.clear();
    elapsed_ = 0;
    emitCarry_ = 0;
    active_ = true;
}

void ParticleSystem::restart() {
    resetSystem();
    random_.seed(kFirstSeed);
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

float ParticleSystem::spread(float variance) {
    // Returns without drawing a random number, so giving a setting a variance shifts the numbers
    // that later values get and changes how a seeded effect looks.
    if (variance == 0) return 0;
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    return unit(random_) * variance;
}

void ParticleSystem::emitOne() {
    Particle p;
    p.position = Vec2(spread(config_.positionVarianceX), spread(config_.positionVarianceY));
    float angle = (config_.angle + spread(config_.angleVariance)) * float(M_PI) / 180.0f;
    float speed = config_.speed + spread(config_.speedVariance);
    p.velocity = Vec2(std::cos(angle) * speed, std::sin(angle) * speed);
    // A life that comes out at 0 gives zero rates below, avoiding a division by zero, and the
    // particle is not stored, though update still counts it as emitted.
    p.life = std::max(0.0f, config_.life + spread(config_.lifeVariance));
    float startSize = std::max(0.0f, config_.startSize + spread(config_.startSizeVariance));
    // A negative end size means the particle keeps its own randomised start size; the end variance
    // is then ignored.
    float endSize = config_.endSize < 0 ? startSize : std::max(0.0f, config_.endSize + spread(config_.endSizeVariance));
    p.size = startSize;
    // Change per second: from 10 to 4 units over 2 seconds gives -3.
    p.sizeDelta = p.life > 0 ? (endSize - startSize) / p.life : 0;
    auto pick = [this](const ParticleColor& base, const ParticleColor& var) {
        return ParticleColor{std::clamp(base.r + spread(var.r), 0.0f, 1.0f), std::clamp(base.g + spread(var.g), 0.0f, 1.0f),
                             std::clamp(base.b + spread(var.b), 0.0f, 1.0f), std::clamp(base.a + spread(var.a), 0.0f, 1.0f)};
    };
    ParticleColor start = pick(config_.startColor, config_.startColorVariance);
    ParticleColor end = pick(config_.endColor, config_.endColorVariance);
    p.color = start;
    float inv = p.life > 0 ? 1 / p.life : 0;
    p.colorDelta = ParticleColor{(end.r - start.r) * inv, (end.g - start.g) * inv, (end.b - start.b) * inv,
                                 (end.a - start.a) * inv};
    if (p.life > 0) particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (active_) {
        float emitTime = dt;
        // The frame that crosses the end emits just for the time left: with duration 1, elapsed
        // 0.95 and dt 0.1 that is 0.05 seconds. A negative duration never gets here.
        if (config_.duration >= 0 && elapsed_ + dt > config_.duration) emitTime = std::max(0.0f, config_.duration - elapsed_);
        // Fractions carry over between frames: a rate of 10 with dt 0.016 adds 0.16, so the
        // seventh frame reaches 1.12, emits one particle and keeps 0.12.
        emitCarry_ += config_.emissionRate * emitTime;
        while (emitCarry_ >= 1 && particles_.size() < size_t(config_.maxParticles)) {
            emitOne();
            emitCarry_ -= 1;
        }
        // While the emitter is full the debt is capped at one particle, so a long full spell does
        // not end in a burst.
        if (particles_.size() >= size_t(config_.maxParticles)) emitCarry_ = std::min(emitCarry_, 1.0f);
        elapsed_ += dt;
        if (config_.duration >= 0 && elapsed_ >= config_.duration) stopSystem();
    }
    // Particles emitted this frame also advance by the whole dt. Velocity is updated before
    // position, so the path depends slightly on the frame length.
    for (Particle& p : particles_) {
        p.life -= dt;
        p.velocity += Vec2(config_.gravityX, config_.gravityY) * dt;
        p.position += p.velocity * dt;
        p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
        p.color.r += p.colorDelta.r * dt;
        p.color.g += p.colorDelta.g * dt;
        p.color.b += p.colorDelta.b * dt;
        p.color.a += p.colorDelta.a * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.life <= 0; }),
                     particles_.end());
    // Kept as the last step, because the parent may hold the last reference and removal can then
    // destroy this emitter.
    if (!active_ && particles_.empty() && autoRemove_ && parent()) removeFromParent();
}

void ParticleSystem::draw(Renderer& renderer, const Transform& world, float opacity) {
    if (particles_.empty()) return;
    BlendScope blend(renderer, config_.blendAdditive);
    for (const Particle& p : particles_) {
        // Colours can step slightly past their range in a particle's last frames, hence the clamp;
        // adding 0.5 rounds to the nearest value, so 0.5 becomes 128.
        auto channel = [](float v) { return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        Color4 tint(channel(p.color.r * color_.r / 255.0f), channel(p.color.g * color_.g / 255.0f),
                    channel(p.color.b * color_.b / 255.0f), channel(p.color.a * opacity));
        Rect local(p.position.x - p.size / 2, p.position.y - p.size / 2, p.size, p.size);
        if (texture_) {
            renderer.drawTexture(*texture_, Rect(0, 0, float(texture_->width()), float(texture_->height())), false,
                                 world, local, tint);
        } else {
            renderer.fillRect(world, local, tint);
        }
    }
}

SnowEmitter* SnowEmitter::create(int totalParticles) {
    SnowEmitter* snow = new SnowEmitter;
    if (!snow->init()) {
        delete snow;
        return nullptr;
    }
    ParticleConfig c;
    c.duration = -1;
    c.maxParticles = totalParticles;
    // Straight down: the sine of -90 degrees is -1, so a flake starts at about (0, -5), and
    // gravity adds to that.
    c.angle = -90;
    c.angleVariance = 5;
    c.speed = 5;
    c.speedVariance = 1;
    c.gravityX = 0;
    c.gravityY = -10;
    c.positionVarianceX = 240;
    // Lives run from 30 to 60 seconds. At 10 flakes a second about 450 are alive at once, below
    // the default total of 700; a smaller total holds back emission.
    c.life = 45;
    c.lifeVariance = 15;
    c.startSize = 10;
    c.startSizeVariance = 5;
    c.endSize = -1;
    c.startColor = ParticleColor{1, 1, 1, 1};
    c.startColorVariance = ParticleColor{0, 0, 0, 0.2f};
    c.endColor = ParticleColor{1, 1, 1, 0};
    c.emissionRate = 10;
    snow->setConfig(c);
    snow->autorelease();
    return snow;
}
