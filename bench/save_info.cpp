// Writing the save file as the game does after a finished level: the whole state of a player
// well into the game (12 chapters with all their levels played), flushed to disk and renamed
// over the previous file.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "JsonUtil.h"
#include "WriteData.h"
#include "engine/resources/FileUtil.h"

namespace {

constexpr int kChapters = 12;
constexpr int kLevelsPerChapter = 20;

void fillPlayedGame(WriteData& save) {
    save.maxLev.clear();
    int smallID = 1;
    for (int chapter = 1; chapter <= kChapters; ++chapter) {
        maxChapterInfo info;
        info.x_largeID = chapter;
        for (int i = 0; i < kLevelsPerChapter; ++i, ++smallID)
            info.x_smallChapterInfo.push_back({smallID, 1 + smallID % 3, chapter, smallID % 4, 1000 + 37 * smallID,
                                               2000 + 41 * smallID});
        save.maxLev.push_back(info);
    }
    for (int kind = 40; kind < 46; ++kind) save.userProp.push_back({1, kind, kind % 7});
    for (int id = 1; id <= 30; ++id) save.prompt.push_back(id);
    save.x_gold = 54321;
    save.x_nickname = "Bench player";
    save.x_maxActiveLevelID = smallID - 1;
    save.x_maxFinishSmallLevelID = smallID - 1;
    save.x_maxOpenLargeID = kChapters;
}

void BM_saveInfo(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "orbflick-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary directory");
        return;
    }
    FileUtil::instance().setWritableDir(pattern);
    WriteData save;
    fillPlayedGame(save);
    for (auto _ : state) {
        ++save.x_gold;  // a change, as after every real save
        if (!save.saveInfo()) {
            state.SkipWithError("saveInfo failed");
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(WriteData::savePath()));
    std::filesystem::remove_all(pattern);
}
BENCHMARK(BM_saveInfo)->Unit(benchmark::kMillisecond);

// What a gold coin costs the main thread as the game runs it: the state handed to the writer
// thread (saveSoon), 54 coins a level one frame apart at most; the disk's time is the writer's.
// Counter writes_per_coin: how many of the coins' states reached the disk (changes made while a
// write waits its turn are written together).
void BM_saveSoonOnWriterThread(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "orbflick-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary directory");
        return;
    }
    FileUtil::instance().setWritableDir(pattern);
    WriteData::writeOnThread(true);
    WriteData save;
    fillPlayedGame(save);
    std::uint64_t coins = 0;
    const std::uint64_t writesBefore = WriteData::savesWritten();
    for (auto _ : state) {
        ++save.x_gold;
        save.saveSoon();
        ++coins;
    }
    WriteData::flushSaves();
    state.counters["writes_per_coin"] = double(WriteData::savesWritten() - writesBefore) / double(coins);
    WriteData::writeOnThread(false);
    std::filesystem::remove_all(pattern);
}
BENCHMARK(BM_saveSoonOnWriterThread)->Unit(benchmark::kMicrosecond);

// The text alone, without touching the disk, to tell the two costs apart.
void BM_saveText(benchmark::State& state) {
    WriteData save;
    fillPlayedGame(save);
    for (auto _ : state) benchmark::DoNotOptimize(JsonUtil::writeJsonStr(save));
}
BENCHMARK(BM_saveText)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
