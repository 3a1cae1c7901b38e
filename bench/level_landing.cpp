// One landing on a running level of the shipped game with 300 bubbles on the board: the flight
// step that meets the board, the landing (cell choice, the new bubble, the nudges, the colour
// group of 30), and 0.06 s later the burst taken off the board and the drop search, which finds
// the 10 bubbles that hung from the group and drops them. The board is rebuilt between landings,
// out of the timing.
//
// The board is levelbench's landing board (see LevelBench.h).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "GameCenterMarkLayer.h"

#include "LevelBench.h"

namespace {
using namespace levelbench;

// Everything the last turn left behind goes: effects, burst and drop copies.
void settle(BenchScene* scene) {
    Director& director = Director::instance();
    for (int i = 0; i < 600 && (scene->getIsShoot() || !scene->getLoadedBubble()); ++i) director.mainLoopStep();
    scene->getMainShootLayer()->getMarkLayer()->removeAllChildren();
    scene->getCenterMarkLayer()->removeAllChildren();
    scene->unlockSpeed();
    AudioService::instance().clearRecords();
}

// Walks 64 MB between landings (out of the timing) so that each landing starts on cold caches,
// as it does in play, where whole frames of other work come between two landings.
void coolCaches() {
    static std::vector<unsigned char> walk(64u << 20, 1);
    unsigned sum = 0;
    for (std::size_t i = 0; i < walk.size(); i += 64) sum += walk[i]++;
    benchmark::DoNotOptimize(sum);
}

// Range 0: warm caches (the same landing again and again); 1: cold caches. Counters p50, p90,
// p99 and max: the landings' own times in microseconds.
void BM_Landing(benchmark::State& state) {
    const bool cold = state.range(0) != 0;
    std::vector<double> times;
    BenchScene* scene = startLevelOne();
    if (!scene) {
        state.SkipWithError("level 1 did not start");
        return;
    }
    GameMainShootLayer* board = scene->getMainShootLayer();
    for (auto _ : state) {
        buildLandingBoard(board);
        aimLandingShot(scene);
        if (cold) coolCaches();

        auto t0 = std::chrono::steady_clock::now();
        scene->updateRunnigBubbleRoute();
        scene->unschedule(makeCallback(static_cast<GameScene*>(scene), &GameScene::lastDelLinkSchedule));
        scene->handleLastDelLink();
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());

        if (board->countAllBalls() != kLandingBoard + 1 - kLandingBurst - kLandingDropped) {
            state.SkipWithError("the landing did not burst 30 and drop 10");
            return;
        }
        settle(scene);
    }
    state.counters["board"] = kLandingBoard;
    state.counters["burst"] = kLandingBurst;
    state.counters["dropped"] = kLandingDropped;
    if (!times.empty()) {
        std::sort(times.begin(), times.end());
        auto at = [&](double q) { return times[std::min(times.size() - 1, std::size_t(q * double(times.size())))]; };
        state.counters["p50"] = at(0.5);
        state.counters["p90"] = at(0.9);
        state.counters["p99"] = at(0.99);
        state.counters["max"] = times.back();
    }
    Director::instance().reset();
}
BENCHMARK(BM_Landing)->ArgName("cold")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
