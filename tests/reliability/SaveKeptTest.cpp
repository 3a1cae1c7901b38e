// The save is read from where it was written, whatever the working directory and however the
// paths were given, and an unreadable save is never lost: it is moved aside under a name no
// earlier copy holds, also on a full disk, and when no name is free nothing is written over it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "JsonUtil.h"
#include "WriteData.h"
#include "engine/base/Log.h"
#include "engine/resources/FileUtil.h"
#include "tests/support/PlayerProcess.h"
#include "tests/support/TextFiles.h"

namespace fs = std::filesystem;
using testfiles::readFile;
using testfiles::writeFile;

using testfiles::makeTempDir;

namespace {

const std::string kSource = ORBFLICK_SOURCE_DIR;
const char* const kClock = "1766491200";  // 2025-12-23 12:00 UTC


bool reads(const std::string& text, WriteData& into) { return !text.empty() && JsonUtil::readJsonStr(text.c_str(), into); }

const smallChapterInfo* levelIn(WriteData& save, int id) { return save.getsmallChapterInfo(id); }

// Every path on the command line relative to the working directory: the save written by the
// first start is read by the second and the third, the pictures load from a relative resource
// root, and the screenshot and the input log land beside the working directory.
TEST(SavePaths, RelativePathsReadTheSameSaveOnEveryStart) {
    if (!player::built()) GTEST_SKIP() << "the desktop player is not built";
    fs::path cwd = makeTempDir("relpaths");
    ASSERT_FALSE(cwd.empty());
    const std::string resources = fs::relative(kSource, cwd).string();
    ASSERT_FALSE(fs::path(resources).is_absolute());
    auto start = [&](std::vector<std::string> args) {
        std::vector<std::string> all{"--headless", "--save-dir", "saves", "--resources", resources};
        all.insert(all.end(), args.begin(), args.end());
        return player::run(all, cwd, cwd / "player.out");
    };

    player::Run first = start({"--level", "1", "--autoplay", "--clock", kClock, "--record", "moves.log",
                               "--screenshot", "shot.png"});
    ASSERT_TRUE(first.exited && first.status == 0) << first.output;
    for (const char* missing : {"not found", "cannot load", "could not be read"})
        EXPECT_EQ(first.output.find(missing), std::string::npos) << first.output;
    EXPECT_TRUE(fs::is_regular_file(cwd / "shot.png"));
    EXPECT_TRUE(fs::is_regular_file(cwd / "moves.log"));
    WriteData afterFirst;
    ASSERT_TRUE(reads(readFile((cwd / "saves" / WriteData::kFileName).string()), afterFirst));
    ASSERT_NE(levelIn(afterFirst, 1), nullptr);
    const int stars = levelIn(afterFirst, 1)->m_maxStarNum;
    EXPECT_GE(stars, 1);

    // The level again from the log (won or not: the hints it answered are not shown twice); a
    // log that cannot be read would stop the start with status 2.
    player::Run second = start({"--replay", "moves.log"});
    EXPECT_TRUE(second.exited && (second.status == 0 || second.status == 1)) << second.output;
    player::Run third = start({"--frames", "30"});
    EXPECT_TRUE(third.exited && third.status == 0) << third.output;
    for (const player::Run* run : {&second, &third})
        EXPECT_EQ(run->output.find("could not be read"), std::string::npos) << run->output;

    WriteData afterThird;
    ASSERT_TRUE(reads(readFile((cwd / "saves" / WriteData::kFileName).string()), afterThird));
    ASSERT_NE(levelIn(afterThird, 1), nullptr);
    EXPECT_EQ(levelIn(afterThird, 1)->m_maxStarNum, stars);
    EXPECT_GE(afterThird.x_maxActiveLevelID, 2);
    EXPECT_FALSE(fs::exists(cwd / "saves" / "writeData.txt.bad"));
    fs::remove_all(cwd);
}

// A directory given relative to the working directory stays where it was when it was given.
// Two runs on one save directory would each write their own state over the other's progress
// (a level won in one undone by the next change in the other). While a run holds it, a second
// player is refused before it reads or writes anything; once the first has stopped it starts.
TEST(SavePaths, ASecondRunOnTheSameSaveDirectoryIsRefusedUntilTheFirstStops) {
    if (!player::built()) GTEST_SKIP() << "the desktop player is not built";
    fs::path cwd = makeTempDir("claim");
    ASSERT_FALSE(cwd.empty());
    const std::string saves = (cwd / "saves").string();
    auto play = [&] {
        return player::run({"--headless", "--save-dir", saves, "--resources", kSource, "--level", "1", "--autoplay",
                            "--clock", kClock},
                           cwd, cwd / "player.out");
    };
    player::Run won = play();
    ASSERT_TRUE(won.exited && won.status == 0) << won.output;
    const std::string saved = readFile(saves + "/writeData.txt");
    ASSERT_FALSE(saved.empty());

    GameDriver first;   // a run holding the directory, as a window left open does
    DriverSettings settings;
    settings.resources = kSource;
    settings.saveDir = saves;
    std::string error;
    ASSERT_TRUE(first.start(settings, error)) << error;
    player::Run second = play();
    EXPECT_TRUE(second.exited && second.status == 2) << second.output;
    EXPECT_NE(second.output.find("another orbflick is running with the save directory"), std::string::npos)
        << second.output;
    EXPECT_EQ(readFile(saves + "/writeData.txt"), saved) << "the refused run wrote the save";

    first.stop();
    player::Run third = play();
    EXPECT_TRUE(third.exited && third.status == 0) << third.output;
}

TEST(SavePaths, DirectoriesStayPutWhenTheWorkingDirectoryChanges) {
    fs::path base = makeTempDir("chdir");
    ASSERT_FALSE(base.empty());
    const fs::path before = fs::current_path();
    fs::create_directory(base / "elsewhere");
    fs::current_path(base);
    FileUtil& files = FileUtil::instance();
    const std::string oldWritable = files.writableDir();
    const std::vector<std::string> oldPaths = files.searchPaths();
    ASSERT_TRUE(files.setWritableDir("./saves"));
    files.setResourceRoot("res-root");
    fs::current_path(base / "elsewhere");
    EXPECT_EQ(files.writableDir(), (base / "saves").string() + "/");
    EXPECT_EQ(files.searchPaths().front(), (base / "res-root").string() + "/");
    EXPECT_EQ(FileUtil::absolutePath("a/b"), (base / "elsewhere" / "a/b").string());
    EXPECT_EQ(FileUtil::absolutePath("/x/y"), "/x/y");
    EXPECT_EQ(FileUtil::absolutePath(""), "");
    fs::current_path(before);
    files.setWritableDir(oldWritable);
    files.setResourceRoot(oldPaths.front());
    for (size_t i = 1; i < oldPaths.size(); ++i) files.addSearchPath(oldPaths[i]);
    fs::remove_all(base);
}

class SaveKept : public ::testing::Test {
protected:
    void SetUp() override {
        oldWritable = FileUtil::instance().writableDir();
        oldPaths = FileUtil::instance().searchPaths();
        FileUtil::instance().setResourceRoot(ORBFLICK_FIXTURES "/save");
        dir = makeTempDir("savekept");
        ASSERT_FALSE(dir.empty());
        ASSERT_TRUE(FileUtil::instance().setWritableDir(dir.string()));
        path = WriteData::savePath();
        WriteData good;
        good.init();
        good.x_gold = 4321;
        damaged = JsonUtil::writeJsonStr(good);
        damaged.resize(damaged.size() / 2);  // cut in half
    }
    void TearDown() override {
        fs::remove_all(dir);
        FileUtil::instance().setWritableDir(oldWritable);
        FileUtil::instance().setResourceRoot(oldPaths.front());
        for (size_t i = 1; i < oldPaths.size(); ++i) FileUtil::instance().addSearchPath(oldPaths[i]);
    }
    // Loads as a start of the game does; its log lines go to `lines`.
    bool start(std::vector<std::string>* lines = nullptr) {
        WriteData save;
        logSetQuiet(true);
        logCaptureBegin();
        bool ok = save.loadInfo();
        std::vector<std::string> got = logCaptureEnd();
        logSetQuiet(false);
        if (lines) *lines = got;
        return ok;
    }
    std::vector<std::string> keptNames() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
            std::string name = entry.path().filename().string();
            if (name.rfind("writeData.txt.bad", 0) == 0) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string oldWritable;
    std::vector<std::string> oldPaths;
    fs::path dir;
    std::string path, damaged;
};

TEST_F(SaveKept, TheUnreadableSaveIsMovedAsideUnderAFreeNameAndTheNextStartsReadTheRepairedOne) {
    struct Case {
        const char* what;
        void (*arrange)(const fs::path& dir);
        const char* keptAs;
        std::vector<std::string> names;  // every kept name afterwards
    } cases[] = {
        {"nothing in the way", [](const fs::path&) {}, "writeData.txt.bad", {"writeData.txt.bad"}},
        {"a directory in the kept copy's place",
         [](const fs::path& d) { fs::create_directory(d / "writeData.txt.bad"); }, "writeData.txt.bad.2",
         {"writeData.txt.bad", "writeData.txt.bad.2"}},
        {"an earlier kept copy",
         [](const fs::path& d) {
             writeFile((d / "writeData.txt.bad").string(), "older");
             writeFile((d / "writeData.txt.bad.2").string(), "old");
         },
         "writeData.txt.bad.3", {"writeData.txt.bad", "writeData.txt.bad.2", "writeData.txt.bad.3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& name : keptNames()) fs::remove_all(dir / name);
        c.arrange(dir);
        writeFile(path, damaged);
        std::vector<std::string> lines;
        EXPECT_FALSE(start(&lines));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.keptAs), std::string::npos) << lines[0];
        EXPECT_EQ(readFile((dir / c.keptAs).string()), damaged);
        // Two more starts read the repaired save and keep every copy as it is.
        for (int again = 0; again < 2; ++again) EXPECT_TRUE(start());
        WriteData live;
        EXPECT_TRUE(reads(readFile(path), live));
        EXPECT_EQ(readFile((dir / c.keptAs).string()), damaged);
        EXPECT_EQ(keptNames(), c.names);
    }
    EXPECT_EQ(readFile((dir / "writeData.txt.bad").string()), "older");
    EXPECT_EQ(readFile((dir / "writeData.txt.bad.2").string()), "old");
}

TEST_F(SaveKept, WithNoFreeNameTheDamagedFileIsNeverWrittenOverInThatRun) {
    fs::create_directory(dir / "writeData.txt.bad");
    for (int n = 2; n <= 100; ++n) fs::create_directory(dir / ("writeData.txt.bad." + std::to_string(n)));
    writeFile(path, damaged);
    WriteData save;
    logSetQuiet(true);
    logCaptureBegin();
    EXPECT_FALSE(save.loadInfo());
    save.increaseGlod(10, true);
    save.updateHP(-1, true);
    EXPECT_FALSE(save.saveInfo());
    std::vector<std::string> lines = logCaptureEnd();
    logSetQuiet(false);
    ASSERT_EQ(lines.size(), 1u) << "said once";
    EXPECT_NE(lines[0].find("nothing is saved"), std::string::npos) << lines[0];
    EXPECT_EQ(readFile(path), damaged);
    EXPECT_FALSE(fs::exists(dir / "writeData.txt.bad.101"));
}

// A copy would need as much room again as the save; a rename needs none.
TEST_F(SaveKept, AFullDiskStillKeepsTheWholeUnreadableFile) {
    std::string big = damaged + std::string(8000, ' ');  // unreadable, and larger than the limit
    writeFile(path, big);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit fsize{1024, 1024};
        if (::setrlimit(RLIMIT_FSIZE, &fsize) != 0) _exit(5);
        WriteData save;
        logSetQuiet(true);
        _exit(save.loadInfo() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(readFile((dir / "writeData.txt.bad").string()), big);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

}  // namespace
