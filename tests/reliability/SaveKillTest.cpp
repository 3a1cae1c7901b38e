// The save file survives the game being killed at any moment of a save, and a disk that is
// full: writeData.txt always reads completely, and holds either the state before the save that
// was cut off or the state after it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChapterDataToJson.h"
#include "JsonUtil.h"
#include "WriteData.h"
#include "engine/resources/FileUtil.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string makeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orbflick-savekill-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    return made ? std::string(made) + "/" : std::string();
}

// Save number n is recognisable in every field it touches, so a file mixing two saves is caught.
std::string nicknameFor(unsigned n) {
    std::string name = "save " + std::to_string(n) + " ";
    while (name.size() < 6000) name += char('a' + n % 26);  // a file of several blocks
    return name;
}

void stamp(WriteData& save, unsigned n) {
    save.x_userid = int(n);
    save.x_gold = int(n % 99999);
    save.x_nickname = nicknameFor(n);
}

// The save number held by the file, or -1 when it does not read completely or mixes saves.
long savedNumber(const std::string& path) {
    std::string text = readFile(path);
    WriteData save;
    if (text.empty() || !JsonUtil::readJsonStr(text.c_str(), save)) return -1;
    unsigned n = unsigned(save.x_userid);
    if (save.x_gold != int(n % 99999) || save.x_nickname != nicknameFor(n)) return -1;
    return long(n);
}

// The game side: loads the save as the game does, then saves new states without pause and
// reports each finished save's number on `report`. Never returns.
[[noreturn]] void saveForever(int report) {
    WriteData save;
    if (!save.loadInfo()) _exit(3);
    unsigned n = unsigned(save.x_userid);
    for (;;) {
        stamp(save, ++n);
        if (!save.saveInfo()) _exit(4);
        if (::write(report, &n, sizeof n) != sizeof n) _exit(5);
    }
}

// One round: `game` runs in a child process that is killed after `delayMicros`; `reported`
// becomes the last number the child reported before it died (unchanged if none).
void killRound(void (*game)(int report), int delayMicros, int round, long& reported) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeEnds[0]);
        game(pipeEnds[1]);
        _exit(6);
    }
    ::close(pipeEnds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    unsigned n;
    while (::read(pipeEnds[0], &n, sizeof n) == sizeof n) reported = long(n);
    ::close(pipeEnds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "round " << round << ": the saving process ended by itself with status " << status;
}

class SaveKill : public ::testing::Test {
protected:
    void SetUp() override {
        // Were the user's data directory ever looked up, it would be this empty one, which
        // TearDown finds untouched: making the tables loads (and may write) the save, so its
        // directory is set first.
        userData = makeTempDir();
        ASSERT_FALSE(userData.empty());
        ::setenv("XDG_DATA_HOME", userData.c_str(), 1);
        FileUtil::instance().setResourceRoot(ORBFLICK_FIXTURES "/save");
        dir = makeTempDir();
        ASSERT_FALSE(dir.empty());
        ASSERT_TRUE(FileUtil::instance().setWritableDir(dir));
        // The game has its tables by the time it saves: the children inherit them.
        ChapterDataToJson::Instance();
        path = WriteData::savePath();
        WriteData first;
        stamp(first, 0);
        ASSERT_TRUE(first.saveInfo());
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        EXPECT_TRUE(std::filesystem::is_empty(userData)) << "the test wrote into the user's data directory";
        std::filesystem::remove_all(userData);
    }

    std::string userData, dir, path;
};

TEST_F(SaveKill, KilledAtRandomMomentsTheFileHoldsTheStateBeforeOrAfterTheCutSave) {
    std::mt19937 random(18);
    std::uniform_int_distribution<int> delayMicros(0, 30000);
    long before = savedNumber(path);
    ASSERT_EQ(before, 0);
    int cutMidway = 0;  // rounds where the file already held the save whose report was lost
    for (int round = 0; round < 200; ++round) {
        long reported = before;  // the last save the game finished and reported
        ASSERT_NO_FATAL_FAILURE(killRound(saveForever, delayMicros(random), round, reported));
        long held = savedNumber(path);
        ASSERT_TRUE(held == reported || held == reported + 1)
            << "round " << round << ": the file holds save " << held << " after save " << reported
            << " was the last one reported";
        if (held == reported + 1) ++cutMidway;
        before = held;
    }
    // The rounds really did interrupt running saves, not only idle moments.
    EXPECT_GT(before, 200);
    std::printf("200 kills, %ld saves, %d killed after the rename and before the report\n", before, cutMidway);
}

// The game side as the game's hosts run it, saves handed to the writer thread: a frame of play
// changes the state and saves it soon, 60 frames a second; each frame's number is reported once
// its save is handed over. Never returns.
[[noreturn]] void playForever(int report) {
    WriteData::writeOnThread(true);
    WriteData save;
    if (!save.loadInfo()) _exit(3);
    unsigned n = unsigned(save.x_userid);
    for (;;) {
        stamp(save, ++n);
        save.saveSoon();
        if (::write(report, &n, sizeof n) != sizeof n) _exit(5);
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
}

TEST_F(SaveKill, KilledWhileTheWriterThreadSavesTheFileIsCompleteAndAtMostAFrameBehindAsARule) {
    std::mt19937 random(28);
    std::uniform_int_distribution<int> delayMicros(0, 120000);
    long before = savedNumber(path);
    int withinAFrame = 0;
    for (int round = 0; round < 40; ++round) {
        long reported = before;
        ASSERT_NO_FATAL_FAILURE(killRound(playForever, delayMicros(random), round, reported));

        // Complete, never older than before, never ahead of what was handed over; and, where a
        // write takes less than a frame, the last frame's state, the one before it (its write cut
        // off or waiting its turn) or the next one (handed over just before the kill). A busy
        // disk may put it further behind now and then; most rounds must meet the frame.
        long held = savedNumber(path);
        ASSERT_GE(held, 0) << "round " << round << ": the file does not read completely";
        ASSERT_TRUE(held >= before && held <= reported + 1)
            << "round " << round << ": the file holds save " << held << " after frame " << reported;
        if (held >= reported - 1) ++withinAFrame;
        before = held;
    }
    EXPECT_GE(withinAFrame, 30) << "of 40 rounds, the file was at most a frame behind";
    EXPECT_GT(before, 40) << "the rounds saved while they ran";
}

// The game side of a full disk: no file may grow past `limit` bytes. Exit 0 when a small save
// went through and a larger one was refused; 1 and 2 for the two ways that fails.
[[noreturn]] void saveOnFullDisk(rlim_t limit) {
    ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG, as a full disk fails
    rlimit fsize{limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &fsize) != 0) _exit(5);
    WriteData save;
    if (!save.loadInfo()) _exit(3);
    save.x_nickname = "a short name";
    if (!save.saveInfo()) _exit(1);  // fits: the limit alone does not stop every save
    stamp(save, 7);
    save.x_nickname += std::string(20000, 'z');
    if (save.saveInfo()) _exit(2);
    _exit(0);
}

TEST_F(SaveKill, AFullDiskKeepsTheOldSave) {
    // The old save as a loaded save writes it (with an entry for every level of the chapter
    // table this process knows), so the limit leaves room for a short name only.
    WriteData loaded;
    ASSERT_TRUE(loaded.loadInfo());
    ASSERT_TRUE(loaded.saveInfo());
    std::string old = readFile(path);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) saveOnFullDisk(rlim_t(old.size() + 64));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    ASSERT_EQ(WEXITSTATUS(status), 0) << "1: a small save failed, 2: a save past the limit was reported done";

    std::string now = readFile(path);
    WriteData save;
    ASSERT_TRUE(JsonUtil::readJsonStr(now.c_str(), save));
    EXPECT_EQ(save.x_nickname, "a short name");  // the last save that fitted
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

}  // namespace
