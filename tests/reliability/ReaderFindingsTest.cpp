// Inputs the fuzz harnesses found that the readers once mishandled, kept as regressions.
#include <gtest/gtest.h>

#include <string>

#include "engine/resources/ParticleConfig.h"
#include "engine/resources/Plist.h"
#include "engine/resources/SpriteSheet.h"

namespace {

std::string sheetWithFrame(const std::string& frameKeys) {
    return "<plist version=\"1.0\"><dict><key>texture</key><string>a.png</string><key>frames</key><dict>"
           "<key>f.png</key><dict>" + frameKeys + "</dict></dict></dict></plist>";
}

// Numbers no picture can have were converted to int unchecked (undefined behaviour); the sheet
// is now refused with a message naming the frame.
TEST(ReaderFindings, SheetFramesWithMeasuresOutOfRangeAreRefused) {
    const std::string rect = "<key>x</key><integer>0</integer><key>y</key><integer>0</integer>";
    const struct {
        const char* what;
        std::string keys;
    } cases[] = {
        {"huge x", "<key>x</key><real>4.8e94</real><key>y</key><real>0</real>"
                   "<key>width</key><real>4</real><key>height</key><real>4</real>"},
        {"huge width", rect + "<key>width</key><real>1e30</real><key>height</key><real>4</real>"},
        {"nan height", rect + "<key>width</key><real>4</real><key>height</key><real>nan</real>"},
        {"huge source width", rect + "<key>width</key><real>4</real><key>height</key><real>4</real>"
                                     "<key>sourceWidth</key><string>9e99</string>"},
        {"infinite offset", rect + "<key>width</key><real>4</real><key>height</key><real>4</real>"
                                   "<key>offsetY</key><real>-inf</real>"},
    };
    for (const auto& c : cases) {
        std::string error;
        SpriteSheet sheet;
        EXPECT_FALSE(SpriteSheet::parse(sheetWithFrame(c.keys), sheet, error)) << c.what;
        EXPECT_NE(error.find("f.png"), std::string::npos) << c.what << ": " << error;
    }
    // The same frame with sane numbers still reads.
    std::string error;
    SpriteSheet sheet;
    ASSERT_TRUE(SpriteSheet::parse(sheetWithFrame(rect + "<key>width</key><real>4</real><key>height</key><real>5</real>"),
                                   sheet, error))
        << error;
    ASSERT_EQ(sheet.frames.size(), 1u);
    EXPECT_EQ(sheet.frames[0].sourceHeight, 5);
}

// A particle count beyond int was converted unchecked, and a huge one made the emitter reserve
// room for all of them.
TEST(ReaderFindings, ParticleCountsAreKeptToWhatAnEmitterHolds) {
    const struct {
        const char* value;
        int expected;
    } cases[] = {
        {"<integer>50</integer>", 50},
        {"<real>1e40</real>", ParticleConfig::kMostParticles},
        {"<real>3000000000</real>", ParticleConfig::kMostParticles},
        {"<real>-5</real>", 0},
        {"<real>nan</real>", 0},
        {"<string>inf</string>", ParticleConfig::kMostParticles},
    };
    for (const auto& c : cases) {
        std::string xml = std::string("<plist version=\"1.0\"><dict><key>maxParticles</key>") + c.value +
                          "</dict></plist>";
        PlistValue root;
        std::string error;
        ASSERT_TRUE(PlistValue::parse(xml, root, error)) << c.value << ": " << error;
        ParticleConfig config;
        ASSERT_TRUE(ParticleConfig::read(root, "", config, error)) << c.value;
        EXPECT_EQ(config.maxParticles, c.expected) << c.value;
    }
}

}  // namespace
