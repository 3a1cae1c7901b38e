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

namespace testgame {

inline bool& switched() {
    static bool value = false;
    return value;
}

// Reads the configuration, the chapter table's levels, the strings and the save from the
// current resource folders, as a start does.
inline void readGame() {
    Session* session = Session::sharedSession();   // the first time, this reads everything
    ChapterDataToJson* chapters = ChapterDataToJson::Instance();
    session->init();
    // The configuration's chapters are read again in place; their levels come from the table.
    for (ChapterData& chapter : chapters->getChapterDataArray()) chapter.subChapters.clear();
    chapters->readFile();
    StaticData::sharedStaticData()->init();
    *WriteData::instance() = WriteData();
    WriteData::instance()->loadInfo();
}

// Makes `root` the resource root (with `more` searched after it) and reads its game.
inline void useGame(const std::string& root, const std::vector<std::string>& more = {}) {
    FileUtil::instance().setResourceRoot(root);
    for (const std::string& dir : more) FileUtil::instance().addSearchPath(dir);
    readGame();
    switched() = true;
}

// After a test that read a game of its own, the shipped game from the default folders again.
class GameState : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { paths_ = FileUtil::instance().searchPaths(); }
    void OnTestEnd(const ::testing::TestInfo&) override {
        if (!switched()) return;
        switched() = false;
        if (paths_.empty()) return;
        FileUtil::instance().setResourceRoot(paths_.front());
        for (std::size_t i = 1; i < paths_.size(); ++i) FileUtil::instance().addSearchPath(paths_[i]);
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
