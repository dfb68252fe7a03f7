// Cost of one frame of a hub-sized scene: 500 nodes, 12 running actions, a few timers.
// Heap allocations are counted per frame in the steady state (expected: none).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "eng/CompositeActions.h"
#include "eng/Director.h"
#include "eng/IntervalActions.h"
#include "eng/testing/AllocationCounter.h"
#include "eng/testing/Harness.h"

namespace {

using namespace eng;

Ptr<Scene> buildHub() {
    auto scene = Scene::create();
    for (int layer = 0; layer < 10; ++layer) {
        auto l = Node::create();
        scene->addChild(l, layer, layer);
        for (int i = 0; i < 49; ++i) {
            auto n = Node::create();
            n->setPosition(static_cast<float>(i * 12), static_cast<float>(layer * 100));
            n->setContentSize({40, 40});
            l->addChild(n, i % 3, i);
        }
    }
    // 12 running actions on nodes spread over the tree.
    for (int k = 0; k < 12; ++k) {
        Node* target = scene->getChildByTag(k % 10)->getChildByTag(k * 3 % 49);
        if (k % 2)
            target->runAction(RepeatForever::create(RotateBy::create(1.5f, 360)));
        else
            target->runAction(RepeatForever::create(
                Sequence::create({MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {-10, 0})})));
    }
    scene->schedule(
        "coin", [](float) {}, 1.0f);
    return scene;
}

void BM_HubFrame(benchmark::State& state) {
    test::Harness h;
    auto scene = buildHub();
    h.run(scene);
    h.stepFrames(120); // settle: lists and pools reach their size
    long before = eng::test::allocationCount();
    long frames = 0;
    for (auto _ : state) {
        director().mainLoop(1.0f / 60);
        ++frames;
    }
    long allocs = eng::test::allocationCount() - before;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / frames : 0;
}
BENCHMARK(BM_HubFrame);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Check the steady state outside the timed loop as well: a fixed number of frames.
    test::Harness h;
    auto scene = buildHub();
    h.run(scene);
    h.stepFrames(120);
    long before = eng::test::allocationCount();
    for (int i = 0; i < 600; ++i) director().mainLoop(1.0f / 60);
    long allocs = eng::test::allocationCount() - before;
    std::printf("steady-state heap allocations over 600 frames: %ld\n", allocs);
    return allocs == 0 ? 0 : 1;
}
