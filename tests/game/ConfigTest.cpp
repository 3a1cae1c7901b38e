// The game configuration read from its JSON file.
#include <gtest/gtest.h>

#include <string>

#include "GameConfig.h"
#include "JsonUtil.h"
#include "engine/resources/FileUtil.h"

namespace {

// Checks that the configuration reader fills GameConfig from a fixture file, and what it leaves
// behind when a record or the whole file is absent. The first test compares parsed fields with the
// fixture's known values. The second takes the same text, cuts one top-level member out with the
// helpers below, and parses the result from memory. The helpers edit plain text, so they depend on
// the order of the members in the fixture.
const std::string kDir = std::string(ORBFLICK_FIXTURES) + "/datalayer/";

std::string fixtureText() {
    std::string text;
    // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a function
    // returning a string can't do.
    EXPECT_TRUE(FileUtil::instance().readFile(kDir + "gameConfig.txt", text));
    return text;
}

// The fixture with one top-level member removed (its key up to the start of the next key).
std::string without(const std::string& key, const std::string& nextKey) {
    // nextKey must be the member straight after key, since everything between the two is cut. The
    // cut runs from one opening quote to the other, so the comma after the removed value goes too
    // and the text stays valid JSON.
    std::string text = fixtureText();
    size_t from = text.find("\"" + key + "\"");
    size_t to = text.find("\"" + nextKey + "\"");
    EXPECT_NE(from, std::string::npos);
    EXPECT_NE(to, std::string::npos);
    text.erase(from, to - from);
    return text;
}

// The fixture without its last top-level member.
std::string withoutLast(const std::string& key) {
    std::string text = fixtureText();
    // The last member has no comma after it, so the one before it has to go instead: {"a":1,"b":2}
    // without b becomes {"a":1}. The final closing brace is kept.
    size_t from = text.rfind(',', text.find("\"" + key + "\""));
    text.erase(from, text.rfind('}') - from);
    return text;
}

TEST(GameConfig, ReadsEveryRecordOfTheFile) {
    GameConfig c;
    ASSERT_TRUE(c.readFile((kDir + "gameConfig.txt").c_str()));
    // Sizes are asserted before indexing, so a short list ends the test instead of reading past
    // its end.
    ASSERT_EQ(c.propPanel.size(), 2u);
    EXPECT_EQ(c.propPanel[1].type, 31);
    EXPECT_EQ(c.propPanel[1].positionX, 140);
    ASSERT_EQ(c.StatisticsUrl.size(), 1u);
    EXPECT_EQ(c.StatisticsUrl[0].requestType, "login");
    EXPECT_EQ(c.StatisticsUrl[0].url, "http://127.0.0.1:8080/login");
    ASSERT_EQ(c.strengthData.size(), 4u);
    EXPECT_EQ(c.strengthData[1].StrengthEffect, 3);
    EXPECT_EQ(c.strengthData[1].EffectValue, 2);
    EXPECT_EQ(c.strengthData[1].strDescription, "A longer arrow");
    ASSERT_EQ(c.prizes.defaultPrizes.size(), 1u);
    ASSERT_EQ(c.prizes.defaultPrizes[0].rates.size(), 2u);
    EXPECT_EQ(c.prizes.defaultPrizes[0].rates[1].angle, 45);
    EXPECT_EQ(c.prizes.defaultPrizes[0].icon, "prize_bomb");
    EXPECT_EQ(c.promptData.promptNewBalls[0].types, (std::vector<int>{21, 22}));
    EXPECT_EQ(c.promptData.promptGuides[0].offsetX, -10);
    EXPECT_EQ(c.promptData.promptProps[0].promptLine, 5);
    EXPECT_EQ(c.promptData.promptShootBalls[0].desc, "Shoot here");
    ASSERT_EQ(c.rateConfig.size(), 1u);
    EXPECT_EQ(c.rateConfig[0].baseRate, (std::vector<float>{1, 0.5f, 0.25f}));
    EXPECT_EQ(c.rateConfig[0].vectSepBubbleRate[0].vectRate, (std::vector<float>{0.1f, 0.2f}));
    ASSERT_EQ(c.chapterData.size(), 2u);
    EXPECT_FLOAT_EQ(c.chapterData[0].x, 120.5f);
    EXPECT_EQ(c.chapterData[0].boss.hp, 0);  // chapter 1 has no boss: defaults
    EXPECT_EQ(c.chapterData[1].requireStarNum, 12);
    EXPECT_EQ(c.chapterData[1].boss.hp, 500);
    EXPECT_FLOAT_EQ(c.chapterData[1].boss.spitBallIntervalTime, 2.5f);
    EXPECT_EQ(c.chapterData[1].boss.passiveSkills[0].balls, (std::vector<int>{1, 2}));
    EXPECT_EQ(c.chapterData[1].boss.greatSkills[0].spitBallNum, 6);
    EXPECT_EQ(c.chapterData[1].boss.rateBalls[0].rate, 3);
    EXPECT_EQ(c.saleGoods.Strength, 9001);
}

TEST(GameConfig, OptionalRecordsAndRequiredLists) {
    struct Case {
        const char* what;
        std::string text;
        bool ok;
        size_t wheel;
        size_t rates;
        size_t chapters;
        int saleItem;
    };
    // Columns after the text: the expected result, then the sizes of the wheel, rate and chapter
    // lists, then the sale item. A failed read keeps what it had already filled: without
    // rateConfig the wheel still holds 1 prize, while the chapters and sale item after it stay at
    // 0.
    const Case cases[] = {
        {"complete", fixtureText(), true, 1, 1, 2, 9001},
        {"without prizes: empty wheel", without("prizes", "promptData"), true, 0, 1, 2, 9001},
        {"without rateConfig: stops there", without("rateConfig", "chapterData"), false, 1, 0, 0, 0},
        {"without saleGoods: defaults", withoutLast("saleGoods"), true, 1, 1, 2, 0},
        {"not JSON", "{\"propPanel\":[", false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // A new object for each case, so no values carry over from the previous one.
        GameConfig config;
        EXPECT_EQ(JsonUtil::readJsonStr(c.text.c_str(), config), c.ok) << c.what;
        EXPECT_EQ(config.prizes.defaultPrizes.size(), c.wheel) << c.what;
        EXPECT_EQ(config.rateConfig.size(), c.rates) << c.what;
        EXPECT_EQ(config.chapterData.size(), c.chapters) << c.what;
        EXPECT_EQ(config.saleGoods.Strength, c.saleItem) << c.what;
    }
}

TEST(GameConfig, MissingFileReadsNothing) {
    GameConfig c;
    EXPECT_FALSE(c.readFile((kDir + "absent.txt").c_str()));
    EXPECT_TRUE(c.chapterData.empty());
    EXPECT_TRUE(c.rateConfig.empty());
}

}  // namespace
