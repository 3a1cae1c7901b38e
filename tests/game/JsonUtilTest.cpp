// Reading JSON into bound records and writing them back.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "JsonUtil.h"
#include "engine/base/Log.h"
#include "engine/resources/FileUtil.h"

namespace {

// Element type of Record::levels. A nested type needs its own fields() list, which pairs each JSON
// key with the member it fills, so the reader and writer can descend into it.
struct Level {
    int m_chapterID = 0;
    int m_maxScore = 0;
    static constexpr auto fields() {
        return fieldList(field("m_chapterID", &Level::m_chapterID), field("m_maxScore", &Level::m_maxScore));
    }
};

// Both defaults are -1, a number that no text in these tests supplies, so a -1 after a read shows
// that the field was not filled.
struct Boss {
    int hp = -1;
    float spitBallIntervalTime = -1;
    static constexpr auto fields() {
        return fieldList(field("hp", &Boss::hp), field("spitBallIntervalTime", &Boss::spitBallIntervalTime));
    }
};

// Fields of most kinds, in a fixed order, so partial reads are visible.
struct Record {
    int count = 0;
    unsigned int mask = 0;
    char flag = 0;
    bool on = true;
    float ratio = 0;
    std::string name = "old";
    std::vector<int> ids;
    Boss boss;
    std::vector<Level> levels;
    long long big = 0;
    // The order of this list is the order in which fields are read and written. A read that fails
    // at one entry leaves the later ones at their defaults, so moving an entry changes what the
    // read cases and the compact text test must expect.
    static constexpr auto fields() {
        return fieldList(field("count", &Record::count), field("mask", &Record::mask),
                         field("flag", &Record::flag), field("on", &Record::on),
                         field("ratio", &Record::ratio), field("name", &Record::name),
                         field("ids", &Record::ids), field("boss", &Record::boss),
                         field("levels", &Record::levels), field("big", &Record::big));
    }
};

// Valid JSON with a value for every field of Record. The mask is the largest 32-bit unsigned value
// and big does not fit in 32 bits, so a read through a plain int would show. Each fragment that
// the cases replace occurs once.
const char* kFull =
    R"({"count":7,"mask":4294967295,"flag":1,"on":true,"ratio":2,"name":"Tovrin",)"
    R"("ids":[3,1,2],"boss":{"hp":90,"spitBallIntervalTime":1.5},)"
    R"("levels":[{"m_chapterID":1,"m_maxScore":150}],"big":5000000000})";

TEST(JsonUtilRead, FullRecord) {
    Record r;
    ASSERT_TRUE(JsonUtil::readJsonStr(kFull, r));
    EXPECT_EQ(r.count, 7);
    EXPECT_EQ(r.mask, 4294967295u);
    // The char field is read as the number 1, not as the character '1'.
    EXPECT_EQ(r.flag, 1);
    EXPECT_TRUE(r.on);
    EXPECT_FLOAT_EQ(r.ratio, 2.0f);  // a JSON integer in a float field
    EXPECT_EQ(r.name, "Tovrin");
    EXPECT_EQ(r.ids, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(r.boss.hp, 90);
    EXPECT_FLOAT_EQ(r.boss.spitBallIntervalTime, 1.5f);
    ASSERT_EQ(r.levels.size(), 1u);
    EXPECT_EQ(r.levels[0].m_maxScore, 150);
    EXPECT_EQ(r.big, 5000000000LL);
}

// Each case takes kFull, applies one change and says where the read stops.
struct ReadCase {
    const char* what;
    std::string from;  // text replaced in kFull ("" = remove nothing)
    // Put in place of from; an empty string cuts the fragment out.
    std::string to;
    bool ok;
    // The three expected values together locate the stop. With the mask key cut out, count is
    // already 7 while name is still "old" and boss.hp still -1, so the read ended between count
    // and name.
    int count;          // expected value of the first field
    std::string name;   // expected value of a middle field
    int bossHp;         // expected value of a late field
};

class JsonUtilReadCases : public ::testing::TestWithParam<ReadCase> {};

TEST_P(JsonUtilReadCases, StopsAtTheFailingField) {
    const ReadCase& c = GetParam();
    std::string text = kFull;
    if (!c.from.empty()) {
        size_t at = text.find(c.from);
        // Without this check a misspelt fragment would leave kFull as it is, and the case would
        // test the unchanged text.
        ASSERT_NE(at, std::string::npos) << c.what;
        text.replace(at, c.from.size(), c.to);
    }
    Record r;
    EXPECT_EQ(JsonUtil::readJsonStr(text.c_str(), r), c.ok) << c.what;
    EXPECT_EQ(r.count, c.count) << c.what;
    EXPECT_EQ(r.name, c.name) << c.what;
    EXPECT_EQ(r.boss.hp, c.bossHp) << c.what;
}

// Fragments that are cut out include their trailing comma, so the text stays valid JSON and a
// failure comes from the field rather than from the parser. An absent nested record is accepted,
// whereas an absent number or array is not. Tests are named by index because the descriptions
// contain spaces, which test names may not.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonUtilReadCases,
    ::testing::Values(
        ReadCase{"absent nested record keeps defaults", R"("boss":{"hp":90,"spitBallIntervalTime":1.5},)", "", true, 7, "Tovrin", -1},
        ReadCase{"missing int key stops the read", R"("mask":4294967295,)", "", false, 7, "old", -1},
        ReadCase{"missing first key reads nothing", R"("count":7,)", "", false, 0, "old", -1},
        ReadCase{"missing array key stops the read", R"("ids":[3,1,2],)", "", false, 7, "Tovrin", -1},
        ReadCase{"string in an int field fails it", R"("count":7)", R"("count":"7")", false, 0, "old", -1},
        ReadCase{"number in a string field fails and clears it", R"("name":"Tovrin")", R"("name":5)", false, 7, "", -1},
        ReadCase{"fraction in an int field fails it", R"("mask":4294967295)", R"("mask":1.5)", false, 7, "old", -1},
        ReadCase{"object where an array is declared", R"("ids":[3,1,2])", R"("ids":{})", false, 7, "Tovrin", -1},
        ReadCase{"array where a record is declared", R"("boss":{"hp":90,"spitBallIntervalTime":1.5})", R"("boss":[1])", false, 7, "Tovrin", -1},
        ReadCase{"wrong element type in an array", R"([3,1,2])", R"([3,"x",2])", false, 7, "Tovrin", -1},
        ReadCase{"missing key inside the nested record", R"("hp":90,)", "", false, 7, "Tovrin", -1}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(JsonUtilRead, BoolAcceptsLiteralsAndNumbers) {
    struct Flag {
        // Starts as true so that a stored false is visible, and so that the two failing cases can
        // show the old value survived.
        bool on = true;
        static constexpr auto fields() { return fieldList(field("on", &Flag::on)); }
    };
    struct Case { const char* text; bool ok; bool value; };
    const Case cases[] = {
        {R"({"on":true})", true, true},
        {R"({"on":false})", true, false},
        {R"({"on":0})", true, false},
        {R"({"on":"true"})", false, true},  // wrong type: fails, unchanged
        {R"({})", false, true},             // missing: fails, unchanged
    };
    for (const Case& c : cases) {
        Flag f;
        EXPECT_EQ(JsonUtil::readJsonStr(c.text, f), c.ok) << c.text;
        EXPECT_EQ(f.on, c.value) << c.text;
    }
}

TEST(JsonUtilRead, VectorTakesTheArraySizeAndOverwritesInPlace) {
    Record r;
    // Both vectors start longer than the arrays in the text, five against three and two against
    // one, so any leftover element would show up in the size.
    r.ids = {9, 9, 9, 9, 9};
    r.levels = {Level{5, 500}, Level{6, 600}};
    std::string text = kFull;
    const std::string levels = R"([{"m_chapterID":1,"m_maxScore":150}])";
    // Only the array is swapped, not its key. The new numbers differ from those in kFull and from
    // the old elements 5/500 and 6/600, so the values checked below can only come from this text.
    text.replace(text.find(levels), levels.size(), R"([{"m_chapterID":2,"m_maxScore":7}])");
    ASSERT_TRUE(JsonUtil::readJsonStr(text.c_str(), r));
    EXPECT_EQ(r.ids, (std::vector<int>{3, 1, 2}));
    ASSERT_EQ(r.levels.size(), 1u);
    EXPECT_EQ(r.levels[0].m_chapterID, 2);
    EXPECT_EQ(r.levels[0].m_maxScore, 7);
}

TEST(JsonUtilRead, MalformedOrNullTextLeavesTheRecordUntouched) {
    // Two of these texts contain a count of 7, one cut short and one with an extra closing brace.
    // That count stays 0 shows the whole text is parsed before any field is filled; a merely
    // missing key would have left 7 behind.
    for (const char* text : {R"({"count":7,)", "", "nonsense", R"({"count":7}})"}) {
        Record r;
        EXPECT_FALSE(JsonUtil::readJsonStr(text, r)) << text;
        EXPECT_EQ(r.count, 0) << text;
        EXPECT_EQ(r.name, "old") << text;
    }
    Record r;
    EXPECT_FALSE(JsonUtil::readJsonStr(nullptr, r));
}

// Nesting is counted, not recursed: 64 levels read, 65 are refused with one line, and a text
// nested a million deep (which once overflowed the machine stack) is refused the same way.
TEST(JsonUtilRead, NestingPastTheLimitIsRefusedWithOneLine) {
    auto nested = [](int depth, char open, char close) {
        std::string text(size_t(depth), open);
        if (open == '{') {
            text.clear();
            // Every level but the innermost holds the next one under the key k. Depth 3 gives
            // {"k":{"k":{ and, with the three closing braces added below, a complete text whose
            // innermost object is empty.
            for (int i = 0; i < depth; ++i) text += i + 1 < depth ? "{\"k\":" : "{";
        }
        return text + std::string(size_t(depth), close);
    };
    struct Case {
        std::string text;
        bool read;
    };
    // The pairs at kMaxDepth and one above it pin the exact boundary for arrays and objects alike.
    // The unclosed text must be refused for its depth too, not for its missing end.
    const Case cases[] = {
        {nested(JsonUtil::kMaxDepth, '[', ']'), true},
        {nested(JsonUtil::kMaxDepth, '{', '}'), true},
        {nested(JsonUtil::kMaxDepth + 1, '[', ']'), false},
        {nested(JsonUtil::kMaxDepth + 1, '{', '}'), false},
        {nested(1000000, '[', ']'), false},
        {std::string(1000000, '['), false},  // never closed
    };
    for (const Case& c : cases) {
        // Traces the length only, since the text itself can run to two million characters.
        SCOPED_TRACE(c.text.size());
        JsonUtil::Document doc;
        logCaptureBegin();
        EXPECT_EQ(JsonUtil::readJsonStr(c.text.c_str(), doc), c.read);
        std::vector<std::string> lines = logCaptureEnd();
        if (c.read) {
            EXPECT_TRUE(lines.empty());
        } else {
            ASSERT_EQ(lines.size(), 1u);
            // The number is spelled out in the message, so a change of kMaxDepth has to be matched
            // here.
            EXPECT_NE(lines[0].find("nested deeper than 64 levels"), std::string::npos) << lines[0];
            EXPECT_TRUE(doc.IsNull()) << "nothing of a refused text is kept";
        }
    }
}

TEST(JsonUtilRead, SubValueAndElementLookups) {
    JsonUtil::Document doc;
    ASSERT_TRUE(JsonUtil::readJsonStr(R"({"a":[10,20],"s":"txt"})", doc));
    const JsonUtil::Value* a = nullptr;
    EXPECT_FALSE(JsonUtil::getValue(doc, static_cast<const char*>(nullptr), a));
    EXPECT_FALSE(JsonUtil::getValue(doc, "missing", a));
    ASSERT_TRUE(JsonUtil::getValue(doc, "a", a));
    const JsonUtil::Value* e = nullptr;
    // The array has two elements, so index 2 is the first one past the end.
    EXPECT_FALSE(JsonUtil::getValue(*a, 2, e));
    EXPECT_FALSE(JsonUtil::getValue(doc, 0, e));  // not an array
    ASSERT_TRUE(JsonUtil::getValue(*a, 1, e));
    int v = 0;
    // With a null key the value itself is converted, here the element 20. The null key above fails
    // because there a sub-value is asked for.
    EXPECT_TRUE(JsonUtil::getValue(*e, nullptr, v));
    EXPECT_EQ(v, 20);
    const char* s = "x";
    EXPECT_TRUE(JsonUtil::getValue(doc, "s", s));
    EXPECT_STREQ(s, "txt");
    EXPECT_FALSE(JsonUtil::getValue(doc, "a", s));
    // A failed string read resets the pointer, so the "txt" from the previous call does not
    // linger.
    EXPECT_EQ(s, nullptr);
}

TEST(JsonUtilWrite, CompactTextInFieldOrder) {
    Record r;
    r.count = -3;
    // Above the signed 32-bit range: written through an int it would come out as -294967296.
    r.mask = 4000000000u;
    r.flag = 1;
    r.on = false;
    r.ratio = 0.25f;
    r.name = "";
    // The whole float 2 is expected as 2, without a decimal part.
    r.boss = Boss{4, 2};
    EXPECT_EQ(JsonUtil::writeJsonStr(r),
              R"({"count":-3,"mask":4000000000,"flag":1,"on":false,"ratio":0.25,"name":"",)"
              R"("ids":[],"boss":{"hp":4,"spitBallIntervalTime":2},"levels":[],"big":0})");
}

TEST(JsonUtilWrite, EscapedStringsReadBackUnchanged) {
    Record r;
    for (std::string name : {std::string("say \"hi\""), std::string("back\\slash"),
                             std::string("tab\tline\nbell\x07"), std::string("ü and 中")}) {
        // The names cover quotes, backslashes, control characters and text outside ASCII.
        r.name = name;
        r.levels = {Level{1, 120}, Level{2, 0}};
        std::string text = JsonUtil::writeJsonStr(r);
        Record back;
        ASSERT_TRUE(JsonUtil::readJsonStr(text.c_str(), back)) << text;
        EXPECT_EQ(back.name, name);
        // Comparing the second text with the first covers all the other fields as well, including
        // the two levels.
        EXPECT_EQ(JsonUtil::writeJsonStr(back), text);
    }
}

TEST(JsonUtilFile, WriteToWritableDirAndReadBack) {
    std::string dir = std::string(ORBFLICK_BINARY_DIR) + "/json_util_test/";
    ASSERT_TRUE(FileUtil::instance().setWritableDir(dir));
    Record r;
    r.count = 42;
    r.name = "saved";
    // The writer takes a name relative to the writable directory, which must therefore be set
    // first; the reader below is given the full path.
    ASSERT_TRUE(JsonUtil::writeJsonFile("record.txt", r));
    Record back;
    ASSERT_TRUE(JsonUtil::readJsonFile((dir + "record.txt").c_str(), back));
    EXPECT_EQ(back.count, 42);
    EXPECT_EQ(back.name, "saved");

    // Missing and empty files fail without touching the record.
    std::FILE* f = std::fopen((dir + "empty.txt").c_str(), "w");
    // Opening for writing and closing at once leaves a file of zero length.
    std::fclose(f);
    for (std::string path : {dir + "empty.txt", dir + "absent.txt", std::string("no/such/file.txt")}) {
        Record untouched;
        EXPECT_FALSE(JsonUtil::readJsonFile(path.c_str(), untouched)) << path;
        EXPECT_EQ(untouched.name, "old");
    }
    // The subdirectory does not exist, and the write reports failure instead of creating it.
    EXPECT_FALSE(JsonUtil::writeJsonFile("no_such_dir/x.txt", r));
}

}  // namespace
