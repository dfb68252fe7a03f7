// The splash reaches the title by itself: about 2.8 s after its entering transition, through a
// 0.3 s cross-fade, with its logo sound on the way.
#include "startup/SplashScene.h"

#include <gtest/gtest.h>

#include "core/QVDM.h"
#include "eng/Director.h"
#include "eng/RecordingAudio.h"
#include "eng/Transition.h"
#include "eng/testing/Harness.h"
#include "startup/StartupTestKit.h"
#include "startup/TitleScene.h"

namespace {

TEST(SplashSceneTest, ReachesTheTitleWithoutATouch) {
    eng::test::Harness h;
    startuptest::usePlaceholderArt();
    QVDM::sharedDM()->sceneKind = QVDM::kSceneHub;
    h.run(SplashScene::scene());
    EXPECT_EQ(QVDM::sharedDM()->sceneKind, QVDM::kSceneStartup);
    EXPECT_EQ(h.audio().count("end"), 1u);

    h.advance(2.7f);
    EXPECT_NE(startuptest::arrivingLayer<SplashScene>(), nullptr);
    h.advance(0.2f);
    auto* fade = dynamic_cast<eng::TransitionCrossFade*>(eng::director().getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), SplashScene::kCrossFadeSeconds);
    EXPECT_NE(startuptest::arrivingLayer<TitleScene>(), nullptr);
    const std::vector<std::string> effects = h.audio().files("playEffect");
    EXPECT_NE(std::find(effects.begin(), effects.end(), "se/SE052.ogg"), effects.end());
}

} // namespace
