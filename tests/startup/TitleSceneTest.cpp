// The title: the intro and its skip, the routing of the leaving tap by the stored account code
// and tutorial step, and the welcome menu's three actions.
#include "startup/TitleScene.h"

#include <gtest/gtest.h>

#include "core/AlertView.h"
#include "core/BuildConfig.h"
#include "core/QVDM.h"
#include "eng/Director.h"
#include "eng/RecordingAudio.h"
#include "eng/RecordingJavaBridge.h"
#include "eng/Transition.h"
#include "eng/UserDefault.h"
#include "eng/testing/Harness.h"
#include "startup/ChangePopup.h"
#include "startup/LoadScene.h"
#include "startup/RegistScene.h"
#include "startup/StartupTestKit.h"

namespace {

using startuptest::arrivingLayer;

// Opens the title on a fresh harness and walks it to the leaving tap. Tests that depend on the
// account code or the step call store() before open().
class TitleSceneTest : public ::testing::Test {
  protected:
    // The harness is a member and so exists before this body runs, as usePlaceholderArt()
    // requires.
    TitleSceneTest() { startuptest::usePlaceholderArt(); }

    void store(const char* code, int trial) {
        eng::UserDefault& settings = eng::UserDefault::getInstance();
        settings.setStringForKey("QV_AUTH_CODE", code);
        settings.setIntegerForKey("QV_AUTH_TRIAL", trial);
    }
    // Null when the first child of the scene is not a TitleScene. The pointer is borrowed from the
    // running scene.
    TitleScene* open() {
        h.run(TitleScene::scene());
        return arrivingLayer<TitleScene>();
    }
    // Skips the intro, then taps to leave and lets the routing run.
    void leave() {
        // The first tap only ends the intro; the second one leaves. The routing follows
        // kGoNextDelay later, and the extra 0.05 s carries the clock past that moment.
        h.tap(320, 300);
        h.advance(0.1f);
        h.tap(320, 300);
        h.advance(TitleScene::kGoNextDelay + 0.05f);
    }
    // Every effect since the harness was made, oldest first, so back() is the latest sound.
    std::vector<std::string> effects() { return h.audio().files("playEffect"); }

    eng::test::Harness h;
};

// Routing by account code and tutorial step.
enum class Goes { Menu, Regist, Load };
// One row of the routing table: what is stored before the title opens, where the tap leads and
// which step is left afterwards.
struct RouteCase {
    const char* code;
    int trial;
    Goes goes;
    int trialAfter; // stored "QV_AUTH_TRIAL" and QVDM's step after the tap
};

class TitleRoutingTest : public TitleSceneTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(TitleRoutingTest, LeavingTapGoesByCodeAndStep) {
    const RouteCase& c = GetParam();
    store(c.code, c.trial);
    TitleScene* title = open();
    ASSERT_NE(title, nullptr);
    leave();

    EXPECT_EQ(QVDM::sharedDM()->myTrial, c.trialAfter);
    // The default of -1 is no step in the table, so a missing entry cannot pass for a stored 0.
    EXPECT_EQ(eng::UserDefault::getInstance().getIntegerForKey("QV_AUTH_TRIAL", -1), c.trialAfter);
    switch (c.goes) {
    case Goes::Menu:
        // The menu opens on the same title; no new scene is made.
        EXPECT_EQ(arrivingLayer<TitleScene>(), title);
        EXPECT_NE(title->getChildByTag(TitleScene::kMenuTag), nullptr);
        break;
    case Goes::Regist:
        // One more frame lets the director put the requested scene in place.
        h.stepFrames(1);
        EXPECT_FALSE(eng::director().isInTransition()); // at once, no transition
        ASSERT_NE(arrivingLayer<RegistScene>(), nullptr);
        EXPECT_EQ(arrivingLayer<RegistScene>()->talkStep(), 0);
        break;
    case Goes::Load: {
        h.stepFrames(1);
        auto* fade = dynamic_cast<eng::TransitionCrossFade*>(eng::director().getRunningScene());
        ASSERT_NE(fade, nullptr);
        EXPECT_FLOAT_EQ(fade->getDuration(), TitleScene::kLoadCrossFade);
        EXPECT_NE(arrivingLayer<LoadScene>(), nullptr);
        break;
    }
    }
}

// Without a code every step leads to the menu and is kept. With a code, 1 and 2 lead to the
// sign-up and the others to loading. Only 8 and 9 are rewritten on the way: 8 becomes 7 and 9
// becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Table, TitleRoutingTest,
    ::testing::Values(RouteCase{"", 0, Goes::Menu, 0}, RouteCase{"", 2, Goes::Menu, 2},
                      RouteCase{"", 8, Goes::Menu, 8}, RouteCase{"C1", 1, Goes::Regist, 1},
                      RouteCase{"C1", 2, Goes::Regist, 2}, RouteCase{"C1", 8, Goes::Load, 7},
                      RouteCase{"C1", 9, Goes::Load, 0}, RouteCase{"C1", 0, Goes::Load, 0},
                      RouteCase{"C1", 3, Goes::Load, 3}, RouteCase{"C1", 7, Goes::Load, 7}));

TEST_F(TitleSceneTest, TapDuringIntroShowsTheTitleOnceAndTheNextTapLeaves) {
    TitleScene* title = open();
    EXPECT_FALSE(title->isReady());
    EXPECT_EQ(effects(), std::vector<std::string>{"se/SE001.ogg"});
    EXPECT_NE(h.findText("ver 4.7.45"), nullptr);

    h.tap(320, 300);
    EXPECT_TRUE(title->isReady());
    EXPECT_EQ(effects(), (std::vector<std::string>{"se/SE001.ogg", "se/SE009.ogg", "se/SE002.ogg"}));
    ASSERT_NE(title->getChildByTag(TitleScene::kPromptTag), nullptr);

    // The intro's own end of the title state, later, changes nothing; the title never leaves
    // on its own.
    h.advance(10);
    // Untouched, the intro ends between 5.5 and 6 s, so ten seconds are well past that point.
    // Ending the intro a second time would play se/SE002.ogg again and make four effects.
    EXPECT_EQ(h.audio().count("playEffect"), 3u);
    EXPECT_EQ(arrivingLayer<TitleScene>(), title);
    EXPECT_EQ(title->getChildByTag(TitleScene::kMenuTag), nullptr);

    h.tap(320, 300);
    h.tap(320, 300); // a second tap before the routing is taken without effect
    EXPECT_EQ(effects().back(), "se/SE011.ogg");
    // Two taps add a single sound, so the second was ignored while the routing was pending.
    EXPECT_EQ(h.audio().count("playEffect"), 4u);
    h.advance(0.3f);
    EXPECT_NE(title->getChildByTag(TitleScene::kMenuTag), nullptr);
}

TEST_F(TitleSceneTest, IntroReachesTheTitleStateByItself) {
    TitleScene* title = open();
    // The two steps fence in the end of the intro: not yet at 5.5 s, reached by 6 s.
    h.advance(5.5f);
    EXPECT_FALSE(title->isReady());
    h.advance(0.5f);
    EXPECT_TRUE(title->isReady());
    EXPECT_EQ(effects().back(), "se/SE002.ogg");
}

// Starts each test with the welcome menu open. No account code is stored, so the leaving tap ends
// in the menu.
class WelcomeMenuTest : public TitleSceneTest {
  protected:
    WelcomeMenuTest() {
        title_ = open();
        leave();
        h.advance(0.4f); // the panel has grown
    }
    TitleScene* title_ = nullptr;
};

TEST_F(WelcomeMenuTest, TermsOpenTheWebPageAndLeaveTheMenuUsable) {
    ASSERT_TRUE(h.tapPicture("int/050.png"));
    h.stepFrames(2);
    const eng::RecordingJavaBridge::Call* call = h.java().last("openWebView");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->args,
              std::vector<std::string>{std::string(BuildConfig::kBlogUrl) + "/blog-entry-13.html"});
    EXPECT_EQ(arrivingLayer<TitleScene>(), title_);

    // A second button is tapped after the web page was asked for, to show that the menu still
    // takes touches.
    ASSERT_TRUE(h.tapPicture("int/051.png"));
    h.stepFrames(2);
    bool popup = false;
    for (eng::Node* n : title_->getChildren()) popup = popup || dynamic_cast<ChangePopup*>(n);
    EXPECT_TRUE(popup);
}

// Goes through the question twice: No closes it and stays on the title, and the same button must
// then ask again so that Yes can open the sign-up.
TEST_F(WelcomeMenuTest, SignUpAsksFirstAndYesOpensTheSignUp) {
    ASSERT_TRUE(h.tapPicture("tlk/001.png"));
    h.advance(0.4f);
    EXPECT_TRUE(h.hasText("新規登録を開始します"));
    ASSERT_TRUE(h.tapPicture("sys.012.png")); // No
    h.advance(0.3f);
    EXPECT_FALSE(h.hasText("新規登録を開始します"));
    EXPECT_EQ(arrivingLayer<TitleScene>(), title_);

    ASSERT_TRUE(h.tapPicture("tlk/001.png"));
    h.advance(0.4f);
    ASSERT_TRUE(h.tapPicture("sys.011.png")); // Yes
    h.stepFrames(3);
    // The sign-up replaces the title at once, as it does when the routing leads there.
    EXPECT_FALSE(eng::director().isInTransition());
    ASSERT_NE(arrivingLayer<RegistScene>(), nullptr);
    EXPECT_EQ(arrivingLayer<RegistScene>()->talkStep(), 0);
}

} // namespace
