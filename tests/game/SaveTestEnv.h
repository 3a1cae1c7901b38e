#pragma once
// Shared set-up of the save-data and session tests: the small fixture game under
// tests/fixtures/save (four chapters; levels 1-3, 4-6 and 7-8 in chapters 1 to 3, none in
// chapter 4) and a fresh writable directory per test.
#include <gtest/gtest.h>

#include "tests/support/GameData.h"
#include "tests/support/TextFiles.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ChapterDataToJson.h"
#include "Session.h"
#include "engine/platform/Clock.h"
#include "engine/resources/FileUtil.h"

namespace savetest {

using testfiles::readFile;
using testfiles::writeFile;

inline bool exists(const std::string& path) { return std::filesystem::exists(path); }

// A new empty directory under the system's temporary directory, with a trailing '/'.
inline std::string makeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orbflick-save-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    return made ? std::string(made) + "/" : std::string();
}

// The fixture game read into the process-wide configuration; true when it is the fixture's.
inline bool useFixtureGame() {
    static std::string bootDir = makeTempDir();
    FileUtil::instance().setWritableDir(bootDir);
    testgame::useGame(ORBFLICK_FIXTURES "/save");   // as at start-up: the configuration and the save
    const auto& chapters = ChapterDataToJson::Instance()->getChapterDataArray();
    return chapters.size() == 4 && chapters[0].subChapters.size() == 3 &&
           chapters[2].subChapters.size() == 2 && chapters[3].subChapters.empty();
}

// Points the writable directory at a fresh directory for one test and removes it afterwards.
class Env : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(useFixtureGame()) << "the fixture game under tests/fixtures/save is read";
        dir = makeTempDir();
        ASSERT_FALSE(dir.empty());
        FileUtil::instance().setWritableDir(dir);
        savePath = dir + "writeData.txt";
    }
    void TearDown() override {
        Clock::useSystemTime();
        if (!dir.empty()) {
            ::chmod(dir.c_str(), 0755);
            std::filesystem::remove_all(dir);
        }
    }

    std::string dir;
    std::string savePath;
};

}  // namespace savetest
