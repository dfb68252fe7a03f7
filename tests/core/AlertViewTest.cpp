// The message dialog: its buttons do nothing during the 0.3 s opening, only the first accepted
// tap of either button counts, each button has its own sounds, and nothing below the dialog is
// touched until it has gone.
#include "core/AlertView.h"

#include <gtest/gtest.h>

#include "WidgetTestKit.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "eng/Director.h"
#include "eng/RecordingAudio.h"
#include "eng/Scene.h"
#include "eng/SpriteFrameCache.h"
#include "eng/testing/Harness.h"

namespace {

using widgettest::TouchCatcher;

// A target of member-function callbacks that records the node it is handed.
class Target : public eng::Node {
  public:
    static eng::Ptr<Target> create() { return eng::Ptr<Target>(new Target()); }
    void onYes(eng::Node* n) {
        ++calls;
        arg = n;
    }
    void onExitDone(eng::Node* n) {
        ++exits;
        arg = n;
    }
    int calls = 0, exits = 0;
    eng::Node* arg = nullptr;
};

class AlertViewTest : public ::testing::Test {
  protected:
    AlertViewTest() {
        widgettest::addFrame("sys.009.png", 540, 360);
        for (const char* f :
             {"sys.010.png", "sys.010_o.png", "sys.011.png", "sys.011_o.png", "sys.012.png", "sys.012_o.png"})
            widgettest::addFrame(f, 200, 80);
        scene = eng::Scene::create();
        below = TouchCatcher::create(0);
        scene->addChild(below.get());
        h.run(scene.get());
    }

    eng::Ptr<AlertView> show(eng::Ptr<AlertView> dialog) {
        scene->addChild(dialog.get(), AlertView::kDialogDepth);
        h.stepFrames(1);
        return dialog;
    }
    // Taps a button and steps the frame in which the dialog starts closing.
    bool tapButton(const char* frame) {
        bool found = h.tapPicture(frame);
        h.stepFrames(1);
        return found;
    }
    std::vector<std::string> effects() { return h.audio().files("playEffect"); }

    eng::test::Harness h;
    eng::Ptr<eng::Scene> scene;
    eng::Ptr<TouchCatcher> below;
};

TEST_F(AlertViewTest, OpensWithTheMessageOnTheGrowingPanel) {
    eng::Ptr<AlertView> dialog = show(AlertView::create("\n\nこんにちは"));
    EXPECT_EQ(effects(), std::vector<std::string>{"se/window_open.ogg"});
    EXPECT_TRUE(h.hasText("こんにちは"));
    ASSERT_TRUE(dialog->panel());
    EXPECT_EQ(dialog->panel()->getPosition(), QV::cp(0, 0));
    EXPECT_LT(dialog->panel()->getScale(), 1.0f);
    EXPECT_EQ(eng::director().getTouchDispatcher().priorityOf(dialog.get()), AlertView::kTouchPriority);
    eng::Node* ok = h.findPicture("sys.010.png");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->getPosition(), eng::Vec2(270, 55));
    EXPECT_EQ(eng::director().getTouchDispatcher().priorityOf(ok), AlertView::kButtonPriority);
    EXPECT_FALSE(h.findPicture("sys.011.png"));
    h.advance(0.3f);
    EXPECT_FLOAT_EQ(dialog->panel()->getScale(), 1.0f);
    EXPECT_TRUE(dialog->isEnabled());
}

TEST_F(AlertViewTest, ButtonsIgnoredDuringTheOpening) {
    int calls = 0;
    eng::Ptr<AlertView> dialog = show(AlertView::create("m", [&] { ++calls; }));
    h.advance(0.2f);
    ASSERT_TRUE(tapButton("sys.010.png"));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(effects().size(), 1u); // only the opening sound
    h.advance(0.15f);
    ASSERT_TRUE(tapButton("sys.010.png"));
    EXPECT_EQ(calls, 1);
}

// Each button: its sounds in order, whether the callback runs, and the dialog gone 0.1 s later.
TEST_F(AlertViewTest, SoundsAndCallbackPerButton) {
    struct Case {
        const char* name;
        bool yesNo;
        bool withCallback;
        const char* button;
        std::vector<std::string> sounds;
        int calls;
    };
    const Case cases[] = {
        {"plain OK", false, false, "sys.010.png", {"se/window_close.ogg", "se/SE009.ogg"}, 0},
        {"OK with callback", false, true, "sys.010.png", {"se/window_close.ogg", "se/SE009.ogg"}, 1},
        {"Yes", true, true, "sys.011.png", {"se/window_close.ogg", "se/SE008.ogg"}, 1},
        {"No", true, true, "sys.012.png", {"se/SE010.ogg", "se/window_close.ogg"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        std::function<void()> fn;
        if (c.withCallback) fn = [&] { ++calls; };
        eng::Ptr<AlertView> dialog =
            show(c.yesNo ? AlertView::createYN("m", fn)
                         : (fn ? AlertView::create("m", fn) : AlertView::create("m")));
        h.advance(0.35f);
        h.audio().clear();
        ASSERT_TRUE(tapButton(c.button));
        EXPECT_EQ(effects(), c.sounds);
        EXPECT_EQ(calls, c.calls);
        EXPECT_TRUE(dialog->getParent()); // still there while it shrinks
        h.advance(0.12f);
        EXPECT_FALSE(dialog->getParent());
    }
}

TEST_F(AlertViewTest, OnlyTheFirstAcceptedTapCounts) {
    int calls = 0;
    eng::Ptr<AlertView> ok = show(AlertView::create("m", [&] { ++calls; }));
    h.advance(0.35f);
    ASSERT_TRUE(tapButton("sys.010.png"));
    ASSERT_TRUE(tapButton("sys.010.png"));
    EXPECT_EQ(calls, 1);
    h.advance(0.2f);

    eng::Ptr<AlertView> yn = show(AlertView::createYN("m", [&] { ++calls; }));
    h.advance(0.35f);
    h.audio().clear();
    ASSERT_TRUE(tapButton("sys.011.png"));
    tapButton("sys.012.png");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(effects(), (std::vector<std::string>{"se/window_close.ogg", "se/SE008.ogg"}));
}

TEST_F(AlertViewTest, NothingBelowIsTouchedUntilTheDialogHasGone) {
    eng::Ptr<AlertView> dialog = show(AlertView::create("m"));
    h.tap(20, 20); // opening
    h.advance(0.35f);
    h.tap(20, 20); // open
    ASSERT_TRUE(tapButton("sys.010.png"));
    h.tap(20, 20); // closing
    EXPECT_EQ(below->began, 0);
    h.advance(0.12f);
    EXPECT_FALSE(dialog->getParent());
    h.tap(20, 20);
    EXPECT_EQ(below->began, 1);
}

// A member-function callback gets the panel; a dialog that a callback opens on the same parent
// at the usual depth lies above the closing one and takes the taps at once.
TEST_F(AlertViewTest, ACallbackOpensTheNextDialogAboveTheClosingOne) {
    eng::Ptr<Target> target = Target::create();
    eng::Ptr<AlertView> first = show(AlertView::createYN("first", target.get(), &Target::onYes));
    h.advance(0.35f);
    ASSERT_TRUE(tapButton("sys.011.png"));
    EXPECT_EQ(target->calls, 1);
    EXPECT_EQ(target->arg, first->panel());
    h.advance(0.2f);

    int secondCalls = 0;
    eng::Ptr<AlertView> second;
    eng::Ptr<AlertView> chained = show(AlertView::createYN("chain", [&] {
        second = AlertView::create("second", [&] { ++secondCalls; });
        scene->addChild(second.get(), AlertView::kDialogDepth);
    }));
    h.advance(0.35f);
    ASSERT_TRUE(tapButton("sys.011.png"));
    ASSERT_TRUE(second);
    EXPECT_LT(chained->getZOrder(), second->getZOrder());
    h.tap(20, 20); // the closing dialog and the new one both swallow
    EXPECT_EQ(below->began, 0);
    h.advance(0.35f);
    EXPECT_FALSE(chained->getParent());
    ASSERT_TRUE(tapButton("sys.010.png"));
    EXPECT_EQ(secondCalls, 1);
}

// The exit callback runs on its target 0.1 s after the dialog left, also when the dialog's parent
// removed it, which runs neither the button callback nor the closing sounds.
TEST_F(AlertViewTest, ExitCallbackRunsAfterTheDialogHasLeft) {
    eng::Ptr<Target> target = Target::create();
    scene->addChild(target.get());
    int calls = 0;
    eng::Ptr<AlertView> dialog = show(AlertView::create("m", [&] { ++calls; }));
    dialog->setExitCallback(target.get(), &Target::onExitDone);
    h.advance(0.35f);
    h.audio().clear();
    dialog->removeFromParent();
    h.advance(0.05f);
    EXPECT_EQ(target->exits, 0);
    h.advance(0.1f);
    EXPECT_EQ(target->exits, 1);
    EXPECT_EQ(target->arg, target.get());
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(effects().empty());
}

// Without the buttons' frames a touch where a button stands still answers the dialog, and the
// dialog then leaves and lets touches through again.
TEST_F(AlertViewTest, ATouchWhereTheButtonStandsAnswersItWithoutTheButtonsPictures) {
    eng::SpriteFrameCache::getInstance().removeSpriteFrames();
    widgettest::addFrame("sys.009.png", 540, 360);
    const struct {
        bool yesNo;
        eng::Vec2 at; // panel coordinates
        int yes;
    } cases[] = {{false, {270, 55}, 1}, {true, {405, 55}, 1}, {true, {135.5f, 55}, 0}};
    for (const auto& c : cases) {
        int yes = 0;
        auto onYes = [&yes] { ++yes; };
        eng::Ptr<AlertView> dialog =
            show(c.yesNo ? AlertView::createYN("どうする？", onYes) : AlertView::create("OK?", onYes));
        h.advance(0.35f);
        h.tap(dialog->panel()->convertToWorldSpace(c.at));
        h.advance(0.2f);
        EXPECT_EQ(yes, c.yes) << "yes/no " << c.yesNo << " at " << c.at.x;
        EXPECT_FALSE(dialog->getParent()) << "yes/no " << c.yesNo << " at " << c.at.x;
    }
    h.tap(10, 10);
    EXPECT_EQ(below->began, 1);
}

TEST_F(AlertViewTest, ShowAndAskStandAboveTheirHostAtTheDialogDepth) {
    int oks = 0, yeses = 0;
    eng::Ptr<AlertView> ok = AlertView::show(scene.get(), "\n\nお知らせ", [&] { ++oks; });
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->getParent(), scene.get());
    EXPECT_EQ(ok->getZOrder(), AlertView::kDialogDepth);
    EXPECT_FALSE(ok->isYesNo());
    h.advance(0.3f);
    EXPECT_TRUE(tapButton("sys.010.png"));
    EXPECT_EQ(oks, 1);
    h.advance(0.5f);

    eng::Ptr<AlertView> yn = AlertView::ask(
        scene.get(), "\n\nよろしいですか？", [&] { ++yeses; }, 300);
    ASSERT_TRUE(yn);
    EXPECT_EQ(yn->getZOrder(), 300);
    EXPECT_TRUE(h.hasText("よろしいですか？"));
    h.advance(0.3f);
    EXPECT_TRUE(tapButton("sys.011.png"));
    EXPECT_EQ(yeses, 1);

    EXPECT_FALSE(AlertView::show(nullptr, "m"));
    EXPECT_FALSE(AlertView::ask(nullptr, "m", [] {}));
}

} // namespace
