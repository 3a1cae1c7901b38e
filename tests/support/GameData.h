#pragma once
// The game data a fixture plays with, read into the process-wide configuration. All tests of a
// program may share one process, and fixtures use different games (the shipped content and the
// small fixture games under tests/fixtures): each such fixture reads its game in its SetUp, and
// after its test the shipped game is read again, as a fresh process would have it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChapterDataToJson.h"
#include "Session.h"
#include "StaticData.h"
#include "WriteData.h"
#include "engine/resources/FileUtil.h"
#include "tests/support/ProgramState.h"

namespace testgame {

inline bool& switched() {
    static bool value = false;
    return value;
}

// Reads the configuration, the chapter table's levels and the strings from the current
// resource folders, as a start does.
inline void readGame() {
    Session* session = Session::sharedSession();   // the first time, this reads everything
    ChapterDataToJson* chapters = ChapterDataToJson::Instance();
    session->init();
    // The configuration's chapters are read again in place; their levels come from the table.
    for (ChapterData& chapter : chapters->getChapterDataArray()) chapter.subChapters.clear();
    chapters->readFile();
    StaticData::sharedStaticData()->init();
}

// Makes `root` the resource root (with `more` searched after it) and reads its game.
inline void useGame(const std::string& root, const std::vector<std::string>& more = {}) {
    FileUtil::instance().setResourceRoot(root);
    for (const std::string& dir : more) FileUtil::instance().addSearchPath(dir);
    readGame();
    // The save, with an entry for every level of this game's table.
    *WriteData::instance() = WriteData();
    WriteData::instance()->loadInfo();
    switched() = true;
}

// After a test that read a game of its own, the shipped game from the default folders again.
class GameState : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { paths_ = FileUtil::instance().searchPaths(); }
    void OnTestEnd(const ::testing::TestInfo&) override {
        if (!switched()) return;
        switched() = false;
        testprogram::setSearchPaths(paths_);
        readGame();
    }

private:
    std::vector<std::string> paths_;
};

inline bool installGameState() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new GameState);
    return true;
}

}  // namespace testgame
