// One landing on a running level of the shipped game with 300 bubbles on the board: the flight
// step that meets the board, the landing (cell choice, the new bubble, the nudges, the colour
// group of 30), and 0.06 s later the burst taken off the board and the drop search, which finds
// the 10 bubbles that hung from the group and drops them. The board is rebuilt between landings,
// out of the timing.
//
// The board, 34 rows of 9 (row 1 at the top):
//   rows 1-29   random colours 2-5, held by the top row
//   rows 30-32  colour 1 (27)
//   row 33      colour 1 in columns 1-2, colour 3 in columns 3-9 (hanging from row 32)
//   row 34      colour 4 in columns 5-7 (hanging from row 33)
// The shot, colour 1, comes up under (33, 1) and lands in (34, 1): a group of 2 + 27 + 1 = 30.
#include <benchmark/benchmark.h>

#include <chrono>

#include "GameCenterMarkLayer.h"

#include "LevelBench.h"

namespace {
using namespace levelbench;

constexpr unsigned kRows = 34;
constexpr unsigned kBoard = 300;
constexpr unsigned kGroup = 30;
constexpr unsigned kDropped = 10;

void buildBoard(GameMainShootLayer* board) {
    for (BubbleSprite* bubble : board->getAllBalls())
        if (bubble) board->removeBubble(bubble);
    board->setMapRows(kRows);
    srand48(7);
    for (unsigned r = 1; r <= 29; ++r)
        for (unsigned c = 1; c <= 9; ++c) board->addBubble(BubbleType(2 + int(drand48() * 4)), r, c);
    for (unsigned r = 30; r <= 32; ++r)
        for (unsigned c = 1; c <= 9; ++c) board->addBubble(BubbleBasic1, r, c);
    for (unsigned c = 1; c <= 9; ++c) board->addBubble(c <= 2 ? BubbleBasic1 : BubbleType(3), 33, c);
    for (unsigned c = 5; c <= 7; ++c) board->addBubble(BubbleType(4), 34, c);
}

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
    const float lowest = (scene->getFailMarkLine() + scene->getBeginMarkLine()) / 2;
    for (auto _ : state) {
        buildBoard(board);
        putLowestAt(board, lowest);
        Vec2 cell = board->getMapLayer()->convertToWorldSpace(board->getAbsolutePostion(kRows, 1));
        // One step up from the cell's centre brings the shot within a bubble of (33, 1).
        scene->putShootBubble(BubbleBasic1);
        scene->fly(cell, {0, 10});

        auto t0 = std::chrono::steady_clock::now();
        scene->updateRunnigBubbleRoute();
        scene->unschedule(makeCallback(static_cast<GameScene*>(scene), &GameScene::lastDelLinkSchedule));
        scene->handleLastDelLink();
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());

        if (board->countAllBalls() != kBoard + 1 - kGroup - kDropped) {
            state.SkipWithError("the landing did not burst 30 and drop 10");
            return;
        }
        settle(scene);
    }
    state.counters["board"] = kBoard;
    state.counters["burst"] = kGroup;
    state.counters["dropped"] = kDropped;
    Director::instance().reset();
}
BENCHMARK(BM_Landing)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
