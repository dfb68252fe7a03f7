#include <gtest/gtest.h>

#include "arena/ArenaTestKit.h"
#include "arena/PvpBattle.h"
#include "arena/PvpWaitLayer.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "eng/Director.h"
#include "hub/Navigator.h"
#include "support/ReplyTestKit.h"

namespace {

using arenatest::okBody;

class PvpWaitLayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        arenatest::addArenaArt();
        f.start();
        enter();
    }
    // A new lobby switched in as the player reaches it; its clock starts here.
    void enter() {
        lobby = PvpWaitLayer::create();
        f.hub->changeLayerL(lobby.get());
        f.h.stepFrames(1);
    }
    // Away to the home screen, also while a poll is out.
    void leave() {
        Navigator::open(ScreenId::Home, {}, {.whileBusy = true});
        f.h.advance(1);
    }
    size_t polls() { return f.posts("/pvp/check"); }
    PvpBattle* battle() {
        eng::Scene* scene = eng::director().getRunningScene();
        for (eng::Node* child : scene ? scene->getChildren() : std::vector<eng::Node*>{})
            if (auto* b = dynamic_cast<PvpBattle*>(child)) return b;
        return nullptr;
    }

    hubtest::HubFixture f;
    eng::Ptr<PvpWaitLayer> lobby;
};

// The first poll 1.6 s after entry, then 6 s after each "CHECK_OK"; while the hub is busy a poll
// waits 4 s more without sending; an error ends the polling.
TEST_F(PvpWaitLayerTest, PollingSchedule) {
    EXPECT_EQ(f.h.audio().currentMusic().find("BG06") != std::string::npos, true);
    f.h.advance(1.5f);
    EXPECT_EQ(polls(), 0u);
    f.h.advance(0.2f);
    EXPECT_EQ(polls(), 1u);
    f.answer("/pvp/check", okBody("\"ret\":\"CHECK_OK\""));
    f.h.advance(5.9f);
    EXPECT_EQ(polls(), 1u);
    f.hub->setBusy(true);
    f.h.advance(0.2f);
    EXPECT_EQ(polls(), 1u);
    f.h.advance(4);
    EXPECT_EQ(polls(), 1u);
    f.hub->setBusy(false);
    f.h.advance(4);
    EXPECT_EQ(polls(), 2u);
    f.answer("/pvp/check", okBody("\"ret\":\"CHECK_NG\""));
    EXPECT_TRUE(f.h.hasText(QVHttp::kMsgMismatch));
    f.h.advance(20);
    EXPECT_EQ(polls(), 2u);
}

// A match the playback could not play shows the data-mismatch message and the lobby polls on;
// a sound one starts the presentation and ends in the playback scene.
TEST_F(PvpWaitLayerTest, MalformedMatchPollsOnThenSoundOnePlays) {
    f.h.advance(1.7f);
    ASSERT_TRUE(
        f.answer("/pvp/check", okBody("\"ret\":\"CHECK_GO\",\"rom\":{\"p1\":{\"me\":1}},\"act\":[]")));
    EXPECT_TRUE(f.h.hasText(QVHttp::kMsgMismatch));
    EXPECT_FALSE(lobby->isStarting());
    f.h.advance(6.1f);
    EXPECT_EQ(polls(), 2u);
    ASSERT_TRUE(f.answer("/pvp/check", okBody("\"ret\":\"CHECK_GO\"," + arenatest::match(2))));
    EXPECT_TRUE(lobby->isStarting());
    EXPECT_TRUE(f.hub->isBusy());
    EXPECT_TRUE(f.h.runUntil([this] { return battle() != nullptr; }, 60 * 8));
    EXPECT_EQ(battle()->turns().size(), 2u);
    EXPECT_EQ(battle()->room()->opponent()->n, "じろう");
}

// Sent away during the presentation (a screen opened over the busy hub), the lobby hands the hub
// back and no playback starts.
TEST_F(PvpWaitLayerTest, ALobbySentAwayDuringThePresentationHandsTheHubBack) {
    f.h.advance(1.7f);
    ASSERT_TRUE(f.answer("/pvp/check", okBody("\"ret\":\"CHECK_GO\"," + arenatest::match(2))));
    ASSERT_TRUE(f.hub->isBusy());
    lobby = nullptr;
    leave();
    EXPECT_FALSE(f.hub->isBusy());
    f.h.advance(8);
    EXPECT_EQ(battle(), nullptr);
}

// Leaving without a match puts the hub music back; the lobby's own music does not go on.
TEST_F(PvpWaitLayerTest, LeavingRestoresHubMusic) {
    for (const int ve : {0, 3}) {
        QVDM::sharedDM()->sysVe = ve;
        leave();
        EXPECT_NE(f.h.audio().currentMusic().find(ve == 3 ? "BG09" : "BG01"), std::string::npos) << ve;
        enter();
        EXPECT_NE(f.h.audio().currentMusic().find("BG06"), std::string::npos);
    }
}

TEST_F(PvpWaitLayerTest, MatchAfterLeavingIsDropped) {
    replytest::expectNothingAfterLeaving(f.h, {.path = "/pvp/check",
                                               .body = okBody("\"ret\":\"CHECK_GO\"," + arenatest::match(1)),
                                               .send =
                                                   [&] {
                                                       enter();
                                                       f.h.advance(1.7f);
                                                   },
                                               .leave = [&] { leave(); },
                                               .check =
                                                   [&] {
                                                       EXPECT_FALSE(lobby->isStarting());
                                                       EXPECT_EQ(battle(), nullptr);
                                                   }});
}

} // namespace
