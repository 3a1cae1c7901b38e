// Start-up data loading: the game configuration (JSON), the small levels (CSV) attached to
// their chapters, and the level maps (CSV), read as the game reads them. Uses the shipped data/
// files when they exist, otherwise the sized fixtures in tests/fixtures/datalayer/bench/.
//
//   cmake -DORBFLICK_BENCH=ON ... && build/bench_data_load
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ChapterDataToJson.h"
#include "FileCSV.h"
#include "GameConfig.h"
#include "LeveMapData.h"
#include "engine/resources/FileUtil.h"

namespace {

// Paths of one data set; pickFiles fills all three from the same place.
struct Files {
    std::string gameConfig, chapterConfig, mapBubble;
};

// The choice is all or nothing: an empty path means the file was not found, and one missing
// shipped file sends all three paths to the fixtures. The small levels are therefore never
// attached to chapters from the other set.
Files pickFiles() {
    FileUtil& files = FileUtil::instance();
    Files shipped{files.fullPath("data/gameConfig.txt"), files.fullPath("data/chapterConfig.csv"),
                  files.fullPath("data/mapBubble.csv")};
    if (!shipped.gameConfig.empty() && !shipped.chapterConfig.empty() && !shipped.mapBubble.empty()) {
        return shipped;
    }
    std::string dir = std::string(ORBFLICK_SOURCE_DIR) + "/tests/fixtures/datalayer/bench/";
    return Files{dir + "gameConfig.txt", dir + "chapterConfig.csv", dir + "mapBubble.csv"};
}

// Reads the whole file again just to count its bytes, so call it outside the timed loop.
double sizeOf(const std::string& path) {
    std::string text;
    FileUtil::instance().readFile(path, text);
    return static_cast<double>(text.size());
}

void BM_StartUpData(benchmark::State& state) {
    Files f = pickFiles();
    size_t levels = 0, maps = 0;
    for (auto _ : state) {
        GameConfig config;
        bool ok = config.readFile(f.gameConfig.c_str());
        // Needs the configuration read first: the small levels are attached to the chapters
        // already in config.chapterData.
        ChapterDataToJson chapters(config.chapterData, f.chapterConfig.c_str());
        // The read stands left of && so that it runs even when ok is already false.
        ok = chapters.readFile() && ok;
        std::vector<LeveMapData> rows;
        ok = FileCSV::ReadCsvFile(f.mapBubble.c_str(), rows, 1) && ok;
        if (!ok) {
            state.SkipWithError("a data file did not read");
            // Leaving the loop early is allowed here because SkipWithError came first.
            return;
        }
        // Starts again in each iteration; otherwise 3 iterations over 100 levels would report 300.
        levels = 0;
        for (const ChapterData& c : config.chapterData) {
            levels += c.subChapters.size();
        }
        maps = rows.size();
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["gameConfig_bytes"] = sizeOf(f.gameConfig);
    state.counters["chapterConfig_bytes"] = sizeOf(f.chapterConfig);
    state.counters["mapBubble_bytes"] = sizeOf(f.mapBubble);
    state.counters["levels"] = static_cast<double>(levels);
    state.counters["maps"] = static_cast<double>(maps);
}
BENCHMARK(BM_StartUpData)->Unit(benchmark::kMillisecond);

void BM_GameConfigOnly(benchmark::State& state) {
    Files f = pickFiles();
    for (auto _ : state) {
        // Built and destroyed inside the loop, so both count towards the time.
        GameConfig config;
        benchmark::DoNotOptimize(config.readFile(f.gameConfig.c_str()));
    }
}
BENCHMARK(BM_GameConfigOnly)->Unit(benchmark::kMicrosecond);

void BM_MapBubbleOnly(benchmark::State& state) {
    Files f = pickFiles();
    for (auto _ : state) {
        // A new vector each time, so its growth from empty is measured too.
        std::vector<LeveMapData> rows;
        benchmark::DoNotOptimize(FileCSV::ReadCsvFile(f.mapBubble.c_str(), rows, 1));
    }
}
BENCHMARK(BM_MapBubbleOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
