// Landings on a running level of the shipped game.
//
// BM_Landing: one landing with 300 bubbles on the board: the flight step that meets the board,
// the landing (cell choice, the new bubble, the nudges, the colour group of 30), and 0.06 s later
// the burst taken off the board and the drop search, which finds the 10 bubbles that hung from
// the group and drops them. The board is rebuilt between landings, out of the timing, and the
// frame ends (its pending releases let go) after the board is built and between the two halves,
// as frames do in play. The board is levelbench's landing board (see LevelBench.h).
//
// BM_LandingBotPlay: every landing of real play, the autoplay bot's shots over every level of
// the shipped game, each timed from the flight step that meets the board to its burst and drop
// done; 64 MB are walked before each shot, as frames of other work come between landings in
// play.
//
// Both count the memory allocations a landing makes (operator new, counted in this program).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "ChapterDataToJson.h"
#include "GameCenterMarkLayer.h"
#include "PopLayerFactory.h"
#include "ShotChooser.h"
#include "StrengthData.h"
#include "engine/net/Analytics.h"
#include "engine/platform/Clock.h"

#include "LevelBench.h"

// ---- allocations counted while `counting` is on ----
namespace {
std::atomic<bool> counting{false};
std::atomic<unsigned long> allocations{0};

void* allocate(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {
using namespace levelbench;
using Clocked = std::chrono::steady_clock;

// Counts the allocations made between its start and stop().
class AllocationCount {
public:
    AllocationCount() {
        start_ = allocations.load();
        counting = true;
    }
    unsigned long stop() {
        counting = false;
        return allocations.load() - start_;
    }

private:
    unsigned long start_;
};

// Everything the last turn left behind goes: effects, burst and drop copies.
void settle(BenchScene* scene) {
    Director& director = Director::instance();
    for (int i = 0; i < 600 && (scene->getIsShoot() || !scene->getLoadedBubble()); ++i) director.mainLoopStep();
    scene->getMainShootLayer()->getMarkLayer()->removeAllChildren();
    scene->getCenterMarkLayer()->removeAllChildren();
    scene->unlockSpeed();
    AudioService::instance().clearRecords();
}

// Walks 64 MB (twice the last-level cache here) so that the next landing starts on cold caches,
// as it does in play, where whole frames of other work come between two landings.
void coolCaches() {
    static std::vector<unsigned char> walk(64u << 20, 1);
    unsigned sum = 0;
    for (std::size_t i = 0; i < walk.size(); i += 64) sum += walk[i]++;
    benchmark::DoNotOptimize(sum);
}

// p50, p90, p99 and max of the times (microseconds) as counters; sorts them.
void percentiles(benchmark::State& state, std::vector<double>& times, const char* prefix = "") {
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    auto at = [&](double q) { return times[std::min(times.size() - 1, std::size_t(q * double(times.size())))]; };
    const std::string p = prefix;
    state.counters[p + "p50"] = at(0.5);
    state.counters[p + "p90"] = at(0.9);
    state.counters[p + "p99"] = at(0.99);
    state.counters[p + "max"] = times.back();
}

// Range 0: warm caches (the same landing again and again); 1: cold caches. Counters p50, p90,
// p99 and max: the landings' own times in microseconds; allocations: per landing.
void BM_Landing(benchmark::State& state) {
    const bool cold = state.range(0) != 0;
    std::vector<double> times;
    unsigned long allocated = 0;
    BenchScene* scene = startLevelOne();
    if (!scene) {
        state.SkipWithError("level 1 did not start");
        return;
    }
    GameMainShootLayer* board = scene->getMainShootLayer();
    for (auto _ : state) {
        buildLandingBoard(board);
        aimLandingShot(scene);
        // In play the board's bubbles were made frames before the shot lands: the references
        // their making left to the frame's end are let go, as the end of that frame would.
        AutoreleasePool::instance().drain();
        if (cold) coolCaches();

        AllocationCount count;
        auto t0 = Clocked::now();
        scene->updateRunnigBubbleRoute();
        auto t1 = Clocked::now();
        // The second half comes 0.06 s later, frames later: here at once, with the end of the
        // landing's frame (its pending releases) between the two, out of the timing.
        scene->unschedule(makeCallback(static_cast<GameScene*>(scene), &GameScene::lastDelLinkSchedule));
        allocated += count.stop();
        AutoreleasePool::instance().drain();
        AllocationCount second;
        auto t2 = Clocked::now();
        scene->handleLastDelLink();
        auto t3 = Clocked::now();
        allocated += second.stop();
        const auto took = (t1 - t0) + (t3 - t2);
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        times.push_back(std::chrono::duration<double, std::micro>(took).count());

        if (board->countAllBalls() != kLandingBoard + 1 - kLandingBurst - kLandingDropped) {
            state.SkipWithError("the landing did not burst 30 and drop 10");
            return;
        }
        settle(scene);
    }
    state.counters["board"] = kLandingBoard;
    state.counters["burst"] = kLandingBurst;
    state.counters["dropped"] = kLandingDropped;
    if (!times.empty()) state.counters["allocations"] = double(allocated) / double(times.size());
    percentiles(state, times);
    Director::instance().reset();
}
BENCHMARK(BM_Landing)->ArgName("cold")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- real play ----

// One landing of real play: its time, the bubbles that burst and those that dropped.
struct Landing {
    double micros;
    unsigned burst, dropped;
    unsigned long allocations;
};

// The level scene with its landings timed: the flight step that lands the shot (the frame's
// other work is not in it), then, when it comes, the burst and the drop.
class TimedScene : public BenchScene {
public:
    TimedScene() = default;
    std::vector<Landing>* landings = nullptr;

    void updateRunnigBubbleRoute() override {
        const bool flying = runningBubble_ != nullptr;
        AllocationCount count;
        const auto t0 = Clocked::now();
        GameScene::updateRunnigBubbleRoute();
        const auto t1 = Clocked::now();
        const unsigned long allocated = count.stop();
        if (flying && !runningBubble_) {
            // Landed (or gone through the board's top): the second half follows.
            pending_ = true;
            first_ = std::chrono::duration<double, std::micro>(t1 - t0).count();
            firstAllocations_ = allocated;
        }
    }

    void handleLastDelLink() override {
        const unsigned before = getMainShootLayer()->countAllBalls();
        const auto burst = unsigned(burstQueue_.size());
        AllocationCount count;
        const auto t0 = Clocked::now();
        GameScene::handleLastDelLink();
        const auto t1 = Clocked::now();
        const unsigned long allocated = count.stop();
        if (!pending_ || !landings) return;
        pending_ = false;
        const unsigned after = getMainShootLayer()->countAllBalls();
        const unsigned gone = before > after ? before - after : 0;
        landings->push_back({first_ + std::chrono::duration<double, std::micro>(t1 - t0).count(), burst,
                             gone > burst ? gone - burst : 0, firstAllocations_ + allocated});
    }

private:
    bool pending_ = false;
    double first_ = 0;
    unsigned long firstAllocations_ = 0;
};

// The bot plays the level once, as tools/autoplay does (the clock set from the level and run
// number, advancing with the frames); every landing is added to `landings`. False when the level
// did not start.
bool playLevel(int level, std::vector<Landing>& landings) {
    Director& director = Director::instance();
    Clock::set(1'800'000'000 + 100000 + level * 100);
    Clock::setAdvanceWithFrames(true);
    PopLayerFactory::removeAllPopUp();
    StrengthData::sharedStaticData()->clearStrengthEffect();
    TimedScene* scene = startLevel<TimedScene>(level);
    if (!scene) {
        Clock::useSystemTime();
        return false;
    }
    scene->landings = &landings;
    {
        autoplay::ShotChooser chooser;
        int launching = 0;   // frames left to see the last shot leave the shooter
        for (int frame = 0; frame < 600 * 60 && !scene->getIsEnd(); ++frame) {
            director.mainLoopStep();
            if (frame % 60 == 0) {
                AudioService::instance().clearRecords();
                Analytics::instance().flush();
            }
            if (launching > 0) {
                if (scene->getIsShoot() || !scene->getLoadedBubble()) launching = 0;
                else --launching;
                continue;
            }
            if (!scene->getIsFalling() || scene->getIsPause() || scene->getIsShoot() || !scene->getLoadedBubble())
                continue;
            autoplay::ShotPlan plan = chooser.choose(scene);
            if (!plan.valid) continue;
            if (plan.swap) scene->swapBubblePostion();
            coolCaches();
            scene->shootTo(plan.target);
            launching = 30;
        }
        scene->landings = nullptr;
    }
    PopLayerFactory::removeAllPopUp();
    director.reset();
    Clock::useSystemTime();
    return true;
}

// Every level of the shipped game once. Counters: landings; p50, p90, p99, max in microseconds over the landings
// that burst up to 50 (the goal's range), all_p99 and all_max over every landing; the largest
// burst and drop; allocations per landing; landings that burst 0, 3-9, 10-29, 30-50 and over 50.
void BM_LandingBotPlay(benchmark::State& state) {
    if (!loadGame()) {
        state.SkipWithError("the game's data did not load");
        return;
    }
    const int last = ChapterDataToJson::Instance()->getLastSmallID();
    std::vector<Landing> landings;
    for (auto _ : state) {
        landings.clear();
        double total = 0;
        for (int level = 1; level <= last; ++level) {
            if (!playLevel(level, landings)) {
                state.SkipWithError("a level did not start");
                return;
            }
        }
        for (const Landing& l : landings) total += l.micros;
        if (std::getenv("LANDING_TRACE"))
            for (const Landing& l : landings)
                std::fprintf(stderr, "landing %.1f us burst %u dropped %u allocations %lu\n", l.micros, l.burst, l.dropped, l.allocations);
        state.SetIterationTime(total / 1e6);
    }
    std::vector<double> upTo50, all;
    unsigned biggestBurst = 0, biggestDrop = 0;
    unsigned long allocated = 0;
    unsigned bins[5] = {};
    for (const Landing& l : landings) {
        all.push_back(l.micros);
        if (l.burst <= 50) upTo50.push_back(l.micros);
        biggestBurst = std::max(biggestBurst, l.burst);
        biggestDrop = std::max(biggestDrop, l.dropped);
        allocated += l.allocations;
        bins[l.burst == 0 ? 0 : l.burst < 10 ? 1 : l.burst < 30 ? 2 : l.burst <= 50 ? 3 : 4]++;
    }
    state.counters["landings"] = double(landings.size());
    state.counters["largest_burst"] = biggestBurst;
    state.counters["largest_drop"] = biggestDrop;
    if (!landings.empty()) state.counters["allocations"] = double(allocated) / double(landings.size());
    state.counters["burst_0"] = bins[0];
    state.counters["burst_3_9"] = bins[1];
    state.counters["burst_10_29"] = bins[2];
    state.counters["burst_30_50"] = bins[3];
    state.counters["burst_over_50"] = bins[4];
    percentiles(state, upTo50);
    percentiles(state, all, "all_");
}
BENCHMARK(BM_LandingBotPlay)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
