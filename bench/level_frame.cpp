// One headless frame of a running level: level 1 of the shipped game past its countdown, the
// board descending with 150 bubbles (or another count) on it, and a shot in flight in the free
// cell beside the lowest bubble, so every frame runs the descent, the warning checks, the idle
// shakes, the effects' actions and the flight's collision search with its neighbour tests.
#include <benchmark/benchmark.h>

#include "LevelBench.h"

namespace {
using namespace levelbench;

void BM_LevelFrame(benchmark::State& state) {
    BenchScene* scene = startLevelOne();
    if (!scene) {
        state.SkipWithError("level 1 did not start");
        return;
    }
    GameMainShootLayer* board = scene->getMainShootLayer();
    const unsigned count = unsigned(state.range(0));
    fillBoard(board, count, 4);
    // The lowest bubble half way between the fail line and the line where the descent slows.
    putLowestAt(board, (scene->getFailMarkLine() + scene->getBeginMarkLine()) / 2);
    const Vec2 boardAt = board->position();
    const unsigned columns = board->getColumns();
    const unsigned lastRow = (count + columns - 1) / columns;
    // Two cells right of the lowest bubble in its row, or the middle of the row below a full one.
    const unsigned lastColumn = (count - 1) % columns + 1;
    Postion cell = lastColumn + 2 <= columns ? Postion(lastRow, lastColumn + 2) : Postion(lastRow + 1, 5);
    const Vec2 shotAt = board->getMapLayer()->convertToWorldSpace(board->getAbsolutePostion(cell));
    scene->fly(shotAt, {0, 0});
    if (scene->checkCollision().collided) {
        state.SkipWithError("the shot touches the board where it was put");
        return;
    }
    Director& director = Director::instance();
    director.mainLoopStep();
    if (!(board->position().y < boardAt.y)) {
        state.SkipWithError("the board does not descend");
        return;
    }
    long frames = 0;
    for (auto _ : state) {
        // The board and the shot go back to their places, so every frame meets the same board.
        board->setPosition(boardAt);
        director.mainLoopStep();
        if ((++frames & 1023) == 0) AudioService::instance().clearRecords();
    }
    if (!scene->getRunningBubble() || scene->getIsEnd()) state.SkipWithError("the shot landed or the level ended");
    state.counters["bubbles"] = double(board->countAllBalls());
    state.counters["nodes"] = double(countNodes(scene));
    director.reset();
}
BENCHMARK(BM_LevelFrame)->ArgName("bubbles")->Arg(150)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
