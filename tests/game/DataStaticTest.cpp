// The string table: texts, flags and lists by key.
#include <gtest/gtest.h>

#include <string>

#include "StaticData.h"

namespace {

// The table is one shared object, so every test loads the fixture file over it first. A failed
// ASSERT in SetUp makes gtest skip the test body.
class StaticDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(data->load((std::string(ORBFLICK_FIXTURES) + "/datalayer/data/resConfig.txt").c_str()));
    }
    void TearDown() override { data->init(); }  // back to the game's own table
    StaticData* data = StaticData::sharedStaticData();
};

TEST_F(StaticDataTest, TextsByKey) {
    EXPECT_STREQ(data->stringFromKey("splash"), "res/bg/splash.png");
    EXPECT_STREQ(data->stringFromKey("notEnoughStar"), "You need %d more stars");
    // Keys are text even when they look like numbers, so a booster's kind is looked up as "30".
    EXPECT_STREQ(data->stringFromKey("30"), "Big bomb");  // booster names by kind number
}

TEST_F(StaticDataTest, AbsentKeyReadsEmptyEveryTime) {
    const char* first = data->stringFromKey("noSuchKey");
    EXPECT_STREQ(first, "");
    EXPECT_STREQ(data->stringFromKey("noSuchKey"), "");
    // EXPECT_EQ compares the two addresses here, while EXPECT_STREQ above compares characters.
    EXPECT_EQ(data->stringFromKey("noSuchKey"), first);  // the same text, not a new one
}

TEST_F(StaticDataTest, FlagsAndLists) {
    EXPECT_TRUE(data->booleanFromKey("showFps"));
    EXPECT_FALSE(data->booleanFromKey("hideTips"));
    // An absent flag reads the same as one set to false.
    EXPECT_FALSE(data->booleanFromKey("noSuchFlag"));
    Table::tagTable* sheets = data->arrayFromKey("plist");
    ASSERT_NE(sheets, nullptr);
    EXPECT_EQ(sheets->GetMemberCount(), 3u);
    EXPECT_STREQ((*sheets)[1]["image"], "sheets/b.png");
    // An absent list comes back as an empty array and not as null, so callers may ask for its size
    // directly.
    EXPECT_EQ(data->arrayFromKey("noSuchList")->GetMemberCount(), 0u);
}

TEST_F(StaticDataTest, MissingOrMalformedFileLeavesTheTableEmpty) {
    // SetUp has already filled the table, so the empty text below shows that a failed load also
    // drops what was there before.
    EXPECT_FALSE(data->load("no/such/resConfig.txt"));
    EXPECT_STREQ(data->stringFromKey("splash"), "");
    EXPECT_FALSE(data->load((std::string(ORBFLICK_FIXTURES) + "/datalayer/chapterConfig.csv").c_str()));
    EXPECT_EQ(data->arrayFromKey("plist")->GetMemberCount(), 0u);
}

}  // namespace
