// The director: first scene lifecycle, the stopped frame loop, frame hooks, the view mapping.
#include <gtest/gtest.h>

#include "eng/Director.h"
#include "eng/testing/Harness.h"

using namespace eng;

namespace {

// Drives the director one frame at a time through the test harness and checks what scenes and
// hooks get to see. The probe scene counts its entries and finished transitions, so a callback
// that is lost or sent twice shows as a wrong number. Its overrides call the base class first,
// which keeps the normal scene behaviour running.
class FinishProbe : public Scene {
  public:
    int entered = 0, finished = 0;
    void onEnter() override {
        Scene::onEnter();
        ++entered;
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        ++finished;
    }
};

TEST(DirectorTest, FirstSceneGetsTransitionDidFinish) {
    test::Harness h;
    auto s = makeRef<FinishProbe>();
    s->init();
    h.run(s);
    EXPECT_EQ(s->entered, 1);
    EXPECT_EQ(s->finished, 1);
}

TEST(DirectorTest, FadeTransitionEntersTheNewSceneOnceAndFinishesIt) {
    test::Harness h;
    h.run(Scene::create());
    auto s = makeRef<FinishProbe>();
    s->init();
    director().replaceScene(TransitionFade::create(0.5f, s));
    h.stepFrames(1);
    EXPECT_EQ(s->entered, 1);
    // Half a second of fade has barely begun after one frame: the new scene has entered but is not
    // finished.
    EXPECT_EQ(s->finished, 0);
    h.advance(0.5f);
    EXPECT_EQ(s->entered, 1);
    EXPECT_EQ(s->finished, 1);
    EXPECT_EQ(director().getRunningScene(), s.get());
}

TEST(DirectorTest, StoppedAnimationRunsNothingNotEvenHooks) {
    test::Harness h;
    auto scene = Scene::create();
    h.run(scene);
    int ticks = 0, hooks = 0;
    scene->schedule("t", [&](float) { ++ticks; });
    director().addFrameStartHook([&] { ++hooks; });
    director().stopAnimation();
    h.stepFrames(5);
    // The sum is zero only if both counters are.
    EXPECT_EQ(ticks + hooks, 0);
    director().startAnimation();
    h.stepFrames(1);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(hooks, 1);
}

TEST(DirectorTest, ShowAllViewLetterboxesAndMapsPixelsToDesignPoints) {
    test::Harness h;
    director().setFrameSize({1280, 1136 * 2 + 200}); // taller than the design: bars top and bottom
    // Width gives 1280 / 640 = 2. The scaled height is 2272 of 2472 pixels, leaving 200, or 100
    // per bar. Pixel y grows downwards and design y upwards, so pixel row 100 is design height
    // 1136.
    EXPECT_FLOAT_EQ(director().getViewScale(), 2);
    EXPECT_EQ(director().getViewOffset(), Vec2(0, 100));
    Vec2 p = director().convertViewToDesign({640, 100}); // top edge of the picture
    EXPECT_FLOAT_EQ(p.x, 320);
    EXPECT_FLOAT_EQ(p.y, 1136);
}

} // namespace
