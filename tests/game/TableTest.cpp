// The variant table: lazy creation, conversions in place, text form.
#include <gtest/gtest.h>

#include <string>

#include "Table.h"
#include "engine/base/Log.h"
#include "engine/resources/FileUtil.h"

using Table::tagTable;

TEST(Table, ParsesObjectsArraysStringsAndNumbers) {
    tagTable t(R"({"errno":1,"data":[77],"name":"x","n":{"deep":"y"},"neg":-5})");
    EXPECT_EQ(t.GetValueType(), Table::TYPE_OBJECT);
    EXPECT_EQ(t["errno"].getInteger(), 1);
    EXPECT_EQ(t["data"][0].getInteger(), 77);
    EXPECT_EQ(t["data"].GetValueType(), Table::TYPE_ARRAY);
    EXPECT_STREQ(t["name"], "x");
    EXPECT_STREQ(t["n"]["deep"], "y");
    EXPECT_EQ(t["neg"].getInteger(), -5);
    EXPECT_EQ(t.GetMemberCount(), 5u);
}

TEST(Table, LiteralsHoldNothingAndReadAsZeroOrEmpty) {
    tagTable t(R"({"t":true,"f":false,"z":null,"big":9007199254740993,"frac":2.6})");
    EXPECT_EQ(t["t"].GetValueType(), Table::TYPE_NONE);
    EXPECT_EQ(t["t"].getInteger(), 0);
    EXPECT_FALSE(t["f"].getBoolean());
    EXPECT_STREQ(t["z"], "");
    EXPECT_EQ(t["big"].getInteger(), 9007199254740993LL);  // all 64 bits
    EXPECT_EQ(t["frac"].getInteger(), 3);                   // a fraction rounds
}

TEST(Table, MissingKeyIsCreatedAndReadsEmptyEveryTime) {
    tagTable t(R"({"a":"b"})");
    EXPECT_EQ(t.GetMember("missing"), nullptr);
    const char* first = t["missing"];
    EXPECT_STREQ(first, "");
    ASSERT_NE(t.GetMember("missing"), nullptr);
    EXPECT_EQ(t.GetMember("missing")->GetValueType(), Table::TYPE_STRING);
    EXPECT_STREQ(t["missing"], "");
    EXPECT_EQ(t.GetMemberCount(), 2u);
}

TEST(Table, TypedReadsConvertInPlace) {
    tagTable t(R"({"s":"12","i":34})");
    EXPECT_EQ(t["s"].getInteger(), 0);  // the string is dropped, not parsed
    EXPECT_EQ(t["s"].GetValueType(), Table::TYPE_INTEGER);
    EXPECT_STREQ(t["i"], "");  // an integer read as a string becomes an empty string
    t["i"].SetValueType(Table::TYPE_OBJECT);
    EXPECT_EQ(t["i"].getInteger(), 0);  // leaving the string kind frees it; payload 0

    Table::tagVariant v;
    v.setInteger(9);
    v.SetValueType(Table::TYPE_OBJECT);
    v.SetValueType(Table::TYPE_INTEGER);
    EXPECT_EQ(v.getInteger(), 9);  // an integer payload survives non-string switches
}

TEST(Table, IndexCreatesEveryMissingElementBelowIt) {
    tagTable t;
    t[5].setInteger(50);
    EXPECT_EQ(t.GetValueType(), Table::TYPE_ARRAY);
    EXPECT_EQ(t.GetMemberCount(), 6u);
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(t.GetMember(i), nullptr) << i;
        EXPECT_EQ(t.GetMember(i)->GetValueType(), Table::TYPE_NONE);
    }
    EXPECT_EQ(t.toString(), "[null,null,null,null,null,50]");
}

TEST(Table, ArrayTextKeepsIndexOrderPastTen) {
    std::string json = "[0,1,2,3,4,5,6,7,8,9,10,11]";
    tagTable t(json.c_str());
    EXPECT_EQ(t.members().begin()->first, "0");
    EXPECT_EQ(std::next(t.members().begin(), 2)->first, "10");  // bytewise member order
    EXPECT_EQ(t.toString(), json);
}

TEST(Table, ObjectTextIsSortedCompactAndEscaped) {
    tagTable t(R"({"b":2,"10":"x","2":[1,"q\"uote"],"a":{}})");
    EXPECT_EQ(t.toString(), R"({"10":"x","2":[1,"q\"uote"],"a":{},"b":2})");
    tagTable back(t.toString().c_str());
    EXPECT_EQ(back.toString(), t.toString());
}

TEST(Table, SetMemberRulesAndReplacement) {
    tagTable t;
    EXPECT_FALSE(t.SetMember("a", nullptr, Table::TYPE_OBJECT));
    tagTable* refused = new tagTable();
    EXPECT_FALSE(t.SetMember("a", refused, Table::TYPE_STRING));  // only objects and arrays hold members
    delete refused;
    EXPECT_EQ(t.GetValueType(), Table::TYPE_NONE);
    tagTable* first = new tagTable();
    first->setInteger(1);
    ASSERT_TRUE(t.SetMember("a", first, Table::TYPE_OBJECT));
    tagTable* second = new tagTable();
    second->setInteger(2);
    ASSERT_TRUE(t.SetMember("a", second, Table::TYPE_OBJECT));
    EXPECT_EQ(t.GetMember("a"), second);
    EXPECT_EQ(t["a"].getInteger(), 2);
}

TEST(Table, ParseFailuresAndCopies) {
    tagTable t(R"({"a":1})");
    EXPECT_FALSE(t.Parse(nullptr));
    EXPECT_EQ(t["a"].getInteger(), 1);  // a null text changes nothing
    EXPECT_FALSE(t.Parse("{broken"));
    EXPECT_EQ(t.GetMemberCount(), 0u);  // a malformed text leaves the table empty
    EXPECT_EQ(t.GetValueType(), Table::TYPE_NONE);

    tagTable original(R"({"s":"text","l":[1,2]})");
    tagTable copy(original);
    copy["s"].setString("changed");
    copy["l"][0].setInteger(9);
    EXPECT_STREQ(original["s"], "text");
    EXPECT_EQ(original["l"][0].getInteger(), 1);
}

// A few kilobytes of compressed reply can carry millions of tiny values; the table builds at most
// kMaxValues of them and refuses the rest of such a text with one line.
TEST(Table, TextsPastTheValueCapOrTheNestingLimitAreRefused) {
    auto arrayOf = [](size_t values) {  // the array itself is one value, its elements the others
        std::string text = "[";
        for (size_t i = 0; i + 1 < values; ++i) text += i ? ",0" : "0";
        return text + "]";
    };
    struct Case {
        const char* what;
        std::string text;
        bool read;
    };
    const Case cases[] = {
        {"at the cap", arrayOf(Table::tagTable::kMaxValues), true},
        {"one past the cap", arrayOf(Table::tagTable::kMaxValues + 1), false},
        {"two million", arrayOf(2000000), false},
        {"nested a hundred thousand deep", std::string(100000, '[') + std::string(100000, ']'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tagTable t(R"({"a":1})");
        logCaptureBegin();
        EXPECT_EQ(t.Parse(c.text.c_str()), c.read);
        std::vector<std::string> lines = logCaptureEnd();
        if (c.read) {
            EXPECT_EQ(t.GetMemberCount(), Table::tagTable::kMaxValues - 1);
        } else {
            EXPECT_EQ(lines.size(), 1u);
            EXPECT_EQ(t.GetMemberCount(), 0u);
        }
    }
}

TEST(Table, FileRoundTripAndMissingFile) {
    std::string dir = std::string(ORBFLICK_BINARY_DIR) + "/table_test/";
    ASSERT_TRUE(FileUtil::instance().setWritableDir(dir));
    tagTable t(R"({"x_forceFinishSmallID":12,"names":["a","b"]})");
    ASSERT_TRUE(t.writeJsonFile("game_test.txt"));
    tagTable back;
    ASSERT_TRUE(back.readJsonFile((dir + "game_test.txt").c_str()));
    EXPECT_EQ(back["x_forceFinishSmallID"].getInteger(), 12);
    EXPECT_STREQ(back["names"][1], "b");

    tagTable kept(R"({"a":1})");
    EXPECT_FALSE(kept.readJsonFile((dir + "absent.txt").c_str()));
    EXPECT_EQ(kept["a"].getInteger(), 1);  // a missing file leaves the table as it was
}
