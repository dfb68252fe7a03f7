// Frames per second of the SDL renderer drawing a busy screen offscreen with the software
// renderer (the headless screenshot path), and the headless frame time of the same screen.
// The screen: a background, 300 sprites (a third turned, a sixth additive), 40 labels, a
// scrolling list clipped by a rectangle, a shape-clipped portrait, bars and placeholder boxes.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "eng/AssetCatalog.h"
#include "eng/ClippingNode.h"
#include "eng/CompositeActions.h"
#include "eng/Director.h"
#include "eng/DrawNode.h"
#include "eng/FileUtils.h"
#include "eng/IntervalActions.h"
#include "eng/LabelTTF.h"
#include "eng/LayerColor.h"
#include "eng/ProgressTimer.h"
#include "eng/SdlRenderer.h"
#include "eng/Sprite.h"
#include "eng/testing/AllocationCounter.h"

namespace {

using namespace eng;

constexpr const char* kFont = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

// Pictures in a temporary folder on the search paths, removed at exit.
struct Pictures {
    // The process id keeps two runs at the same time from writing into, or removing, each other's
    // folder.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("sdl-render-bench-" + std::to_string(getpid()));
    Pictures() {
        std::filesystem::create_directories(dir);
        FileUtils::getInstance().setSearchPaths({dir.string() + "/"});
        write("icon.png", 64, 64);
        write("panel.png", 400, 120);
    }
    ~Pictures() { std::filesystem::remove_all(dir); }
    void write(const char* name, int w, int h) const {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        auto* px = static_cast<uint32_t*>(s->pixels);
        // Red grows to the right and green downwards over a constant blue, all opaque: at width
        // 64, x = 0 gives red 0 and x = 63 gives 251. The pitch is in bytes, hence the division by
        // 4 for 32-bit pixels.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                px[y * (s->pitch / 4) + x] =
                    0xff000000u | uint32_t(x * 255 / w) << 16 | uint32_t(y * 255 / h) << 8 | 0x80;
        IMG_SavePNG(s, (dir / name).string().c_str());
        SDL_FreeSurface(s);
    }
};

Ptr<Scene> buildBusyScreen() {
    // Set before any sprite is made: with no placeholder size, Sprite::create() gives null for a
    // missing picture, and the boxes at the end would not exist.
    AssetCatalog::getInstance().setPlaceholderSize(AssetCatalog::kDefaultPlaceholderSize);
    Ptr<Scene> scene = Scene::create();
    scene->addChild(LayerColor::create({30, 40, 60, 255}), -1);
    for (int i = 0; i < 300; ++i) {
        Ptr<Sprite> s = Sprite::create(i % 10 == 9 ? "panel.png" : "icon.png");
        s->setPosition(static_cast<float>(i * 37 % 640), static_cast<float>(i * 53 % 1136));
        if (i % 3 == 0) s->setRotation(static_cast<float>(i * 7 % 360));
        // Every multiple of 6 is one of 3 too, so the 50 additive sprites are all among the 100
        // that got a rotation.
        if (i % 6 == 0) s->setBlendMode(BlendMode::Additive);
        s->setOpacity(static_cast<uint8_t>(128 + i % 128));
        scene->addChild(s);
    }
    for (int i = 0; i < 40; ++i) {
        Ptr<LabelTTF> l = LabelTTF::create("Level " + std::to_string(i) + " 勇者の剣", "font/none.ttf", 24);
        l->setPosition(static_cast<float>(100 + i % 4 * 150), static_cast<float>(60 + i * 26));
        scene->addChild(l);
    }
    // A list clipped by its viewport rectangle.
    Ptr<DrawNode> viewport = DrawNode::create();
    viewport->drawSolidRect({40, 300}, {600, 800}, {255, 255, 255, 255});
    Ptr<ClippingNode> list = ClippingNode::create(viewport.get());
    // Rows are 100 apart and 120 high, so neighbours overlap. With the viewport from 300 to 800,
    // the first row, centred at 250, shows only its top 10 points, and those from 950 up lie
    // wholly outside.
    for (int row = 0; row < 12; ++row) {
        Ptr<Sprite> cell = Sprite::create("panel.png");
        cell->setPosition(320, static_cast<float>(250 + row * 100));
        list->addChild(cell);
    }
    scene->addChild(list);
    // A portrait clipped by a round shape.
    Ptr<DrawNode> round = DrawNode::create();
    round->drawDot({500, 1000}, 90, {255, 255, 255, 255});
    Ptr<ClippingNode> portrait = ClippingNode::create(round.get());
    Ptr<Sprite> face = Sprite::create("panel.png");
    face->setPosition(500, 1000);
    portrait->addChild(face);
    scene->addChild(portrait);
    for (int i = 0; i < 4; ++i) {
        // With its midpoint at the left and change along x only, a bar fills from left to right;
        // the four show 25, 50, 75 and 100 percent.
        Ptr<ProgressTimer> bar = ProgressTimer::create(Sprite::create("panel.png"));
        bar->setType(ProgressTimer::Type::Bar);
        bar->setMidpoint({0, 0.5f});
        bar->setBarChangeRate({1, 0});
        bar->setPercentage(25.0f * static_cast<float>(i + 1));
        bar->setPosition(320, static_cast<float>(150 + i * 40));
        scene->addChild(bar);
    }
    for (int i = 0; i < 10; ++i) {
        Ptr<Sprite> missing = Sprite::create("ui/missing_" + std::to_string(i) + ".png");
        missing->setPosition(static_cast<float>(70 + i * 55), 1100);
        scene->addChild(missing);
    }
    // Child 0 is the background, so 1 + k * 20 picks sprites 0, 20 and so on up to 220.
    // BM_HeadlessFrame steps these actions through the Director; the drawing benchmark only visits
    // the scene.
    for (int k = 0; k < 12; ++k)
        scene->getChildren()[static_cast<size_t>(1 + k * 20)]->runAction(
            RepeatForever::create(RotateBy::create(1.5f, 360)));
    return scene;
}

// One offscreen frame at `scale` pixels per design point.
void BM_SdlSoftwareFrame(benchmark::State& state) {
    // The argument is in percent: 50 makes a 320 x 568 surface, 100 one of 640 x 1136.
    const float scale = static_cast<float>(state.range(0)) / 100;
    Director::resetInstance();
    Pictures pictures;
    const int w = static_cast<int>(640 * scale), h = static_cast<int>(1136 * scale);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    {
        // This block ends the renderer and the scene before SDL_DestroyRenderer() takes away the
        // sdl renderer they use; the surface goes last because sdl draws into it.
        SdlRenderer renderer(sdl, kFont);
        renderer.setFixedScale(scale);
        Ptr<Scene> scene = buildBusyScreen();
        auto frame = [&] {
            renderer.beginFrame();
            scene->visit(renderer);
            renderer.endFrame();
            // SDL queues draw commands; the flush makes the software renderer carry them out, so
            // the drawing falls inside the measured time.
            SDL_RenderFlush(sdl);
        };
        for (int i = 0; i < 3; ++i) frame(); // pictures and text loaded
        test::AllocationScope allocations;
        for (auto _ : state) frame();
        // Read before the counters are filled, since adding them may allocate and would be counted
        // as well.
        const double allocs = static_cast<double>(allocations.count());
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["allocs/frame"] = allocs / static_cast<double>(state.iterations());
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    AssetCatalog::resetInstance();
}
BENCHMARK(BM_SdlSoftwareFrame)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same screen stepped headless: actions and schedules run, nothing is drawn.
void BM_HeadlessFrame(benchmark::State& state) {
    Director::resetInstance();
    Pictures pictures;
    director().runWithScene(buildBusyScreen());
    // Three steps first, so that one-time work of a scene's start stays out of the count.
    for (int i = 0; i < 3; ++i) director().mainLoop(1.0f / 60);
    test::AllocationScope allocations;
    for (auto _ : state) director().mainLoop(1.0f / 60);
    const double allocs = static_cast<double>(allocations.count());
    state.counters["allocs/frame"] = allocs / static_cast<double>(state.iterations());
    Director::resetInstance();
    AssetCatalog::resetInstance();
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
