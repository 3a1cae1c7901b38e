// The session: start-up (window metrics, configuration, test overrides, prompts already shown),
// guides, and selecting a level.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>

#include <filesystem>
#include <string>
#include <vector>

#include "ChapterDataToJson.h"
#include "JsonUtil.h"
#include "SaveTestEnv.h"
#include "Session.h"
#include "WriteData.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"

using savetest::Env;

namespace {

template <class T>
std::vector<int> ids(const std::vector<T>& records) {
    std::vector<int> out;
    for (const T& r : records) out.push_back(r.id);
    return out;
}

// The session and the save data are made once per process, so a start-up is checked in a fresh
// run of this program that executes only the given (disabled) test; true when it passed.
bool passesInFreshProcess(const std::string& test, const std::string& saveDir) {
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string command = "ORBFLICK_STARTUP_DIR='" + saveDir + "' '" + self +
                          "' --gtest_also_run_disabled_tests --gtest_filter=" + test;
    return std::system(command.c_str()) == 0;
}

}  // namespace

// Run by SessionStartup.* in a child process; the writable directory is prepared by the parent.
TEST(SessionStartupChild, DISABLED_Start) {
    const char* dir = getenv("ORBFLICK_STARTUP_DIR");
    ASSERT_NE(dir, nullptr);
    FileUtil::instance().setResourceRoot(ORBFLICK_FIXTURES "/save");
    FileUtil::instance().setWritableDir(dir);
    // The window in pixels and the screen the session must see, in design units.
    float pixelsW = 960, pixelsH = 1700, screenW = 480, screenH = 850;
    if (const char* window = getenv("ORBFLICK_STARTUP_WINDOW"))
        ASSERT_EQ(std::sscanf(window, "%fx%f=%fx%f", &pixelsW, &pixelsH, &screenW, &screenH), 4);
    Director::instance().setWindowSize(Size(pixelsW, pixelsH));
    // Whichever of the three is used first, the others are made on the way.
    std::string first = getenv("ORBFLICK_STARTUP_FIRST");
    if (first == "chapters") ChapterDataToJson::Instance();
    if (first == "save") WriteData::instance();
    Session* session = Session::sharedSession();

    // The screen in design units, whatever the pixels.
    EXPECT_EQ(session->screenWidth, screenW);
    EXPECT_EQ(session->screenHeight, screenH);
    EXPECT_EQ(session->bubbleScale, 0.98125f);
    EXPECT_EQ(session->bubbleWidth, 49.5f);
    EXPECT_EQ(session->bubbleHeight, 46.0f);
    EXPECT_EQ(session->getSelectedLargeLevel(), 1);
    EXPECT_EQ(session->getSelectedSmallLevel(), 1);

    // The parent says which prompts must remain and where the override leaves the save.
    const PromptData& prompts = session->getGameConfig().promptData;
    std::string left;
    for (int id : ids(prompts.promptProps)) left += std::to_string(id) + " ";
    for (int id : ids(prompts.promptNewBalls)) left += std::to_string(id) + " ";
    for (int id : ids(prompts.promptShootBalls)) left += std::to_string(id) + " ";
    for (int id : ids(prompts.promptGuides)) left += std::to_string(id) + " ";
    EXPECT_EQ(left, getenv("ORBFLICK_STARTUP_PROMPTS"));
    WriteData* save = WriteData::instance();
    std::string levels = std::to_string(save->x_maxFinishSmallLevelID) + "/" + std::to_string(save->x_maxActiveLevelID);
    for (const maxChapterInfo& chapter : save->maxLev) levels += " " + std::to_string(chapter.x_smallChapterInfo.size());
    EXPECT_EQ(levels, getenv("ORBFLICK_STARTUP_LEVELS"));
    WriteData reread;
    ASSERT_TRUE(reread.loadInfo());
    EXPECT_EQ(reread.x_maxActiveLevelID, save->x_maxActiveLevelID);
}

TEST(SessionStartup, DropsPromptsAlreadyShownAndAppliesOverrides) {
    struct Case {
        const char* what;
        const char* first;      // what start-up code asks for first: session, chapters or save
        const char* saveFile;   // prompt ids of the stored save; null: first launch
        const char* testFile;   // game_test.txt, null: none
        const char* prompts;    // ids left, in file order: props, new balls, shoot balls, guides
        const char* levels;     // finished / active level, then the levels of each stored chapter
    } cases[] = {
        {"first launch", "session", nullptr, nullptr, "11 12 13 21 22 31 32 41 42 ", "0/1 3 3 2 0"},
        {"first launch with override", "session", nullptr, "{\"x_forceFinishSmallID\":3}",
         "11 12 13 21 22 31 32 41 42 ", "3/4 3 3 2 0"},
        {"first launch, chapters first", "chapters", nullptr, nullptr, "11 12 13 21 22 31 32 41 42 ", "0/1 3 3 2 0"},
        {"first launch, save first", "save", nullptr, nullptr, "11 12 13 21 22 31 32 41 42 ", "0/1 3 3 2 0"},
        // Guides are not filtered even when their id was stored. The stored saves hold no
        // chapters: the load gives them one entry per chapter and level of the table.
        {"prompts shown", "session", "[12,21,41,32]", "{\"x_forceFinishSmallID\":4}", "11 13 22 31 41 42 ", "4/5 3 3 2 0"},
        {"prompts shown, save first", "save", "[12,21,41,32]", nullptr, "11 13 22 31 41 42 ", "0/1 3 3 2 0"},
        {"prompts shown, chapters first", "chapters", "[11,12,13,21,22,31,32]", nullptr, "41 42 ", "0/1 3 3 2 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = savetest::makeTempDir();
        ASSERT_FALSE(dir.empty());
        if (c.saveFile) {
            WriteData stored;
            stored.init(std::vector<ChapterData>{});
            std::string text = JsonUtil::writeJsonStr(stored);
            text.replace(text.find("\"prompt\":[]"), 11, std::string("\"prompt\":") + c.saveFile);
            savetest::writeFile(dir + "writeData.txt", text);
        }
        if (c.testFile) savetest::writeFile(dir + "game_test.txt", c.testFile);
        setenv("ORBFLICK_STARTUP_FIRST", c.first, 1);
        setenv("ORBFLICK_STARTUP_PROMPTS", c.prompts, 1);
        setenv("ORBFLICK_STARTUP_LEVELS", c.levels, 1);
        EXPECT_TRUE(passesInFreshProcess("SessionStartupChild.DISABLED_Start", dir));
        std::filesystem::remove_all(dir);
    }
}

TEST(SessionStartup, ScreenIsInDesignUnitsWhateverTheWindow) {
    // pixels = design screen; the width is always 480, the height follows the window's shape.
    for (const char* window : {"480x800=480x800", "960x1600=480x800", "480x900=480x900", "720x1200=480x800",
                               "1080x1920=480x853.333313"}) {
        SCOPED_TRACE(window);
        std::string dir = savetest::makeTempDir();
        ASSERT_FALSE(dir.empty());
        setenv("ORBFLICK_STARTUP_WINDOW", window, 1);
        setenv("ORBFLICK_STARTUP_FIRST", "session", 1);
        setenv("ORBFLICK_STARTUP_PROMPTS", "11 12 13 21 22 31 32 41 42 ", 1);
        setenv("ORBFLICK_STARTUP_LEVELS", "0/1 3 3 2 0", 1);
        EXPECT_TRUE(passesInFreshProcess("SessionStartupChild.DISABLED_Start", dir));
        std::filesystem::remove_all(dir);
    }
    unsetenv("ORBFLICK_STARTUP_WINDOW");
}

class SessionTest : public Env {};

TEST_F(SessionTest, GuidesAreFoundById) {
    Session* session = Session::sharedSession();
    const PromptGuide* guide = session->getPromptGuide(42);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->x, 110);
    EXPECT_EQ(guide->strDesc, "g42");
    EXPECT_EQ(session->getPromptGuide(43), nullptr);
    EXPECT_EQ(session->getPromptGuide(11), nullptr);  // a prop prompt's id is not a guide's
}

TEST_F(SessionTest, SelectingALevelSelectsItsChapter) {
    Session* session = Session::sharedSession();
    session->setSelectedLargeLevel(1);
    session->oldStarNum = 2;
    session->newStarNum = 3;
    session->setSelectedSmallLevel(7);
    EXPECT_EQ(session->getSelectedSmallLevel(), 7);
    EXPECT_EQ(session->getSelectedLargeLevel(), 3);
    EXPECT_EQ(session->oldStarNum, 0);
    EXPECT_EQ(session->newStarNum, 0);

    session->oldStarNum = 2;
    logSetQuiet(true);
    logCaptureBegin();
    session->setSelectedSmallLevel(99);
    auto lines = logCaptureEnd();
    logSetQuiet(false);
    EXPECT_EQ(session->getSelectedSmallLevel(), 99);
    EXPECT_EQ(session->getSelectedLargeLevel(), 3);
    EXPECT_EQ(session->oldStarNum, 2);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "================ERROR==============");
    EXPECT_NE(lines[1].find("99"), std::string::npos);
    EXPECT_EQ(lines[2], "================ERROR==============");
}
