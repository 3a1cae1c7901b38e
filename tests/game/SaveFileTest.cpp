// writeData.txt on disk: its exact text, reading it back, unreadable files, failed writes and
// the test override.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "JsonUtil.h"
#include "SaveTestEnv.h"
#include "WriteData.h"
#include "engine/base/Log.h"

using savetest::Env;
using savetest::exists;
using savetest::readFile;
using savetest::writeFile;

namespace {

// A state with every field away from its default, strings that need escaping included.
void fillEverything(WriteData& save) {
    // init() comes first because it sizes maxLev from the chapter table. The indexed writes below
    // rely on that: maxLev[2] is chapter 3, whose levels are 7 and 8. The fixture game must
    // therefore be loaded before this is called.
    save.init();
    save.x_userid = 4711;
    save.userProp = {{1, 40, 3}, {0, 41, 0}};
    save.x_isFirstLaunch = 0;
    save.maxLev[0].x_smallChapterInfo[1] = {2, 3, 1, 2, 180, 250};
    save.maxLev[2].x_smallChapterInfo[0] = {7, 1, 3, 1, 90, 95};
    save.prompt = {12, 31, 41};
    save.x_gold = 99999;
    save.x_gameTime = 4000000000u;  // beyond the signed range
    save.x_HP = 0;
    save.x_HP_second = 1773531000;
    // A quote, a backslash and a newline each need an escape in JSON; the last two bytes are one
    // UTF-8 letter and must come back unchanged.
    save.x_nickname = "Ann \"the\" \\ Bold\n\xC3\xA9";
    save.x_maxActiveLevelID = 8;
    save.x_maxFinishSmallLevelID = 7;
    save.x_maxOpenLargeID = 3;
    save.x_musicFlag = 0;
    save.x_LastLotteryTime = -5;
    save.x_soundFlag = 0;
}

class SaveFile : public Env {};

}  // namespace

// Pins the whole file byte for byte, so renaming, reordering or adding a field fails here. Cutting
// the table to one chapter with one level keeps the expected text short.
TEST_F(SaveFile, TextIsCompactJsonInFieldOrder) {
    WriteData save;
    save.init();
    save.maxLev.resize(1);
    save.maxLev[0].x_smallChapterInfo.resize(1);
    save.maxLev[0].x_smallChapterInfo[0] = {1, 3, 1, 0, 120, 150};
    save.userProp = {{1, 40, 2}};
    save.prompt = {11, 22};
    save.x_HP_second = 1773531000;
    save.x_nickname = "a\"b";
    ASSERT_TRUE(save.saveInfo());
    EXPECT_EQ(readFile(savePath),
              "{\"x_userid\":0,\"userProp\":[{\"m_isActive\":1,\"m_bubbleType\":40,\"m_num\":2}],"
              "\"x_isFirstLaunch\":1,\"maxLev\":[{\"x_smallChapterInfo\":[{\"m_chapterID\":1,"
              "\"m_maxStarNum\":3,\"m_ownerlargeID\":1,\"m_todayStarNum\":0,\"m_curScore\":120,"
              "\"m_maxScore\":150}],\"x_largeID\":1}],\"prompt\":[11,22],\"x_gold\":100,"
              "\"x_diamond\":0,\"x_gameTime\":0,\"x_HP\":5,\"x_HP_second\":1773531000,"
              "\"x_nickname\":\"a\\\"b\",\"x_maxActiveLevelID\":1,\"x_maxFinishSmallLevelID\":0,"
              "\"x_maxOpenLargeID\":1,\"x_musicFlag\":1,\"x_LastLotteryTime\":0,\"x_soundFlag\":1}");
    EXPECT_FALSE(exists(savePath + ".tmp"));
}

TEST_F(SaveFile, WhatIsSavedReadsBackTheSame) {
    WriteData written;
    fillEverything(written);
    ASSERT_TRUE(written.saveInfo());
    const std::string text = readFile(savePath);

    WriteData read;
    ASSERT_TRUE(read.loadInfo());
    EXPECT_EQ(read.x_userid, 4711);
    EXPECT_EQ(read.userProp, written.userProp);
    EXPECT_EQ(read.x_isFirstLaunch, 0);
    EXPECT_EQ(read.maxLev, written.maxLev);
    EXPECT_EQ(read.prompt, written.prompt);
    EXPECT_EQ(read.x_gold, 99999);
    EXPECT_EQ(read.x_gameTime, 4000000000u);
    EXPECT_EQ(read.x_HP, 0);
    EXPECT_EQ(read.x_HP_second, 1773531000u);
    EXPECT_EQ(read.x_nickname, written.x_nickname);
    EXPECT_EQ(read.x_maxActiveLevelID, 8);
    EXPECT_EQ(read.x_maxFinishSmallLevelID, 7);
    EXPECT_EQ(read.x_maxOpenLargeID, 3);
    EXPECT_EQ(read.x_musicFlag, 0);
    EXPECT_EQ(read.x_LastLotteryTime, -5);
    EXPECT_EQ(read.x_soundFlag, 0);

    // Saving what was just read must give the same bytes, which also covers fields not compared
    // one by one above, such as x_diamond.
    ASSERT_TRUE(read.saveInfo());
    EXPECT_EQ(readFile(savePath), text);
}

TEST_F(SaveFile, MissingFileIsAFirstLaunch) {
    // The fixed clock makes the x_HP_second that the load writes predictable; TearDown goes back
    // to system time.
    Clock::set(1773531000);
    WriteData save;
    ASSERT_TRUE(save.loadInfo());
    const std::string text = readFile(savePath);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind("{\"x_userid\":0,\"userProp\":[],\"x_isFirstLaunch\":1,\"maxLev\":[{\"x_smallChapterInfo\":"
                         "[{\"m_chapterID\":1,\"m_maxStarNum\":0,", 0), 0u) << text;
    EXPECT_NE(text.find("\"x_HP_second\":1773531000,"), std::string::npos) << text;
    // The fixture's fourth chapter has no levels but still gets an entry.
    EXPECT_EQ(save.maxLev.size(), 4u);
}

TEST_F(SaveFile, UnreadableFileIsKeptBesideAndTheReadStopsAtTheBadKey) {
    WriteData good;
    fillEverything(good);
    const std::string full = JsonUtil::writeJsonStr(good);
    // Cuts from the comma before the key to the next comma or closing brace after its colon. For
    // x_soundFlag, the last field, the cut ends just before the final brace, which stays.
    auto without = [&](const std::string& key) {
        std::string text = full;
        size_t at = text.find(",\"" + key + "\":");
        size_t next = text.find_first_of(",}", text.find(':', at + 1) + 1);
        return text.erase(at, next - at);
    };
    struct Case {
        const char* what;
        std::string text;
        int goldAfter;      // x_gold is read before x_soundFlag, after x_isFirstLaunch
        // The complete text stores 0 and the default is 1, so 1 in each row shows that the read
        // stopped before this field, even when only x_diamond was taken out.
        char soundAfter;
    } cases[] = {
        {"lacking x_soundFlag", without("x_soundFlag"), 99999, 1},
        {"lacking x_diamond", without("x_diamond"), 99999, 1},
        {"lacking userProp", without("userProp"), 100, 1},
        {"cut short", full.substr(0, full.size() / 2), 100, 1},
        {"a string for a number", std::string(full).replace(full.find("99999"), 5, "\"x\""), 100, 1},
        {"empty", "", 100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(savePath, c.text);
        // Drops the copy kept by the previous case, so that the check below can only see this
        // case's file. Nothing happens when there is none.
        std::filesystem::remove(savePath + ".bad");
        WriteData save;
        logSetQuiet(true);
        logCaptureBegin();
        EXPECT_FALSE(save.loadInfo());
        auto lines = logCaptureEnd();
        logSetQuiet(false);
        // An unreadable file is reported with exactly one log line.
        EXPECT_EQ(lines.size(), 1u);
        EXPECT_EQ(save.x_gold, c.goldAfter);
        EXPECT_EQ(save.x_soundFlag, c.soundAfter);
        // The unreadable file was moved aside whole, and what was read, repaired, took its place.
        EXPECT_EQ(readFile(savePath + ".bad"), c.text);
        // Reads the replacement straight from its text, without loadInfo, to show that it parses
        // in full and holds the values the load ended with.
        WriteData written;
        EXPECT_TRUE(JsonUtil::readJsonStr(readFile(savePath).c_str(), written));
        EXPECT_EQ(written.x_gold, c.goldAfter);
        ASSERT_TRUE(save.saveInfo());
        EXPECT_EQ(readFile(savePath + ".bad"), c.text);  // the copy survives the save
    }
    // With the key that stopped the read, everything before it was read: the userid is first.
    writeFile(savePath, without("x_soundFlag"));
    WriteData partly;
    logSetQuiet(true);
    EXPECT_FALSE(partly.loadInfo());
    logSetQuiet(false);
    EXPECT_EQ(partly.x_userid, 4711);
    EXPECT_EQ(partly.maxLev, good.maxLev);
    EXPECT_EQ(partly.x_LastLotteryTime, -5);
    EXPECT_EQ(partly.x_soundFlag, 1);
}

namespace {

// Ways a save can fail to reach the disk. Each sets the failure up and returns a function that
// takes it down again.
struct Failure {
    const char* what;
    // Returns whether the failure is in place. The test calls undo after a false result too, so
    // undo has to cope with a set-up that did not succeed.
    bool (*arrange)(const std::string& dir);
    void (*undo)(const std::string& dir);
    bool asOrdinaryUser = false;  // the super-user may write where others may not
};

// Saves as an ordinary user: in a child process that gave up the super-user's rights when the
// tests run as the super-user.
bool saveAsOrdinaryUser(WriteData& save) {
    if (geteuid() != 0) return save.saveInfo();
    // Rights given up by a process cannot be regained here, so a child gives them up and the tests
    // keep theirs. The child works on a copy of the save; only its exit status comes back.
    pid_t child = fork();
    if (child == 0) {
        // The group goes first: once the user id is changed, the process may no longer change its
        // group.
        bool dropped = setgid(65534) == 0 && setuid(65534) == 0;
        // _exit leaves without running the exit handlers or flushing the buffers inherited from
        // the test program.
        _exit(dropped && save.saveInfo() ? 0 : 1);
    }
    int status = 0;
    // A failed fork, a failed wait and a child killed by a signal all count as a save that did not
    // succeed.
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Lives outside the table because the entries are plain function pointers, whose lambdas cannot
// capture; it carries the limit from arrange to undo.
rlim_t savedLimit = RLIM_INFINITY;

const Failure failures[] = {
    {"disk full (file size limit)",
     [](const std::string&) {
         // Writing past the limit raises SIGXFSZ, which ends the process by default. With it
         // ignored, the write returns an error that the save can report.
         signal(SIGXFSZ, SIG_IGN);
         struct rlimit lim;
         getrlimit(RLIMIT_FSIZE, &lim);
         savedLimit = lim.rlim_cur;
         // The saved text is far longer than 64 bytes, so it cannot be written whole. Only the
         // soft limit is lowered, since an ordinary user could not raise the hard one again.
         lim.rlim_cur = 64;
         return setrlimit(RLIMIT_FSIZE, &lim) == 0;
     },
     [](const std::string&) {
         struct rlimit lim;
         getrlimit(RLIMIT_FSIZE, &lim);
         lim.rlim_cur = savedLimit;
         setrlimit(RLIMIT_FSIZE, &lim);
     }},
    {"temporary name taken by a directory",
     [](const std::string& dir) { return std::filesystem::create_directory(dir + "writeData.txt.tmp"); },
     [](const std::string& dir) { std::filesystem::remove(dir + "writeData.txt.tmp"); }},
    {"read-only directory",
     [](const std::string& dir) { return ::chmod(dir.c_str(), 0555) == 0; },
     [](const std::string& dir) { ::chmod(dir.c_str(), 0755); },
     true},
};

}  // namespace

TEST_F(SaveFile, FailedSaveKeepsThePreviousFile) {
    WriteData save;
    fillEverything(save);
    ASSERT_TRUE(save.saveInfo());
    const std::string before = readFile(savePath);
    int tried = 0;
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.what);
        if (!f.arrange(dir)) {
            f.undo(dir);
            continue;
        }
        ++tried;
        // Makes the state differ from the file, so a save that got through would change the text
        // compared below.
        save.x_gold = 5;
        save.userProp.push_back({0, 50, 9});
        bool ok = f.asOrdinaryUser ? saveAsOrdinaryUser(save) : save.saveInfo();
        // Undone before the checks, because the size limit holds for every file this process
        // writes, redirected test output included.
        f.undo(dir);
        EXPECT_FALSE(ok);
        EXPECT_EQ(readFile(savePath), before);
        EXPECT_EQ(save.x_gold, 5);  // the state in memory stays
        // Takes the list back to two entries; only the gold is left to restore after the loop.
        save.userProp.pop_back();
    }
    // Catches a failure that could not be arranged and was skipped.
    EXPECT_EQ(tried, 3);
    save.x_gold = 99999;
    ASSERT_TRUE(save.saveInfo());
    // The state is again the one saved first, so the text must match; this also shows that saving
    // works once the failures are gone.
    EXPECT_EQ(readFile(savePath), before);
    EXPECT_FALSE(exists(savePath + ".tmp"));
}

TEST_F(SaveFile, TestOverrideFinishesLevelsAtLoad) {
    struct Case {
        long long forced;   // x_forceFinishSmallID, 0: absent
        int finishedBefore;
        int finishedAfter;
        // The level after the last finished one, but no higher than the fixture's last level: 5
        // finished gives 6, 8 finished gives 8.
        int activeAfter;
    } cases[] = {
        {0, 0, 0, 1},
        {-3, 0, 0, 1},
        {5, 0, 5, 6},
        {5, 5, 5, 6},   // not above what was finished already; the level after it opens
        {8, 2, 8, 8},   // the last level
    };
    // This table belongs to the process-wide session, so an entry left in it would reach later
    // loads.
    Table::tagTable& overrides = Session::sharedSession()->testTable;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "forced " << c.forced << " after " << c.finishedBefore);
        WriteData stored;
        stored.init();
        // The stored active level stays at 1, so the 6 expected for {5, 5} has to come from the
        // load.
        stored.x_maxFinishSmallLevelID = c.finishedBefore;
        ASSERT_TRUE(stored.saveInfo());
        overrides.clearAll();
        if (c.forced != 0) overrides["x_forceFinishSmallID"].setInteger(c.forced);
        WriteData save;
        EXPECT_TRUE(save.loadInfo());
        // Cleared before the second load, so the level read there comes from the file and not from
        // the override applied again.
        overrides.clearAll();
        EXPECT_EQ(save.x_maxFinishSmallLevelID, c.finishedAfter);
        EXPECT_EQ(save.x_maxActiveLevelID, c.activeAfter);
        WriteData reread;
        ASSERT_TRUE(reread.loadInfo());
        EXPECT_EQ(reread.x_maxActiveLevelID, c.activeAfter);  // written at once
    }
}
