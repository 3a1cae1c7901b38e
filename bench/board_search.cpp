// The searches a landing runs on the board: the colour group of the landed bubble and the
// hanging test, on a full board of 20 rows (180 bubbles); and one frame of a shot's flight.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <deque>

#include "BoardGrid.h"
#include "GameMainShootLayer.h"
#include "GameScene.h"
#include "engine/base/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/SpriteFrame.h"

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

// A level scene whose flying bubble can be placed by hand.
class FlightScene : public GameScene {
public:
    static FlightScene* make() { return initAndAutorelease(new FlightScene()); }
    void place(Vec2 at) {
        runningBubble_ = loadedBubble_;
        runningPosition_ = at;
        step_ = {0, 0};  // stays put, so every step meets the same cells
        isShoot_ = true;
    }
};

void registerFrames() {
    if (SpriteFrameCache::instance().hasFrame("1.png")) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 52, 52, 32, SDL_PIXELFORMAT_RGBA32);
    Texture* texture = TextureCache::instance().add("res/img/balls.png", surface);
    for (int kind = 1; kind <= 4; ++kind) {
        char name[16];
        std::snprintf(name, sizeof name, "%d.png", kind);
        SpriteFrameCache::instance().addFrame(name, SpriteFrame::create(texture, Rect(0, 0, 52, 52)));
    }
}

// One flight step on a 20-row map with rows 1..19 full. "near": the bubble sits in an empty cell
// of row 20, so the step looks up the cell and tests the occupied neighbours without touching
// one (the costliest step that does not land). "below": far under the board. The flight runs in
// world coordinates: the cell is taken there from the map layer.
void BM_FlightStep(benchmark::State& state) {
    registerFrames();
    FlightScene* scene = FlightScene::make();
    scene->retain();
    GameMainShootLayer* board = scene->getMainShootLayer();
    board->setMapRows(20);
    srand48(7);
    for (unsigned r = 1; r <= 19; ++r)
        for (unsigned c = 1; c <= 9; ++c) board->addBubble(BubbleType(1 + int(drand48() * 4)), r, c);
    scene->putShootBubble(BubbleBasic1);
    Vec2 cell = board->getMapLayer()->convertToWorldSpace(board->getAbsolutePostion(20, 5));
    scene->place(state.range(0) ? cell : Vec2(cell.x, 150));
    if (scene->checkCollision().collided) state.SkipWithError("the placed bubble touches the board");
    for (auto _ : state) {
        scene->updateRunnigBubbleRoute();
        benchmark::DoNotOptimize(scene->getRunningPosition());
    }
    if (!scene->getRunningBubble()) state.SkipWithError("the bubble landed");
    scene->release();
}
BENCHMARK(BM_FlightStep)->ArgName("near")->Arg(1)->Arg(0)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
