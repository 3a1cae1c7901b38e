// A save read in part, written for another chapter table, or holding values out of range is
// brought into the game's rules at load, so progress can always be recorded again, and no sum
// wraps around however large the numbers in the files are.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "ChapterDataToJson.h"
#include "JsonUtil.h"
#include "Score.h"
#include "Session.h"
#include "StrengthData.h"
#include "WriteData.h"
#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/resources/FileUtil.h"
#include "tests/support/GameData.h"
#include "tests/support/PlayerProcess.h"
#include "tests/support/TextFiles.h"

namespace fs = std::filesystem;
using testfiles::readFile;
using testfiles::writeFile;

using testfiles::makeTempDir;

namespace {

// Checks what loading does to a damaged save, from two sides. Two tests start the built player as
// a separate process on a temporary save directory and judge it by its exit, its output and the
// file it leaves. The fixture tests call the save code in this process, with a small chapter table
// and a fixed clock, and mostly compare both the loaded object and the file written back. These
// share process-wide objects (file paths, clock, session, boosters), so whatever a test changes
// there has to be put back before the next one runs.
const std::string kSource = ORBFLICK_SOURCE_DIR;


// The real player: a save cut in half is kept aside, and the two levels won after it are both
// recorded, with chapter 1 open and every chapter of the table in the save.
TEST(SaveRepair, ASaveCutInHalfThenTwoLevelsWonRecordsBoth) {
    if (!player::built()) GTEST_SKIP() << "the desktop player is not built";
    fs::path saves = makeTempDir("cutsave");
    ASSERT_FALSE(saves.empty());
    // Each call reuses the same save directory, so a run starts from the file the previous run
    // left. The clock is fixed, and the caller's arguments go after the common ones.
    auto start = [&](std::vector<std::string> args) {
        std::vector<std::string> all{"--headless", "--clock", "1766491200", "--save-dir", saves.string(),
                                     "--resources", kSource};
        all.insert(all.end(), args.begin(), args.end());
        return player::run(all, saves, saves / "player.out");
    };
    // A short run makes the player write a complete save itself, so the cut below is made in a
    // real file and not in a hand-made one.
    player::Run first = start({"--frames", "30"});
    ASSERT_TRUE(first.exited && first.status == 0) << first.output;
    const fs::path save = saves / WriteData::kFileName;
    const std::string whole = readFile(save.string());
    // Guards the premise: a nearly empty file cut in two would prove little about a half-read
    // save.
    ASSERT_GT(whole.size(), 1000u);
    const std::string half = whole.substr(0, whole.size() / 2);
    writeFile(save.string(), half);

    // The order matters: level 2 starts from the save the level 1 run wrote, so a first run that
    // failed to record its win would show up in the checks below.
    for (const char* level : {"1", "2"}) {
        SCOPED_TRACE(std::string("level ") + level);
        player::Run run = start({"--level", level, "--autoplay"});
        ASSERT_TRUE(run.exited && run.status == 0) << "not won:\n" << run.output;
    }
    // Compared only after both runs, so it also shows that the second start did not replace the
    // copy set aside by the first.
    EXPECT_EQ(readFile((saves / "writeData.txt.bad").string()), half);
    WriteData after;
    ASSERT_TRUE(JsonUtil::readJsonStr(readFile(save.string()).c_str(), after));
    for (int id : {1, 2}) {
        const smallChapterInfo* level = after.getsmallChapterInfo(id);
        // The lookup gives a pointer, so this has to stop the test before the fields are read.
        ASSERT_NE(level, nullptr) << "level " << id;
        EXPECT_GE(level->m_maxStarNum, 1) << "level " << id;
        EXPECT_GT(level->m_maxScore, 0) << "level " << id;
    }
    EXPECT_EQ(after.x_maxFinishSmallLevelID, 2);
    // The open level is one past the last level won: 2 + 1 = 3.
    EXPECT_EQ(after.x_maxActiveLevelID, 3);
    EXPECT_GE(after.x_maxOpenLargeID, 1);
    ASSERT_EQ(after.maxLev.size(), 12u);  // the shipped table's chapters
    EXPECT_EQ(after.maxLev[0].x_largeID, 1);
    // Only levels 1 and 2 were played, so the other seven entries must have been filled in without
    // a win.
    EXPECT_EQ(after.maxLev[0].x_smallChapterInfo.size(), 9u);
    fs::remove_all(saves);
}

// The real player on a save whose every number is at an end of int: it plays, and what it
// writes back is within the game's limits (the sanitizer build also sees no overflow on the way).
TEST(SaveRepair, ASaveOfExtremeNumbersPlaysAndIsWrittenBackInRange) {
    if (!player::built()) GTEST_SKIP() << "the desktop player is not built";
    fs::path saves = makeTempDir("extremesave");
    ASSERT_FALSE(saves.empty());
    // Both ends go through the same directory; the second pass overwrites the save the first one
    // left.
    for (const int extreme : {INT_MAX, INT_MIN}) {
        SCOPED_TRACE(extreme);
        WriteData stored;
        stored.x_userid = extreme;
        stored.userProp = {PlayerProp{1, 40, extreme}, PlayerProp{1, 41, extreme}};
        stored.x_isFirstLaunch = 0;
        smallChapterInfo level{1, extreme, extreme, extreme, extreme, extreme};
        // One chapter, id 1, with just levels 1 and 2, so this save is short of entries as well as
        // out of range.
        stored.maxLev = {{{level, smallChapterInfo{2, extreme, 1, extreme, extreme, extreme}}, 1}};
        stored.prompt = {extreme};
        stored.x_gold = stored.x_diamond = stored.x_HP = extreme;
        // As unsigned, INT_MAX is 2147483647 and INT_MIN becomes 2147483648. Both lie after the
        // clock's 1766491200, so either pass stores a time in the future.
        stored.x_gameTime = stored.x_HP_second = unsigned(extreme);
        stored.x_maxActiveLevelID = stored.x_maxFinishSmallLevelID = stored.x_maxOpenLargeID = extreme;
        stored.x_LastLotteryTime = extreme;
        writeFile((saves / WriteData::kFileName).string(), JsonUtil::writeJsonStr(stored));
        // The bot's level comes first, then a plain start that has to load what that level's run
        // wrote.
        for (std::vector<std::string> args : {std::vector<std::string>{"--level", "1", "--autoplay"},
                                              std::vector<std::string>{"--frames", "120"}}) {
            args.insert(args.begin(), {"--headless", "--clock", "1766491200", "--save-dir", saves.string(),
                                       "--resources", kSource});
            player::Run run = player::run(args, saves, saves / "player.out");
            // Status 1 is accepted too: the point is that the process ends in an ordinary way, not
            // that the bot wins from such a save.
            EXPECT_TRUE(run.exited && (run.status == 0 || run.status == 1)) << run.output;
            // The undefined behaviour sanitizer prints this phrase and by default lets the program
            // go on, so the exit status alone could miss an overflow.
            EXPECT_EQ(run.output.find("runtime error"), std::string::npos) << run.output;
        }
        WriteData after;
        ASSERT_TRUE(JsonUtil::readJsonStr(readFile((saves / WriteData::kFileName).string()).c_str(), after));
        EXPECT_GE(after.x_HP, 0);
        EXPECT_LE(after.x_HP, WriteData::kMaxHP);
        EXPECT_GE(after.x_gold, 0);
        EXPECT_LE(after.x_gold, WriteData::kMaxGold);
        for (const PlayerProp& prop : after.userProp) EXPECT_GE(prop.m_num, 0);
        for (const maxChapterInfo& chapter : after.maxLev)
            for (const smallChapterInfo& info : chapter.x_smallChapterInfo) {
                EXPECT_GE(info.m_maxStarNum, 0);
                EXPECT_LE(info.m_maxStarNum, 3);
                EXPECT_GE(info.m_maxScore, 0);
            }
        EXPECT_GE(after.x_maxActiveLevelID, 1);
        EXPECT_LE(after.x_maxActiveLevelID, 108);
        // The limit is 1766493310, below both stored values, so an anchor left as it was read
        // fails here.
        EXPECT_LE(after.x_HP_second, 1766491200u + 2100u + 10u);
    }
    fs::remove_all(saves);
}

// The fixture table: chapters 1 to 4, levels 1-3, 4-6 and 7-8, chapter 4 without levels.
class SaveLoad : public ::testing::Test {
protected:
    // The same instant the player runs above get through --clock; the time cases below are offsets
    // from it.
    static constexpr long long kNow = 1'766'491'200;
    void SetUp() override {
        // The old directories are noted before the first assertion, because TearDown runs even
        // when SetUp stops at a failed one, and it restores from these fields.
        oldWritable = FileUtil::instance().writableDir();
        oldPaths = FileUtil::instance().searchPaths();
        dir = makeTempDir("saverepair");
        ASSERT_FALSE(dir.empty());
        ASSERT_TRUE(FileUtil::instance().setWritableDir(dir.string()));
        Clock::set(kNow);
        testgame::useGame(ORBFLICK_FIXTURES "/save");
        // The expected figures of the tests below, such as last level 8 and last chapter 4, hold
        // only for this table, so a wrong table must stop the test here.
        ASSERT_EQ(ChapterDataToJson::Instance()->getChapterDataArray().size(), 4u) << "the fixture chapter table is read";
    }
    void TearDown() override {
        Clock::useSystemTime();
        fs::remove_all(dir);
        FileUtil::instance().setWritableDir(oldWritable);
        // The first path goes back as the resource root and the others are added after it in their
        // old order, so lookups search them in the same sequence as before.
        FileUtil::instance().setResourceRoot(oldPaths.front());
        for (size_t i = 1; i < oldPaths.size(); ++i) FileUtil::instance().addSearchPath(oldPaths[i]);
    }
    // Writes `stored` as the save and loads it as a start does.
    static bool load(const WriteData& stored, WriteData& loaded) {
        // The text goes straight from JsonUtil to the file, not through the save object's own
        // saving, so that loadInfo is what meets the bad values.
        writeFile(WriteData::savePath(), JsonUtil::writeJsonStr(stored));
        logSetQuiet(true);
        bool ok = loaded.loadInfo();
        logSetQuiet(false);
        return ok;
    }
    static smallChapterInfo level(int id, int stars, int score = 0) {
        // The fields not set here, the owning chapter among them, keep their defaults, so a test
        // can see whether loading fills them in.
        smallChapterInfo info;
        info.m_chapterID = id;
        info.m_maxStarNum = stars;
        info.m_maxScore = score;
        return info;
    }
    static std::vector<int> ids(const maxChapterInfo& chapter) {
        // Keeps the stored order, so comparing the result checks the sorting as well as which
        // levels are there.
        std::vector<int> out;
        for (const smallChapterInfo& info : chapter.x_smallChapterInfo) out.push_back(info.m_chapterID);
        return out;
    }

    std::string oldWritable;
    std::vector<std::string> oldPaths;
    fs::path dir;
};

TEST_F(SaveLoad, EveryChapterAndLevelOfTheTableGetsItsEntryAndNothingReadIsDropped) {
    WriteData stored;
    stored.maxLev = {
        {{level(2, 3, 250)}, 1},                  // chapter 1 short of levels 1 and 3
        {{level(8, 1, 90), level(7, 2, 120)}, 3}, // chapter 3 out of table order
        {{level(42, 2, 77)}, 9},                  // a chapter the table no longer has
    };
    stored.x_maxActiveLevelID = 3;
    stored.x_maxFinishSmallLevelID = 2;
    WriteData loaded;
    ASSERT_TRUE(load(stored, loaded));
    // Four chapters of the table plus chapter 9 from the save. The size is asserted because the
    // loop below indexes up to entry 4.
    ASSERT_EQ(loaded.maxLev.size(), 5u);
    // Table chapters come first, in table order: chapter 2, absent from the save, gets 4, 5, 6;
    // chapter 3, stored as 8, 7, comes out as 7, 8; chapter 4 gets an empty entry. The unknown
    // chapter 9 follows with its level intact.
    const std::vector<std::vector<int>> expected = {{1, 2, 3}, {4, 5, 6}, {7, 8}, {}, {42}};
    const int chapters[] = {1, 2, 3, 4, 9};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(loaded.maxLev[i].x_largeID, chapters[i]);
        EXPECT_EQ(ids(loaded.maxLev[i]), expected[i]) << "chapter " << chapters[i];
    }
    // Looked up by level id, so these show that the results moved along with their levels when
    // entries were added and reordered.
    EXPECT_EQ(loaded.getsmallChapterInfo(2)->m_maxStarNum, 3);
    EXPECT_EQ(loaded.getsmallChapterInfo(2)->m_maxScore, 250);
    EXPECT_EQ(loaded.getsmallChapterInfo(7)->m_maxStarNum, 2);
    EXPECT_EQ(loaded.getsmallChapterInfo(8)->m_maxScore, 90);
    EXPECT_EQ(loaded.getsmallChapterInfo(42)->m_maxStarNum, 2);
    // Level 3 was not in the save; its new entry must also name the chapter it belongs to.
    EXPECT_EQ(loaded.getsmallChapterInfo(3)->m_ownerlargeID, 1);
    // Levels 7 and 8 of chapter 3 hold 2 + 1 = 3 stars.
    EXPECT_EQ(loaded.countMaxLevStar(3), 3);
    EXPECT_EQ(loaded.x_maxActiveLevelID, 3);
    // The repaired save is on disk already.
    WriteData reread;
    ASSERT_TRUE(JsonUtil::readJsonStr(readFile(WriteData::savePath()).c_str(), reread));
    EXPECT_EQ(reread.maxLev, loaded.maxLev);
}

TEST_F(SaveLoad, ValuesOutOfRangeAreHeldWithinTheGamesLimits) {
    struct Case {
        // Each case spoils a valid save and tests the outcome with a predicate. These are plain
        // function pointers, so the lambdas can't capture; kNow is usable in them because it is a
        // static constant. The time cases come in pairs, showing that a stamp slightly ahead of
        // the clock (600 or 3600 seconds) is kept while one far ahead is pulled back to now.
        const char* what;
        void (*spoil)(WriteData&);
        bool (*holds)(const WriteData&);
    } cases[] = {
        {"lives above five", [](WriteData& s) { s.x_HP = 99; }, [](const WriteData& s) { return s.x_HP == 5; }},
        {"lives below zero", [](WriteData& s) { s.x_HP = INT_MIN; }, [](const WriteData& s) { return s.x_HP == 0; }},
        {"gold below zero", [](WriteData& s) { s.x_gold = -5; }, [](const WriteData& s) { return s.x_gold == 0; }},
        {"gold past the cap", [](WriteData& s) { s.x_gold = INT_MAX; },
         [](const WriteData& s) { return s.x_gold == WriteData::kMaxGold; }},
        {"a negative prop count", [](WriteData& s) { s.userProp = {PlayerProp{5, 40, -7}}; },
         [](const WriteData& s) { return s.userProp[0].m_num == 0 && s.userProp[0].m_isActive == 1; }},
        {"stars past three and below zero",
         [](WriteData& s) {
             // The pointers are used unchecked: this relies on init() having made entries for the
             // table's levels.
             s.getsmallChapterInfo(1)->m_maxStarNum = 9;
             s.getsmallChapterInfo(2)->m_maxStarNum = -1;
             s.getsmallChapterInfo(3)->m_todayStarNum = INT_MAX;
         },
         [](const WriteData& s) {
             const auto& c = s.maxLev[0].x_smallChapterInfo;
             return c[0].m_maxStarNum == 3 && c[1].m_maxStarNum == 0 && c[2].m_todayStarNum == 3;
         }},
        {"a negative score", [](WriteData& s) { s.getsmallChapterInfo(4)->m_maxScore = -100; },
         [](const WriteData& s) { return s.maxLev[1].x_smallChapterInfo[0].m_maxScore == 0; }},
        {"the open level past the table", [](WriteData& s) { s.x_maxActiveLevelID = 5000; },
         [](const WriteData& s) { return s.x_maxActiveLevelID == 8; }},
        {"the open level below the table", [](WriteData& s) { s.x_maxActiveLevelID = INT_MIN; },
         [](const WriteData& s) { return s.x_maxActiveLevelID == 1; }},
        {"the open level behind the levels won",
         [](WriteData& s) {
             // Five levels won mean level 6 must be open, so the open level rises from 1 to 6 and
             // the record of wins stays.
             s.x_maxActiveLevelID = 1;
             s.x_maxFinishSmallLevelID = 5;
         },
         [](const WriteData& s) { return s.x_maxActiveLevelID == 6 && s.x_maxFinishSmallLevelID == 5; }},
        {"levels won past the table, kept for a longer one",
         [](WriteData& s) { s.x_maxFinishSmallLevelID = INT_MAX; },
         [](const WriteData& s) { return s.x_maxActiveLevelID == 8 && s.x_maxFinishSmallLevelID == INT_MAX; }},
        {"the open chapter past the table", [](WriteData& s) { s.x_maxOpenLargeID = 77; },
         [](const WriteData& s) { return s.x_maxOpenLargeID == 4; }},
        {"the open chapter at zero", [](WriteData& s) { s.x_maxOpenLargeID = 0; },
         [](const WriteData& s) { return s.x_maxOpenLargeID == 1; }},
        {"flags other than 0 and 1",
         [](WriteData& s) {
             // 7, -1 and 2 all end as 1: a nonzero flag counts as set. Cutting to the nearest
             // limit would turn -1 into 0 instead.
             s.x_musicFlag = 7;
             s.x_soundFlag = -1;
             s.x_isFirstLaunch = 2;
         },
         [](const WriteData& s) { return s.x_musicFlag == 1 && s.x_soundFlag == 1 && s.x_isFirstLaunch == 1; }},
        {"the refill anchor a day ahead", [](WriteData& s) { s.x_HP_second = unsigned(kNow + 86400); },
         [](const WriteData& s) { return s.x_HP_second == unsigned(kNow); }},
        {"the refill anchor a little ahead", [](WriteData& s) { s.x_HP_second = unsigned(kNow + 600); },
         [](const WriteData& s) { return s.x_HP_second == unsigned(kNow + 600); }},
        {"the draw stamped in 2037", [](WriteData& s) { s.x_LastLotteryTime = 2'100'000'000; },
         [](const WriteData& s) { return s.x_LastLotteryTime == int(kNow); }},
        {"the draw stamped an hour ahead", [](WriteData& s) { s.x_LastLotteryTime = int(kNow + 3600); },
         [](const WriteData& s) { return s.x_LastLotteryTime == int(kNow + 3600); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteData stored;
        stored.init();
        // Set before the spoiling, so the time cases can replace it. It is only a minute old
        // because the case of lives below zero expects exactly 0, which a life refilled during
        // loading would upset.
        stored.x_HP_second = unsigned(kNow - 60);
        c.spoil(stored);
        WriteData loaded;
        EXPECT_TRUE(load(stored, loaded));
        EXPECT_TRUE(c.holds(loaded));
        // Held values are written at once.
        WriteData reread;
        ASSERT_TRUE(JsonUtil::readJsonStr(readFile(WriteData::savePath()).c_str(), reread));
        // The same predicate on the file shows that the correction was stored and not just made in
        // memory.
        EXPECT_TRUE(c.holds(reread));
    }
}

TEST_F(SaveLoad, SumsStopAtTheEndsOfIntInsteadOfWrapping) {
    WriteData save;
    save.init();
    save.addPropNum(40, INT_MAX, false);
    // With the count already at INT_MAX, a wrapping 32-bit sum would give -2 here.
    save.addPropNum(40, INT_MAX, false);
    EXPECT_EQ(save.getPropNum(40), INT_MAX);
    // Activating adds to the count as well, by a separate method, so it needs the same stop.
    save.activeProp(40, 5, false);
    EXPECT_EQ(save.getPropNum(40), INT_MAX);
    save.activeProp(41, INT_MAX, false);
    save.activeProp(41, INT_MAX, false);
    EXPECT_EQ(save.getPropNum(41), INT_MAX);
    // One below the cap plus INT_MAX no longer fits an int, and the result must be the gold cap,
    // not INT_MAX.
    save.x_gold = WriteData::kMaxGold - 1;
    save.increaseGlod(INT_MAX, false);
    EXPECT_EQ(save.x_gold, WriteData::kMaxGold);

    // The test override: a level id far past int finishes the last level and opens nothing beyond.
    Session::sharedSession()->testTable["x_forceFinishSmallID"].setInteger(1LL << 40);
    WriteData forced;
    logSetQuiet(true);
    EXPECT_TRUE(forced.loadInfo());
    logSetQuiet(false);
    // The session outlives this test, so an override left in its table would reach later loads.
    Session::sharedSession()->testTable.clearAll();
    EXPECT_EQ(forced.x_maxFinishSmallLevelID, INT_MAX);
    EXPECT_EQ(forced.x_maxActiveLevelID, 8);

    // Booster values and scores from a configuration with absurd numbers.
    StrengthData* boosters = StrengthData::sharedStaticData();
    // The booster object is shared too: it is emptied first so the sums start from nothing, and
    // again afterwards for the tests that follow.
    boosters->clearStrengthEffect();
    boosters->addStrengthEffect(StrengthEffectScore, INT_MAX);
    boosters->addStrengthEffect(StrengthEffectScore, INT_MAX);
    EXPECT_EQ(boosters->getStrengthEffect(StrengthEffectScore), INT_MAX);
    boosters->addStrengthEffect(StrengthEffectScore, INT_MIN);
    // INT_MAX + INT_MIN is exactly -1 and fits, so the sum must be the true one: reaching the
    // limit does not make the value stick there.
    EXPECT_EQ(boosters->getStrengthEffect(StrengthEffectScore), -1);
    boosters->clearStrengthEffect();
    Score score;
    // 3e9 is beyond INT_MAX (2147483647), and converting such a float to int is undefined in C++,
    // so the limit has to apply before the conversion. The second drop then tests the running sum.
    score.init(3e9f);
    score.addScore(5, ScoreDrop);
    score.addScore(5, ScoreDrop);
    EXPECT_EQ(score.getScore(), INT_MAX);
    // The mirror case: -3e9 is below INT_MIN, so the score must stop at the lower end.
    score.init(-3e9f);
    score.addScore(5, ScoreDrop);
    score.addScore(5, ScoreDrop);
    EXPECT_EQ(score.getScore(), INT_MIN);
}

}  // namespace
