// One landing on a running level of the shipped game with 300 bubbles on the board: the flight
// step that meets the board, the landing (cell choice, the new bubble, the nudges, the colour
// group of 30), and 0.06 s later the burst taken off the board and the drop search, which finds
// the 10 bubbles that hung from the group and drops them. The board is rebuilt between landings,
// out of the timing.
//
// The board is levelbench's landing board (see LevelBench.h).
#include <benchmark/benchmark.h>

#include <chrono>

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

void BM_Landing(benchmark::State& state) {
    BenchScene* scene = startLevelOne();
    if (!scene) {
        state.SkipWithError("level 1 did not start");
        return;
    }
    GameMainShootLayer* board = scene->getMainShootLayer();
    for (auto _ : state) {
        buildLandingBoard(board);
        aimLandingShot(scene);

        auto t0 = std::chrono::steady_clock::now();
        scene->updateRunnigBubbleRoute();
        scene->unschedule(makeCallback(static_cast<GameScene*>(scene), &GameScene::lastDelLinkSchedule));
        scene->handleLastDelLink();
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());

        if (board->countAllBalls() != kLandingBoard + 1 - kLandingBurst - kLandingDropped) {
            state.SkipWithError("the landing did not burst 30 and drop 10");
            return;
        }
        settle(scene);
    }
    state.counters["board"] = kLandingBoard;
    state.counters["burst"] = kLandingBurst;
    state.counters["dropped"] = kLandingDropped;
    Director::instance().reset();
}
BENCHMARK(BM_Landing)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
