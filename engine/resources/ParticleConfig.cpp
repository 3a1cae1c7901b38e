/*
 * Fills a ParticleConfig from a parsed property list, one key lookup per value. A missing key
 * gives the fallback named beside it, so a partial description is accepted; only a root that is
 * not a dictionary is refused.
 */
#include "engine/resources/ParticleConfig.h"

#include "engine/resources/FileUtil.h"
#include "engine/resources/Plist.h"

#include <algorithm>

namespace {
// Joins prefix and channel, as in "startColor" + "Red", and each channel falls back separately.
ParticleColor readColor(const PlistValue& root, const std::string& prefix, float fallback) {
    ParticleColor c;
    c.r = float(root[prefix + "Red"].number(fallback));
    c.g = float(root[prefix + "Green"].number(fallback));
    c.b = float(root[prefix + "Blue"].number(fallback));
    c.a = float(root[prefix + "Alpha"].number(fallback));
    return c;
}
}  // namespace

bool ParticleConfig::read(const PlistValue& root, const std::string& folder, ParticleConfig& out, std::string& error) {
    out = ParticleConfig();
    if (!root.isDict()) {
        error = "a particle description is a <dict>";
        return false;
    }
    auto get = [&root](const char* key, float fallback) { return float(root[key].number(fallback)); };
    out.texture = root["texture"].text();
    // The name as written wins. The folder is put in front only if that finds a file the plain
    // name does not; when neither exists, the name stays as written.
    if (!out.texture.empty() && !FileUtil::instance().exists(out.texture) &&
        FileUtil::instance().exists(folder + out.texture)) {
        out.texture = folder + out.texture;
    }
    // The fallbacks here replace the member defaults: without "duration" the result is 0, not -1.
    out.duration = get("duration", 0);
    // Kept to what an emitter can hold; NaN and negative counts give none.
    double most = root["maxParticles"].number(100);
    // Limited while still a double, since converting an oversized value to int is undefined:
    // 250000 gives 100000, 12.7 gives 12.
    out.maxParticles = most >= 0 ? int(std::min(most, double(kMostParticles))) : 0;
    out.emissionRate = get("emissionRate", 0);
    out.life = get("life", 0);
    out.lifeVariance = get("lifeVariance", 0);
    out.angle = get("angle", 0);
    out.angleVariance = get("angleVariance", 0);
    out.speed = get("speed", 0);
    out.speedVariance = get("speedVariance", 0);
    out.gravityX = get("gravityX", 0);
    out.gravityY = get("gravityY", 0);
    out.positionVarianceX = get("positionVarianceX", 0);
    out.positionVarianceY = get("positionVarianceY", 0);
    out.startSize = get("startSize", 0);
    out.startSizeVariance = get("startSizeVariance", 0);
    out.endSize = get("endSize", 0);
    out.endSizeVariance = get("endSizeVariance", 0);
    out.startColor = readColor(root, "startColor", 1);
    out.startColorVariance = readColor(root, "startColorVariance", 0);
    out.endColor = readColor(root, "endColor", 1);
    out.endColorVariance = readColor(root, "endColorVariance", 0);
    out.blendAdditive = root["blendAdditive"].boolean(false);
    return true;
}
