// The login-bonus presentation: its timeline up to the title's landing at 3.8 s, during which
// taps do nothing; the one tap that takes the prize; the dialog that names it; and the loading
// sequence going on only after that dialog's OK.
#include "startup/BonusLayer.h"

#include <gtest/gtest.h>

#include "../core/WidgetTestKit.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "eng/Director.h"
#include "eng/RecordingAudio.h"
#include "eng/Scene.h"
#include "eng/testing/Harness.h"
#include "startup/LoadScene.h"

namespace {

class BonusLayerTest : public ::testing::Test {
  protected:
    BonusLayerTest() {
        load = LoadScene::create(); // it starts from an empty frame cache
        // The frames are added after the scene is created, because creating it empties the cache
        // and would drop earlier ones.
        for (const char* f : {"int.200.png", "int.202.png", "int.203.png", "int.210.png", "int.211.png",
                              "int.212.png", "int.213.png", "int.214.png", "int.215.png"})
            widgettest::addFrame(f, 100, 100);
        widgettest::addPicture("sys/021.png", 400, 400);
        widgettest::addFrame("sys.009.png", 540, 360);
        widgettest::addFrame("sys.010.png", 200, 80);
        widgettest::addFrame("sys.010_o.png", 200, 80);
        scene = eng::Scene::create();
        scene->addChild(load.get());
        h.run(scene.get());
    }

    // The recorded audio is cleared just before startBonus(), so effects() holds only sounds made
    // since the start. The result is the first BonusLayer among the children, or null if none was
    // added, so an older layer has to be removed before a second call.
    BonusLayer* start(int c, const char* name) {
        auto bonus = eng::makeRef<QVBonus>();
        bonus->c = c;
        bonus->n = name;
        load->setBonus(bonus);
        h.audio().clear();
        load->startBonus();
        for (eng::Node* n : load->getChildren())
            if (auto* layer = dynamic_cast<BonusLayer*>(n)) return layer;
        return nullptr;
    }
    std::vector<std::string> effects() { return h.audio().files("playEffect"); }
    // Steps whole frames until `seconds` have passed since start().
    void advanceTo(float seconds) {
        // The target is a frame number counted from start(), so rounding does not add up over
        // several calls. The fraction is cut off: with 60 frames a second, 2.07 s is frame 124 and
        // 2.13 s is frame 127.
        int target = static_cast<int>(seconds / eng::test::Harness::kFrame);
        // Only the missing frames are stepped. The times passed in must therefore rise, and frames
        // stepped by other helpers are not counted.
        h.stepFrames(target - frames_);
        frames_ = target;
    }
    int frames_ = 0;

    eng::test::Harness h;
    eng::Ptr<eng::Scene> scene;
    eng::Ptr<LoadScene> load;
};

// The sounds of the timeline at their moments, and the lock until the title has landed.
TEST_F(BonusLayerTest, TimelineEndsWithTheTitleLanding) {
    BonusLayer* layer = start(1, "時の砂時計");
    ASSERT_TRUE(layer);
    EXPECT_EQ(h.audio().currentMusic(), "se/BG04.ogg");
    EXPECT_EQ(QVDM::sharedDM()->bgmId, 4);
    EXPECT_EQ(load->getChildren().back(), layer);
    EXPECT_EQ(layer->getZOrder(), LoadScene::kBonusDepth);

    struct Cue {
        float at;
        const char* sound;
    };
    const Cue cues[] = {{2.1f, "se/SE044.ogg"}, {2.6f, "se/SE051.ogg"}, {3.5f, "se/mozi.ogg"}};
    size_t heard = 0;
    // Each sound is bracketed: 0.03 s before its time the count is unchanged, 0.03 s after it the
    // count is one higher. This catches a cue that comes early, late or twice.
    for (const Cue& c : cues) {
        SCOPED_TRACE(c.sound);
        advanceTo(c.at - 0.03f);
        EXPECT_EQ(effects().size(), heard);
        advanceTo(c.at + 0.03f);
        ASSERT_EQ(effects().size(), heard + 1);
        EXPECT_EQ(effects().back(), c.sound);
        ++heard;
        EXPECT_TRUE(layer->isLocked());
    }
    // The same bracket for the unlock: 3.8 s is frame 228, and the lock is read at frames 226 and
    // 229.
    advanceTo(3.77f);
    EXPECT_TRUE(layer->isLocked());
    advanceTo(3.83f);
    EXPECT_FALSE(layer->isLocked());
    eng::Node* prize = layer->getChildByTag(BonusLayer::kPrizeTag);
    ASSERT_TRUE(prize);
    EXPECT_EQ(prize->getOpacity(), 255);
}

// The lights turn by 45 degrees downwards from wherever they start: 0 to -45, 45 to 0, and -45 to
// -90.
TEST_F(BonusLayerTest, LightsStartAtTheBonusAngleAndTurnBack45) {
    struct Case {
        int c;
        float start;
    };
    for (const Case& k : {Case{1, 0}, Case{0, 45}, Case{2, -45}}) {
        SCOPED_TRACE(k.c);
        BonusLayer* layer = start(k.c, "x");
        ASSERT_TRUE(layer);
        h.stepFrames(1);
        eng::Node* box = nullptr;
        for (eng::Node* n : layer->getChildren())
            if (n->getZOrder() == 10) box = n;
        ASSERT_TRUE(box);
        EXPECT_EQ(box->getPosition(), QV::cp(0, 0));
        for (int tag : {10, 11}) {
            eng::Node* light = box->getChildByTag(tag);
            ASSERT_TRUE(light);
            EXPECT_EQ(light->getBlendMode(), eng::BlendMode::Additive);
            EXPECT_FLOAT_EQ(light->getRotation(), k.start);
        }
        h.advance(2.2f);
        for (int tag : {10, 11}) EXPECT_NEAR(box->getChildByTag(tag)->getRotation(), k.start - 45, 0.01f);
        // Without this the next start() would find this layer again instead of the new one.
        layer->removeFromParent();
    }
}

TEST_F(BonusLayerTest, OneTapTakesThePrizeAndTheDialogsOkEndsTheLoading) {
    BonusLayer* layer = start(1, "時の砂時計");
    // The layer removes itself at the end; this reference keeps it alive for the last getParent()
    // check.
    eng::Ptr<BonusLayer> keep(layer);
    h.advance(1.0f);
    h.tap(300, 300);
    h.advance(2.7f);
    h.tap(300, 300); // both before the title has landed
    h.advance(0.2f);
    EXPECT_FALSE(layer->isLocked());
    // After this clear, a list with exactly one sound proves that the second tap below did
    // nothing.
    h.audio().clear();
    h.tap(300, 300);
    h.tap(300, 300); // later taps do nothing
    h.advance(0.35f);
    EXPECT_EQ(effects(), std::vector<std::string>{"se/SE022.ogg"});
    h.advance(0.2f);
    // By now the prize is gone but the dialog is not up yet, so its name must not be readable
    // anywhere.
    EXPECT_FALSE(layer->getChildByTag(BonusLayer::kPrizeTag));
    EXPECT_FALSE(h.hasText("時の砂時計"));
    h.advance(0.5f);
    EXPECT_TRUE(h.hasText("ログインボーナス！\n\n「時の砂時計」\nがプレゼントボックスに\n送られました！"));
    EXPECT_FALSE(load->isFinishing());

    h.advance(2.0f); // the dialog waits for its OK
    EXPECT_FALSE(load->isFinishing());
    ASSERT_TRUE(h.tapPicture("sys.010.png"));
    h.stepFrames(1);
    EXPECT_TRUE(load->isFinishing());
    EXPECT_FALSE(layer->getParent());
}

// Added straight to the scene, the layer has neither owner nor bonus: the dialog quotes an empty
// name, and its OK leaves the LoadScene untouched.
TEST_F(BonusLayerTest, WithoutAnOwnerTheLayerOnlyRemovesItself) {
    eng::Ptr<BonusLayer> layer = BonusLayer::create();
    scene->addChild(layer.get(), 100);
    h.advance(3.9f);
    h.tap(300, 300);
    h.advance(1.05f);
    EXPECT_TRUE(h.hasText("「」"));
    h.advance(0.35f);
    ASSERT_TRUE(h.tapPicture("sys.010.png"));
    h.stepFrames(1);
    EXPECT_FALSE(layer->getParent());
    EXPECT_FALSE(load->isFinishing());
}

} // namespace
