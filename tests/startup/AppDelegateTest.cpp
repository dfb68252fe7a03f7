/*
 * Drives the application delegate through launch, background and foreground against a fake hub and
 * a clock that the tests move by hand. runHubWithWait puts a countdown on stage, awayFor plays one
 * trip to the background, and the test then reads the seconds left and the calls the fake hub
 * recorded. The countdown changes during the return itself, while the hub's calls follow a moment
 * later, so a test has to advance the harness before it looks for them.
 */
#include "startup/AppDelegate.h"

#include <gtest/gtest.h>

#include "core/QV.h"
#include "core/QVDM.h"
#include "dungeon/DungWait.h"
#include "eng/Clock.h"
#include "eng/Director.h"
#include "eng/FileUtils.h"
#include "eng/JavaNatives.h"
#include "eng/RecordingAudio.h"
#include "eng/testing/Harness.h"
#include "hub/MainScene.h"
#include "startup/SplashScene.h"
#include "support/FakeHub.h"
#include "support/ScreenTestKit.h"

namespace {

class AppDelegateTest : public ::testing::Test {
  protected:
    // Both calls reset state that lives outside the fixture and would otherwise carry over into
    // the next test of the same process.
    ~AppDelegateTest() override {
        screentest::setTitle(nullptr);
        eng::JavaNatives::clear();
    }
    // The hub runs with the exploration wait showing `remaining` seconds; the day is already known.
    DungWait* runHubWithWait(int remaining) {
        // Each call gives hub_ a new hub, so a looping test starts every case with an empty list
        // of calls.
        h.run(FakeHub::scene(&hub_));
        eng::Ptr<DungWait> wait = DungWait::create();
        wait->setRemainingSeconds(remaining);
        hub_->layer = wait.get();
        hub_->layerId = AppDelegate::kWaitLayerId;
        // Without this the first return could count as a new day, and a new day leaves the
        // countdown unadjusted.
        QV::checkDate();
        return wait.get();
    }
    void awayFor(double seconds) {
        app_.applicationDidEnterBackground();
        // The clock moves between the two callbacks, so the delegate sees exactly this absence; a
        // negative value sets the clock back.
        h.clock().advance(seconds);
        app_.applicationWillEnterForeground();
    }
    // Declared before app_, so it is built first and destroyed last.
    eng::test::Harness h;
    AppDelegate app_;
    FakeHub* hub_ = nullptr;
};

TEST_F(AppDelegateTest, LaunchSetsTheScreenUpAndRunsTheSplash) {
    ASSERT_TRUE(app_.applicationDidFinishLaunching());
    h.stepFrames(1);
    eng::Director& d = eng::director();
    EXPECT_EQ(d.getDesignSize(), eng::Size(640, 1136));
    EXPECT_FLOAT_EQ(d.getContentScaleFactor(), 1);
    EXPECT_DOUBLE_EQ(d.getAnimationInterval(), 1.0 / 60);
    EXPECT_TRUE(QVDM::sharedDM()->isTall);
    EXPECT_EQ(eng::FileUtils::getInstance().getSearchPaths(), (std::vector<std::string>{"png/", "font/"}));
    ASSERT_NE(d.getRunningScene(), nullptr);
    ASSERT_EQ(d.getRunningScene()->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<SplashScene*>(d.getRunningScene()->getChildren()[0]), nullptr);
    EXPECT_EQ(QVDelegate::sharedDelegate(), &app_);
}

TEST_F(AppDelegateTest, BackgroundStopsTheLoopAndPausesTheMusic) {
    h.run(FakeHub::scene(&hub_));
    app_.applicationDidEnterBackground();
    EXPECT_FALSE(eng::director().isAnimating());
    EXPECT_EQ(h.audio().count("pauseBackgroundMusic"), 1u);
    EXPECT_EQ(QVDM::sharedDM()->backgroundTime, QV::getTime());
    app_.applicationWillEnterForeground();
    EXPECT_TRUE(eng::director().isAnimating());
    EXPECT_EQ(h.audio().count("resumeBackgroundMusic"), 1u);
}

TEST_F(AppDelegateTest, AwayTimeShortensTheExplorationCountdown) {
    // 200 seconds less 50 away leaves 150; less 300 it would be -100, which is held at 1.
    struct {
        int remaining;
        double away;
        int after;
    } cases[] = {
        {200, 300, 1},                  // never below 1
        {200, 50, 150},  {200, 0, 200}, // the clock did not move
        {200, -40, 200},                // the device clock went back
        {-1, 300, -1},                  // no answer from the server yet: the marker stays
    };
    for (auto& c : cases) {
        DungWait* wait = runHubWithWait(c.remaining);
        awayFor(c.away);
        // Read before the harness advances: the adjustment belongs to the foreground callback, not
        // to the delayed refresh.
        EXPECT_EQ(wait->remainingSeconds(), c.after) << c.remaining << " - " << c.away;
        h.advance(0.15f);
        EXPECT_EQ(hub_->calls, std::vector<std::string>{"fetchCoin"});
    }
}

TEST_F(AppDelegateTest, NewDayLeadsToTheDayOutAndStillRefreshes) {
    DungWait* wait = runHubWithWait(200);
    int entries = 0;
    eng::director().getNotificationCenter().addObserver(this, MainScene::kEventEntry,
                                                        [&](eng::Ref*) { ++entries; });
    // A full 24 hours lands on the next date whatever the starting time of day.
    awayFor(24 * 3600);
    EXPECT_EQ(wait->remainingSeconds(), 200); // no adjustment on a new day
    h.stepFrames(3);
    EXPECT_TRUE(hub_->calls.empty()); // 0.1 s later
    h.advance(0.1f);
    EXPECT_EQ(hub_->calls, (std::vector<std::string>{"goDayOut", "fetchCoin"}));
    EXPECT_EQ(entries, 1);
    // The observer captures the local counter by reference, so it must go before the test returns.
    eng::director().getNotificationCenter().removeAllObservers(this);
}

TEST_F(AppDelegateTest, OtherSceneKindsOnlyResume) {
    for (int kind : {QVDM::kSceneStartup, QVDM::kSceneBattle, QVDM::kSceneOther}) {
        DungWait* wait = runHubWithWait(200);
        // The fake hub and its wait are still on stage, so the scene kind alone keeps the delegate
        // from touching them.
        QVDM::sharedDM()->sceneKind = kind;
        awayFor(24 * 3600 + 50);
        h.advance(0.2f);
        EXPECT_TRUE(hub_->calls.empty()) << kind;
        EXPECT_EQ(wait->remainingSeconds(), 200) << kind;
        EXPECT_TRUE(eng::director().isAnimating());
    }
}

// A purchase reported while no hub runs reaches the next hub once it is on stage.
TEST_F(AppDelegateTest, KeptPurchaseReachesTheNextHub) {
    // The launch callback is not run in this test, so the delegate must take purchases from its
    // construction on.
    eng::JavaNatives::deliver("nativeFinishPurchaseSuccess", {"receipt", "sig"});
    EXPECT_TRUE(app_.hasKeptPurchase());
    h.run(MainScene::scene());
    h.stepFrames(1);
    EXPECT_FALSE(app_.hasKeptPurchase());
}

} // namespace
