// What start-up reads from disk before the first screen: the three shipped data files (the game
// configuration, the small levels attached to their chapters, the level maps) and the save file
// of a player who has played every level, read as the game reads them; and, for every file
// start-up reads, the same with the desktop player's check of the two tables before it starts
// (each read and checked once more), the resource configuration (data/resConfig.txt) and every
// sprite sheet description it names (XML property lists: frames registered, pictures sized from
// their headers, nothing decoded).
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
#include "ResouceManager.h"
#include "Session.h"
#include "StaticData.h"
#include "WriteData.h"
#include "engine/resources/FileUtil.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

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

// `sheets`: also the resource configuration and the sheet descriptions.
void startUpFiles(benchmark::State& state, bool sheets) {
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
    size_t frames = 0;
    for (auto _ : state) {
        if (sheets) {
            state.PauseTiming();   // what the last round registered goes, out of the timing
            SpriteFrameCache::instance().clear();
            TextureCache::instance().clear();
            state.ResumeTiming();
            std::string fault;
            bool read = ChapterDataToJson::checkTable(chapterConfig.c_str(), fault) &&
                        LeveMapData::checkTable(mapBubble.c_str(), fault) &&
                        StaticData::sharedStaticData()->load("data/resConfig.txt") &&
                        ResouceManager::sharedResouceManager()->preloadPlistPPALL() &&
                        ResouceManager::sharedResouceManager()->preloadPlistTX();
            frames = SpriteFrameCache::instance().frameCount();
            if (!read || frames == 0) {
                state.SkipWithError("a table check, the resource configuration or a sheet did not read");
                return;
            }
        }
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
    if (sheets) state.counters["frames"] = double(frames);
    std::filesystem::remove_all(pattern);
}

void BM_StartUpFiles(benchmark::State& state) { startUpFiles(state, false); }
BENCHMARK(BM_StartUpFiles)->Unit(benchmark::kMillisecond);

void BM_StartUpAllFiles(benchmark::State& state) { startUpFiles(state, true); }
BENCHMARK(BM_StartUpAllFiles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
