// The searches a landing runs on the board: the colour group of the landed bubble and the
// hanging test, on a full board of 20 rows (180 bubbles).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <deque>

#include "BoardGrid.h"

namespace {

struct FullBoard {
    BoardGrid grid;
    std::deque<BoardCell> store;

    FullBoard(uint32_t rows, int colours) {
        grid.setMetrics(480.0f, 800.0f, 49.5f, 46.0f);
        grid.layout(rows);
        srand48(7);
        for (uint32_t r = 1; r <= rows; ++r)
            for (uint32_t c = 1; c <= BoardGrid::kColumns; ++c) {
                auto type = BubbleType(1 + int(drand48() * colours));
                store.push_back(BoardCell{type, r, c, false, false});
                grid.place(&store.back(), r, c);
            }
    }
};

// A landing's searches: findLinks from a bottom-row bubble, then findUnlinks over the board.
void BM_LandingSearches(benchmark::State& state) {
    FullBoard board(20, int(state.range(0)));
    BoardCell* landed = board.grid.getBall(20, 5);
    for (auto _ : state) {
        auto group = board.grid.findLinks(landed);
        auto loose = board.grid.findUnlinks();
        benchmark::DoNotOptimize(group.data());
        benchmark::DoNotOptimize(loose.data());
    }
}
// One colour makes the whole board one group: the worst case for findLinks.
BENCHMARK(BM_LandingSearches)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_FindUnlinks(benchmark::State& state) {
    FullBoard board(20, 4);
    for (auto _ : state) benchmark::DoNotOptimize(board.grid.findUnlinks().data());
}
BENCHMARK(BM_FindUnlinks)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
