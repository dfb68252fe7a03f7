// Cost of one frame of a widget scene: a popup holding an icon grid of 120 icons, alone, with
// puffs running over it, and while the grid scrolls. Heap allocations per frame are counted: none
// expected for the open popup and grid; each new puff and each icon entering the range allocates.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "core/IconTable.h"
#include "core/PopupView.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/SmokeObject.h"
#include "eng/AssetCatalog.h"
#include "eng/Director.h"
#include "eng/Scene.h"
#include "eng/SpriteFrameCache.h"
#include "eng/testing/AllocationCounter.h"
#include "eng/testing/Harness.h"

namespace {

using namespace eng;

void addFrame(const char* name, float w, float h) {
    Ptr<Texture> sheet = Texture::create("sys.png", {w, h}); // one sheet, as in the game
    SpriteFrameCache::getInstance().addSpriteFrame(
        SpriteFrame::create(name, sheet->getName(), sheet, {0, 0, w, h}, false, {}, {w, h}), name);
}

void addPictures() {
    for (const char* f : {"sys.040.png", "sys.042.png"}) addFrame(f, 560, 90);
    for (const char* f : {"sys.044.png", "sys.044_o.png"}) addFrame(f, 240, 80);
    AssetCatalog& a = AssetCatalog::getInstance();
    a.addPicture("sys/041.png", 560, 1);
    a.addPicture("sys/101.png", 64, 64);
    a.addPicture("itm/002.png", 110, 110);
    a.addPicture("icon.png", 100, 100);
}

class Icons : public IconTableDelegate {
  public:
    void scrollViewDidScroll(ScrollView*) override {}
    void scrollViewDidZoom(ScrollView*) override {}
    int tableIconMaxCount() override { return 120; }
    Ptr<Sprite> tableIconAtIndex(IconTable*, int) override { return Sprite::create("icon.png"); }
};

struct WidgetScene {
    Ptr<Scene> scene;
    IconTable* grid = nullptr;
};

WidgetScene build(Icons& icons, bool puffs) {
    WidgetScene w;
    w.scene = Scene::create();
    Ptr<PopupView> popup = PopupView::create();
    popup->title = "アイテム";
    popup->popupHeight = 700;
    w.scene->addChild(popup.get(), 120);
    Ptr<IconTable> grid = IconTable::create(&icons, {600, 600});
    grid->backgroundFile = "itm/002.png";
    grid->setPosition(QV::cp(-300, -300));
    popup->addChild(grid.get(), PopupView::kContentDepth, PopupView::kContentTag);
    grid->updateTableIcon(true);
    w.grid = grid.get();
    // Bursts of a minute, so that the puffs run for the whole measurement.
    for (int i = 0; puffs && i < 4; ++i) {
        Ptr<SmokeObject> smoke = SmokeObject::create(QV::cp(-150.0f + 100 * i, 0), 600, 0.1f, {200, 200});
        popup->addChild(smoke.get(), 20);
    }
    return w;
}

void runFrames(benchmark::State& state, bool puffs, bool scroll) {
    test::Harness h;
    QVDM::resetInstance();
    addPictures();
    Icons icons;
    WidgetScene w = build(icons, puffs);
    h.run(w.scene);
    h.stepFrames(60); // the popup opens; pools reach their size
    long before = test::allocationCount();
    long frames = 0;
    for (auto _ : state) {
        if (scroll) {
            // Down and back over two seconds: rows leave and enter the range.
            const float phase = static_cast<float>(frames % 120) / 60.0f;
            const float depth = phase < 1 ? phase : 2 - phase;
            w.grid->setContentOffset(w.grid->minContainerOffset() + Vec2(0, 900 * depth));
        }
        director().mainLoop(1.0f / 60);
        ++frames;
    }
    long allocs = test::allocationCount() - before;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / frames : 0;
    w.scene.reset();
    QVDM::resetInstance();
}

void BM_PopupWithGrid(benchmark::State& state) {
    runFrames(state, false, false);
}
void BM_PopupWithGridAndPuffs(benchmark::State& state) {
    runFrames(state, true, false);
}
void BM_PopupWithGridScrolling(benchmark::State& state) {
    runFrames(state, true, true);
}
BENCHMARK(BM_PopupWithGrid);
// Fixed frame counts: 50 s of game time, within the minute the bursts last.
BENCHMARK(BM_PopupWithGridAndPuffs)->Iterations(3000);
BENCHMARK(BM_PopupWithGridScrolling)->Iterations(3000);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The steady state of the open popup and grid outside the timed loop as well.
    long allocs = 0;
    {
        test::Harness h;
        QVDM::resetInstance();
        addPictures();
        Icons icons;
        WidgetScene w = build(icons, false);
        h.run(w.scene);
        h.stepFrames(60);
        long before = test::allocationCount();
        for (int i = 0; i < 600; ++i) director().mainLoop(1.0f / 60);
        allocs = test::allocationCount() - before;
        std::printf("popup with icon grid, steady-state heap allocations over 600 frames: %ld\n", allocs);
    }
    QVDM::resetInstance();
    return allocs == 0 ? 0 : 1;
}
