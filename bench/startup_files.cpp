// What start-up reads from disk before the first screen: the three shipped data files (the game
// configuration, the small levels attached to their chapters, the level maps) and the save file
// of a player who has played every level, read as the game reads them.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ChapterDataToJson.h"
#include "FileCSV.h"
#include "GameConfig.h"
#include "LeveMapData.h"
#include "Session.h"
#include "WriteData.h"
#include "engine/resources/FileUtil.h"

namespace {

// Every level of every chapter played, with stars and scores, props and prompts.
void fillPlayedGame(WriteData& save, const std::vector<ChapterData>& chapters) {
    save.init(chapters);
    int last = 0;
    for (maxChapterInfo& chapter : save.maxLev)
        for (smallChapterInfo& level : chapter.x_smallChapterInfo) {
            level.m_maxStarNum = 1 + level.m_chapterID % 3;
            level.m_todayStarNum = level.m_maxStarNum;
            level.m_curScore = 1000 + 37 * level.m_chapterID;
            level.m_maxScore = 2000 + 41 * level.m_chapterID;
            last = std::max(last, level.m_chapterID);
        }
    for (int id = 1; id <= 30; ++id) save.prompt.push_back(id);
    save.x_gold = 54321;
    save.x_maxActiveLevelID = last;
    save.x_maxFinishSmallLevelID = last;
    save.x_maxOpenLargeID = int(chapters.size());
}

void BM_StartUpFiles(benchmark::State& state) {
    FileUtil& files = FileUtil::instance();
    files.setResourceRoot(ORBFLICK_SOURCE_DIR);
    std::string pattern = (std::filesystem::temp_directory_path() / "orbflick-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()) || !files.setWritableDir(pattern)) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::string gameConfig = files.fullPath("data/gameConfig.txt");
    const std::string chapterConfig = files.fullPath("data/chapterConfig.csv");
    const std::string mapBubble = files.fullPath("data/mapBubble.csv");
    if (gameConfig.empty() || chapterConfig.empty() || mapBubble.empty()) {
        state.SkipWithError("the shipped data files are missing");
        return;
    }
    Session::sharedSession();  // the session the save's loading consults
    {
        WriteData played;
        fillPlayedGame(played, ChapterDataToJson::Instance()->getChapterDataArray());
        if (!played.saveInfo()) {
            state.SkipWithError("the save file could not be written");
            return;
        }
    }
    size_t levels = 0, maps = 0;
    for (auto _ : state) {
        GameConfig config;
        bool ok = config.readFile(gameConfig.c_str());
        ChapterDataToJson chapters(config.chapterData, chapterConfig.c_str());
        ok = chapters.readFile() && ok;
        std::vector<LeveMapData> rows;
        ok = FileCSV::ReadCsvFile(mapBubble.c_str(), rows, 1) && ok;
        WriteData save;
        ok = save.loadInfo() && ok;
        if (!ok) {
            state.SkipWithError("a file did not read");
            return;
        }
        levels = 0;
        for (const ChapterData& c : config.chapterData) levels += c.subChapters.size();
        maps = rows.size();
        benchmark::DoNotOptimize(save.maxLev.data());
    }
    state.counters["levels"] = double(levels);
    state.counters["maps"] = double(maps);
    state.counters["save_bytes"] = double(std::filesystem::file_size(WriteData::savePath()));
    std::filesystem::remove_all(pattern);
}
BENCHMARK(BM_StartUpFiles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
