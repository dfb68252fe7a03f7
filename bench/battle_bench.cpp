// The raid battle playback headless: the wall time of a 100-action battle played to its result on
// the manual clock, and the cost and heap allocations of the frames of its busiest moment (four
// participants, an all-member cut-in, a full column of panels), after the panels are built.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/QVDM.h"
#include "eng/AssetCatalog.h"
#include "eng/Director.h"
#include "eng/Json.h"
#include "eng/testing/AllocationCounter.h"
#include "eng/testing/Harness.h"
#include "raid/EnemyBattle.h"

namespace {

// Four participants; every action of kind `kind`, the enemy lasting the whole list.
std::string battleReply(int actions, int kind) {
    std::string bact;
    for (int k = 0; k < actions; ++k)
        bact += std::string(k ? "," : "") + "{\"p\":" + std::to_string(k % 4 + 1) +
                ",\"s\":" + std::to_string(kind) + ",\"es\":1,\"v\":1,\"d\":0}";
    return R"({"rom":{"x":1,"ex":3,"en":"E","el":10,"es":100000},"act":[{"x":1,"mi":1,"ms":100},)"
           R"({"x":2,"mi":2,"ms":100},{"x":3,"mi":1,"ms":100},{"x":4,"mi":2,"ms":100}],"bact":[)" +
           bact + "]}";
}

void addArt() {
    eng::AssetCatalog& art = eng::AssetCatalog::getInstance();
    for (const char* p : {"bat/001.png", "bat/014.png", "bat/015.png", "bat/030.png", "bat/022.png",
                          "bat/022m.png", "sys/300.png", "bat/m00/100.png", "bat/m00/100m.png",
                          "bat/m00/101.png", "bat/m00/101m.png", "bat/m00/001.png", "bat/m01/001.png",
                          "emy/3.png", "mob/1.png", "mob/2.png", "mbi/1.png", "mbi/2.png"})
        art.addPicture(p, 200, 200);
}

EnemyBattle* battleOf(eng::Scene* scene) {
    for (eng::Node* child : scene->getChildren())
        if (auto* b = dynamic_cast<EnemyBattle*>(child)) return b;
    return nullptr;
}

void BM_HundredActionBattle(benchmark::State& state) {
    const std::string body = battleReply(100, 1);
    long frames = 0;
    for (auto _ : state) {
        eng::test::Harness h;
        QVDM::resetInstance();
        addArt();
        eng::JsonDocument doc;
        doc.parse(body);
        eng::Ptr<eng::Scene> scene = EnemyBattle::scene(doc.root());
        h.run(scene);
        EnemyBattle* battle = battleOf(scene.get());
        while (battle && !battle->isResultShown() && frames < 10'000'000) {
            h.stepFrames(1);
            ++frames;
        }
    }
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HundredActionBattle)->Unit(benchmark::kMillisecond)->Iterations(3);

// The busiest moment is short: the frames are stepped at the real frame rate through a window
// of it, then the battle is built again and brought back to its start, untimed and uncounted.
constexpr int kWindowFrames = 18; // 0.3 s: the all-member cut-in and the column standing

struct BusyBattle {
    eng::test::Harness h;
    eng::JsonDocument doc;
    eng::Ptr<eng::Scene> scene;

    BusyBattle() {
        QVDM::resetInstance();
        addArt();
        doc.parse(battleReply(12, 7));
        scene = EnemyBattle::scene(doc.root());
        h.run(scene);
        // Past the intro (5.6 s), the opening (2.9 s) and into the second all-member row with its cut-in.
        h.advance(5.6f + 2.9f + 0.2f + 7.4f + 0.3f + 0.3f);
    }
};

void BM_BusiestFrame(benchmark::State& state) {
    auto battle = std::make_unique<BusyBattle>();
    long allocs = 0;
    long steps = 0;
    int inWindow = 0;
    for (auto _ : state) {
        if (inWindow == kWindowFrames) {
            state.PauseTiming();
            battle.reset();
            battle = std::make_unique<BusyBattle>();
            inWindow = 0;
            state.ResumeTiming();
        }
        const long before = eng::test::allocationCount();
        battle->h.stepFrames(1);
        allocs += eng::test::allocationCount() - before;
        ++steps;
        ++inWindow;
    }
    state.counters["allocs_per_frame"] = steps ? static_cast<double>(allocs) / static_cast<double>(steps) : 0;
}
// A fixed number of windows: each rebuild costs far more than the frames it measures.
BENCHMARK(BM_BusiestFrame)->Iterations(kWindowFrames * 50);

} // namespace

BENCHMARK_MAIN();
