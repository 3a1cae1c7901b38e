// One headless frame of a scene with 10,000 nodes, each running a sequence of actions
// (move, scale, fade, call-back) wrapped in a repeat-forever, plus the pool drain.
#include <benchmark/benchmark.h>

#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"

namespace {

class Counter : public Node {
public:
    static Counter* create() { return initAndAutorelease(new Counter); }
    void bump() { ++bumps; }
    long bumps = 0;
};

void buildScene(int count) {
    Director& d = Director::instance();
    d.reset();
    Scene* scene = Scene::create();
    d.runWithScene(scene);
    d.mainLoopStep();
    for (int i = 0; i < count; ++i) {
        Counter* n = Counter::create();
        n->setPosition(static_cast<float>(i % 480), static_cast<float>(i / 480));
        scene->addChild(n);
        // Steps of different lengths so the nodes are out of step with one another.
        float step = 0.1f + 0.01f * static_cast<float>(i % 17);
        n->runAction(Forever::create(Sequence::create({
            MoveBy::create(step, {5, 3}),
            ScaleTo::create(step, 1.2f),
            FadeTo::create(step, 128),
            CallBack::create(Callback<>(n, &Counter::bump)),
            MoveBy::create(step, {-5, -3}),
            Parallel::create({ScaleTo::create(step, 1), FadeTo::create(step, 255)}),
        })));
    }
    d.mainLoopStep();
}

void BM_FrameWithSequences(benchmark::State& state) {
    buildScene(static_cast<int>(state.range(0)));
    Director& d = Director::instance();
    for (auto _ : state) d.mainLoopStep();
    state.counters["nodes"] = static_cast<double>(state.range(0));
    state.counters["actions"] = static_cast<double>(d.actionManager().totalCount());
    d.reset();
}
BENCHMARK(BM_FrameWithSequences)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
