// The guide talk: taps count only 0.4 s after each text or hand, each accepted tap asks the
// delegate once with its sound, the background switch, and the touch priority that lets dialogs
// above the sign-up's talk take their taps first.
#include "core/TalkLayer.h"

#include <gtest/gtest.h>

#include <string>

#include "WidgetTestKit.h"
#include "core/AlertView.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/SmokeObject.h"
#include "eng/Director.h"
#include "eng/RecordingAudio.h"
#include "eng/Scene.h"
#include "eng/testing/Harness.h"

namespace {

// Shows "text 1", "text 2", ... one per step.
class Script : public TalkLayerDelegate {
  public:
    void nextTalk(TalkLayer* talk) override {
        ++steps;
        talk->setTalk("text " + std::to_string(steps));
    }
    int steps = 0;
};

class TalkLayerTest : public ::testing::Test {
  protected:
    TalkLayerTest() {
        widgettest::addPicture("tlk/012.png", 300, 500);
        widgettest::addPicture("tlk/013.png", 620, 300);
        widgettest::addPicture("tlk/010.png", 153, 87);
        widgettest::addPicture("tlk/011.png", 80, 100);
        widgettest::addPicture("sys/101.png", 60, 60);
        widgettest::addFrame("sys.009.png", 540, 360);
        widgettest::addFrame("sys.010.png", 200, 80);
        widgettest::addFrame("sys.010_o.png", 200, 80);
        scene = eng::Scene::create();
        h.run(scene.get());
    }

    eng::Ptr<TalkLayer> open(TalkLayerDelegate* delegate, int priority = TalkLayer::kDefaultPriority) {
        eng::Ptr<TalkLayer> talk = TalkLayer::create();
        talk->delegate = delegate;
        talk->touchPriority = priority;
        scene->addChild(talk.get(), 10);
        h.audio().clear();
        return talk;
    }
    // The text of the balloon now showing, "" when none.
    static std::string balloonText(TalkLayer* talk) {
        eng::Node* balloon = talk->getChildByTag(TalkLayer::kBalloonTag);
        if (!balloon) return {};
        for (eng::Node* n : balloon->getChildren())
            if (!n->shownText().empty()) return std::string(n->shownText());
        return {};
    }
    std::vector<std::string> effects() { return h.audio().files("playEffect"); }

    eng::test::Harness h;
    eng::Ptr<eng::Scene> scene;
};

TEST_F(TalkLayerTest, EntryBuildsTheDimTheGuideAndThePuffs) {
    Script script;
    eng::Ptr<TalkLayer> talk = open(&script);
    EXPECT_EQ(talk->getChildByTag(TalkLayer::kDimTag)->getOpacity(), 100);
    eng::Node* guide = talk->getChildByTag(TalkLayer::kGuideTag);
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->getPosition(), QV::cp(140, 0));
    h.advance(0.3f);
    EXPECT_FLOAT_EQ(guide->getScale(), 1);
    EXPECT_EQ(eng::director().getTouchDispatcher().priorityOf(talk.get()), -170);
    EXPECT_EQ(script.steps, 0); // nothing asked before start()
}

TEST_F(TalkLayerTest, TapsCountOnly04sAfterEachText) {
    Script script;
    eng::Ptr<TalkLayer> talk = open(&script);
    h.tap(100, 100); // before the first text
    EXPECT_TRUE(effects().empty());
    talk->start();
    EXPECT_EQ(effects(), std::vector<std::string>{"se/SE011.ogg"});
    EXPECT_EQ(script.steps, 1);
    EXPECT_EQ(balloonText(talk.get()), "text 1");
    h.advance(0.35f);
    h.tap(100, 100);
    EXPECT_EQ(script.steps, 1);
    EXPECT_EQ(effects().size(), 1u);
    h.advance(0.05f);
    EXPECT_FALSE(talk->isWaiting());
    h.audio().clear();
    h.tap(100, 100);
    EXPECT_EQ(script.steps, 2);
    EXPECT_EQ(effects(), std::vector<std::string>{"se/SE009.ogg"});
    EXPECT_EQ(balloonText(talk.get()), "text 2");
    h.tap(100, 100); // right after the new text
    EXPECT_EQ(script.steps, 2);
}

TEST_F(TalkLayerTest, TheNewBalloonReplacesTheOld) {
    Script script;
    eng::Ptr<TalkLayer> talk = open(&script);
    talk->start();
    h.advance(0.4f);
    h.tap(100, 100);
    h.advance(0.15f);
    EXPECT_FALSE(h.hasText("text 1"));
    EXPECT_TRUE(h.hasText("text 2"));
    eng::Node* balloon = talk->getChildByTag(TalkLayer::kBalloonTag);
    ASSERT_TRUE(balloon);
    h.advance(0.1f);
    EXPECT_EQ(balloon->getPosition(), QV::cp(0, -260)); // moved by (-30, -30)
    EXPECT_FLOAT_EQ(balloon->getScale(), 1);
}

TEST_F(TalkLayerTest, TheHandWaitsLikeAText) {
    Script script;
    eng::Ptr<TalkLayer> talk = open(&script);
    talk->showHighlight({200, 300});
    eng::Node* hand = talk->getChildByTag(TalkLayer::kBalloonTag);
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->shownPicture(), "tlk/011.png");
    h.tap(100, 100);
    EXPECT_EQ(script.steps, 0);
    h.advance(0.4f);
    h.tap(100, 100);
    EXPECT_EQ(script.steps, 1);
}

TEST_F(TalkLayerTest, StartWithoutADelegateDoesNothing) {
    eng::Ptr<TalkLayer> talk = open(nullptr);
    talk->start();
    EXPECT_TRUE(effects().empty());
    EXPECT_FALSE(talk->getChildByTag(TalkLayer::kBalloonTag));
    h.advance(1);
    h.tap(100, 100);
    EXPECT_TRUE(effects().empty());
}

TEST_F(TalkLayerTest, TwoBackgroundSwitchesBringTheDimAndGuideBackWithNewPuffs) {
    Script script;
    eng::Ptr<TalkLayer> talk = open(&script);
    h.advance(2); // the first puffs are gone
    talk->bgSwitch();
    EXPECT_FALSE(talk->getChildByTag(TalkLayer::kDimTag));
    EXPECT_FALSE(talk->getChildByTag(TalkLayer::kGuideTag));
    talk->bgSwitch();
    EXPECT_TRUE(talk->getChildByTag(TalkLayer::kDimTag));
    EXPECT_TRUE(talk->getChildByTag(TalkLayer::kGuideTag));
    int puffs = 0;
    for (eng::Node* n : talk->getChildren()) puffs += dynamic_cast<SmokeObject*>(n) != nullptr;
    EXPECT_EQ(puffs, 1);
}

// The sign-up scene's talk takes touches at priority 0, after the dialogs it opens.
TEST_F(TalkLayerTest, ADialogAboveAPriority0TalkTakesItsTapsFirst) {
    Script script;
    eng::Ptr<TalkLayer> talk = open(&script, 0);
    talk->start();
    h.advance(0.4f);
    int oks = 0;
    AlertView::show(scene.get(), "m", [&] { ++oks; });
    h.advance(0.35f);
    ASSERT_TRUE(h.tapPicture("sys.010.png"));
    h.stepFrames(1);
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(script.steps, 1);
}

TEST_F(TalkLayerTest, LeavingTheStageForgetsTheDelegate) {
    Script script;
    eng::Ptr<TalkLayer> talk = open(&script);
    talk->removeFromParent();
    EXPECT_EQ(talk->delegate, nullptr);
    EXPECT_FALSE(eng::director().getTouchDispatcher().isRegistered(talk.get()));
}

} // namespace
