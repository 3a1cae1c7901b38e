/*
 * Runs particle systems through the Director's frame loop and checks how many particles live,
 * where they move and when emission ends. The first test loads a burst from a property list
 * written to a scratch directory, the second configures a snow emitter through its setters, and
 * the third feeds in a truncated list and counts log lines. Expected counts follow from rate,
 * lifetime and frames run at 60 a second. The Director is shared, so the tests that run scenes
 * reset it at both ends.
 */
#include <gtest/gtest.h>

#include "ResTestFiles.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"

namespace {
// Leaves out startColorBlue and the variances on purpose, so that the defaults can be checked. The
// texture is a bare file name, to be looked up next to the list.
const char* kBurst =
    "<plist version=\"1.0\"><dict>"
    "<key>texture</key><string>dot.png</string>"
    "<key>duration</key><real>0.5</real><key>maxParticles</key><integer>50</integer>"
    "<key>emissionRate</key><real>60</real><key>life</key><real>0.25</real>"
    "<key>speed</key><real>120</real><key>angle</key><real>90</real>"
    "<key>gravityY</key><real>-100</real><key>startSize</key><real>8</real><key>endSize</key><real>2</real>"
    "<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.5</real>"
    "<key>endColorAlpha</key><real>0</real><key>blendAdditive</key><true/>"
    "</dict></plist>";
}  // namespace

TEST(ResParticles, BurstEmitsForItsDurationThenRemovesItself) {
    std::string dir = scratchDir("particles");
    writePng(dir + "res/animis/dot.png", 4, 4, 0xffffffff, 0xffffffff);
    writeText(dir + "res/animis/burst.plist", kBurst);
    ResourceRootGuard guard(dir);
    Director& director = Director::instance();
    director.reset();

    ParticleSystem* burst = ParticleSystem::create("res/animis/burst.plist");
    ASSERT_NE(burst, nullptr);
    const ParticleConfig& c = burst->config();
    EXPECT_EQ(c.texture, "res/animis/dot.png") << "the picture is found beside the description";
    EXPECT_NE(burst->texture(), nullptr);
    EXPECT_EQ(c.maxParticles, 50);
    EXPECT_FLOAT_EQ(c.startColor.g, 0.5f);
    EXPECT_FLOAT_EQ(c.startColor.b, 1) << "missing colours are 1";
    EXPECT_FLOAT_EQ(c.startColorVariance.r, 0) << "missing variances are 0";
    EXPECT_FLOAT_EQ(c.endColor.a, 0);
    EXPECT_TRUE(c.blendAdditive);

    Scene* scene = Scene::create();
    burst->setAutoRemoveOnFinish(true);
    burst->setPosition(240, 400);
    scene->addChild(burst);
    director.runWithScene(scene);
    director.runFrames(7);  // the scene starts in the first frame; 6 frames of emission = 0.1 s
    EXPECT_NEAR(double(burst->particleCount()), 6, 1) << "60 per second";
    // Stops the test here if nothing was emitted, because front() on an empty vector is undefined.
    ASSERT_FALSE(burst->particles().empty());
    const auto& first = burst->particles().front();
    // Speed 120 at 90 degrees far outweighs gravity of -100 this early: after 0.1 s the height is
    // about 12 - 0.5 = 11.5.
    EXPECT_GT(first.position.y, 0) << "fired up";
    EXPECT_LT(first.size, 8) << "shrinking";

    // Keeps the burst alive after it leaves the scene, so the checks below can still read it; the
    // release further down balances this.
    burst->retain();
    director.runFrames(30);  // past the half second of emission
    EXPECT_FALSE(burst->isActive());
    // At 60 per second and a life of 0.25 s, about 15 particles are alive at once; 16 leaves one
    // for rounding.
    EXPECT_LE(burst->particleCount(), 16u) << "only the last quarter second's particles are left";
    // Brings the emitter to about 56 / 60 = 0.93 s, past the 0.5 + 0.25 = 0.75 s at which the last
    // particle dies.
    director.runFrames(20);
    EXPECT_EQ(burst->particleCount(), 0u);
    EXPECT_EQ(burst->parent(), nullptr) << "removed itself once finished";
    burst->release();
    director.reset();
}

TEST(ResParticles, SnowFallsForeverWithinItsLimit) {
    Director& director = Director::instance();
    director.reset();
    SnowEmitter* snow = SnowEmitter::create(40);
    ASSERT_NE(snow, nullptr);
    // Asks for far more than fits: 600 per second over a 3 s life would be 1800 particles, so the
    // total of 40 is what limits them.
    snow->setEmissionRate(600);
    snow->setLife(3);
    snow->setLifeVariance(0);
    snow->setGravity({0, -20});
    snow->setSpeed(30);
    snow->setSpeedVariance(10);
    snow->setAngleVariance(10);
    snow->setPositionVariance({240, 0});
    snow->setStartColor({1, 1, 1, 1});
    snow->setStartColorVariance({0, 0, 0, 0.3f});
    Scene* scene = Scene::create();
    scene->addChild(snow);
    director.runWithScene(scene);
    director.runFrames(120);
    EXPECT_TRUE(snow->isActive());
    EXPECT_EQ(snow->particleCount(), 40u) << "never more than the total";
    float spreadX = 0;
    for (const auto& p : snow->particles()) {
        EXPECT_LT(p.velocity.y, 0) << "falling";
        // Start positions vary by 240 either way. Sideways speed is at most (30 + 10) * sin 10°,
        // with 0.18 just above that sine, so 2 s of frames add at most 14.4.
        EXPECT_LE(std::abs(p.position.x), 240 + 40 * 0.18f * 2) << "within the variance plus the drift";
        spreadX = std::max(spreadX, std::abs(p.position.x));
    }
    EXPECT_GT(spreadX, 60) << "spread across the width";
    director.reset();
}

// A damaged description is asked for at every burst; it is read and reported once (and then at
// most once a minute), not at each.
TEST(ResParticles, ADamagedDescriptionIsReadAndReportedOnce) {
    std::string dir = scratchDir("particles-damaged");
    // The first 90 characters end inside the opening tag of the duration's value, leaving the list
    // unclosed.
    writeText(dir + "res/animis/broken.plist", std::string(kBurst).substr(0, 90));
    ResourceRootGuard guard(dir);
    logCaptureBegin();
    for (int burst = 0; burst < 200; ++burst) EXPECT_EQ(ParticleSystem::create("res/animis/broken.plist"), nullptr);
    std::vector<std::string> lines = logCaptureEnd();
    ASSERT_FALSE(lines.empty());
    EXPECT_LE(lines.size(), 2u) << "the property list's own line and the description's, once";
    EXPECT_NE(lines.back().find("broken.plist"), std::string::npos) << lines.back();
}
