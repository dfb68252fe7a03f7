// The war result popup: the score view by reward state, the ranking kept or replaced, the reward
// request, and closing while a request is out, which lets go of the hub's busy flag without a
// later answer touching it again.
#include "guild/GvgResult.h"

#include <gtest/gtest.h>

#include "GvgTestKit.h"
#include "core/GetitemView.h"
#include "guild/GvgAction.h"
#include "support/MomentTestKit.h"
#include "support/ReplyTestKit.h"

namespace {

using namespace gvgtest;

// Builds a score reply with a one-guild ranking by default. Pass "" to leave "area" out, or a
// member with its own leading comma to replace it. The areas in "a" skip key 2, which the 魔エリア：0
// check relies on.
std::string score(const std::string& code,
                  const std::string& area = ",\"area\":[{\"gn\":\"白の盾\",\"ux\":31,\"p\":900,\"r\":1}]") {
    return ret(code, "\"usr\":{\"x\":5,\"gx\":77},\"base\":{\"gn\":\"竜の牙団\",\"a\":{\"1\":2,\"3\":1},"
                     "\"p\":420,\"r\":7}" +
                         area);
}

class GvgResultTest : public ::testing::Test, protected GvgFixture {
  protected:
    // Opens the popup over the action screen and leaves its score request unanswered, with the hub
    // busy, so each test chooses the reply. The raw pointer is good only while the hub holds the
    // popup.
    GvgResult* openResult() {
        showOnHub(GvgAction::create());
        answer("/gvg/area", ret("OK"));
        eng::Ptr<GvgResult> popup = GvgResult::open(hub);
        h.advance(0.5f);
        return popup.get();
    }
};

TEST_F(GvgResultTest, TheScoreViewByRewardState) {
    const struct {
        const char* code;
        int state;
        const char* picture;
    } cases[] = {{"OK", 1, "gvg/175.png"}, {"REWARD_OK", 2, "gvg/173.png"}, {"REWARD_NG", 3, "gvg/174.png"}};
    // The reply code alone picks the reward state and picture, as the score figures are the same
    // in all three rounds: OK gives 1, REWARD_OK 2 and REWARD_NG 3.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        GvgResult* r = openResult();
        ASSERT_TRUE(answer("/gvg/score", score(c.code)));
        h.advance(0.3f);
        EXPECT_EQ(r->rewardState(), c.state);
        EXPECT_TRUE(h.hasText("「竜の牙団」"));
        EXPECT_TRUE(h.hasText("獣エリア：2"));
        EXPECT_TRUE(h.hasText("魔エリア：0")); // a missing area reads 0
        EXPECT_TRUE(h.hasText("全体順位：7位"));
        EXPECT_TRUE(h.findPicture(c.picture));
        // To the ranking and back: the same view from the stored score.
        r->changeMode();
        // Mode 1 is the ranking. No reply is answered between the two changes, so the score view
        // that comes back can only be drawn from what the popup stored.
        EXPECT_EQ(r->mode(), 1);
        EXPECT_TRUE(h.hasText("「白の盾」"));
        r->changeMode();
        h.advance(0.3f);
        EXPECT_EQ(r->rewardState(), c.state);
        EXPECT_TRUE(h.findPicture(c.picture));
        EXPECT_TRUE(h.hasText("獲得スコア：420"));
    }
}

// Follows one popup through three scores. The first brings one ranked guild, the second has no
// "area" and keeps it, the third has an empty "area" and clears it. A missing member and an empty
// list therefore mean different things.
TEST_F(GvgResultTest, ARankingIsKeptWithoutAreaAndEmptiedByAnEmptyOne) {
    GvgResult* r = openResult();
    ASSERT_TRUE(answer("/gvg/score", score("REWARD_OK")));
    r->getReward();
    ASSERT_TRUE(answer("/gvg/reward", ret("NG")));
    EXPECT_EQ(lastMessage(), GvgResult::kMsgReceived);
    // Nothing here asks for the score by hand: the answered reward request made the popup ask
    // again, and this reply has no "area".
    ASSERT_TRUE(answer("/gvg/score", score("OK", "")));
    EXPECT_EQ(r->ranking().size(), 1u);
    // The last score said OK, not REWARD_OK, yet the request still goes out: getReward does not
    // test the reward state itself.
    r->getReward();
    ASSERT_TRUE(answer("/gvg/reward", ret("GET_OK", "\"get\":[]")));
    // An empty "get" list opens no item view, but the score is asked for again all the same.
    EXPECT_FALSE(onHub<GetitemView>());
    ASSERT_TRUE(answer("/gvg/score", score("OK", ",\"area\":[]")));
    EXPECT_TRUE(r->ranking().empty());
    r->changeMode();
    EXPECT_TRUE(h.hasText(GvgResult::kMsgNoRanking));
}

TEST_F(GvgResultTest, NoResultShowsNoToggle) {
    // Neither code comes with a score, so there is only a text to show and no ranking to switch
    // to; 171 is the toggle's picture.
    for (const char* code : {"NO_ENTRY", "STATUS_NG"}) {
        SCOPED_TRACE(code);
        openResult();
        ASSERT_TRUE(answer("/gvg/score", ret(code)));
        h.advance(0.3f);
        EXPECT_TRUE(
            h.hasText(std::string(code) == "NO_ENTRY" ? "次回頑張ってください！" : "結果の表示期間が"));
        EXPECT_FALSE(h.findPicture("gvg/171.png"));
    }
}

TEST_F(GvgResultTest, TheRewardPeriodOverClosesThePopup) {
    GvgResult* r = openResult();
    ASSERT_TRUE(answer("/gvg/score", score("REWARD_OK")));
    r->getReward();
    ASSERT_TRUE(answer("/gvg/reward", ret("STATUS_NG_2")));
    EXPECT_EQ(lastMessage(), GvgResult::kMsgRewardOver);
    // The popup closes by itself after the message, without a call to onClose, so time has to pass
    // before it is looked for.
    h.advance(0.6f);
    EXPECT_FALSE(onHub<GvgResult>());
}

TEST_F(GvgResultTest, ClosingWhileARequestIsOutLetsGoOfTheBusyFlagOnce) {
    GvgResult* r = openResult();
    ASSERT_TRUE(answer("/gvg/score", score("REWARD_OK")));
    r->getReward();
    ASSERT_TRUE(hub->isBusy());
    // The reward request is still unanswered here. Closing must free the flag at once, as the
    // popup will not be there to do it when the answer comes.
    r->onClose();
    EXPECT_FALSE(hub->isBusy());
    // Another screen's request is out when the late answer arrives: it keeps its busy flag, and
    // the closed popup asks nothing more.
    hub->setBusy(true);
    // Counted before the late answer, because an NG to an open popup shows a message and asks for
    // the score again. Neither may happen now that it has closed.
    const size_t scores = posts("/gvg/score");
    ASSERT_TRUE(answer("/gvg/reward", ret("NG")));
    h.advance(0.6f);
    EXPECT_TRUE(hub->isBusy());
    EXPECT_EQ(posts("/gvg/score"), scores);
    EXPECT_TRUE(dialogs().empty());
    // The test set this flag in place of another screen, so no answer will clear it.
    hub->setBusy(false);
}

TEST_F(GvgResultTest, TheScoreAfterThePopupHasGone) {
    replytest::expectNothingAfterLeaving(h, {.path = "/gvg/score",
                                             .body = score("OK"),
                                             .send = [&] { openResult(); },
                                             .leave =
                                                 [&] {
                                                     // The popup is taken off the hub without onClose,
                                                     // and the flag must be free even so. Giving it back
                                                     // cannot depend on the close button alone.
                                                     if (GvgResult* r = onHub<GvgResult>())
                                                         r->removeFromParent();
                                                 },
                                             .check = [&] { EXPECT_FALSE(hub->isBusy()); }});
}

// A failed score or reward request shows the standard message, gives the hub's busy flag back and
// leaves the popup live: the same request can be sent again.
TEST_F(GvgResultTest, AFailedScoreOrRewardRequestRecovers) {
    auto freshResult = [&] {
        // The hub may not exist yet on the first send, hence the null test. On a later send the
        // old popup is removed first, so that onHub finds the new one.
        if (GvgResult* old = hub ? onHub<GvgResult>() : nullptr) old->removeFromParent();
        h.stepFrames(1);
        return openResult();
    };
    momenttest::expectFailureRecovers(h, {.name = "score",
                                          .path = "/gvg/score",
                                          .send = [&] { freshResult(); },
                                          .live = [&] { EXPECT_TRUE(onHub<GvgResult>()); }});
    auto rewardShown = [&] {
        // Each call moves the clock on by 0.3 s to let the view settle before looking for the
        // reward button, so it is more than a plain test.
        h.advance(0.3f);
        return h.findPicture("gvg/173.png") != nullptr;
    };
    momenttest::expectFailureRecovers(h, {.name = "reward",
                                          .path = "/gvg/reward",
                                          .send =
                                              [&] {
                                                  // The first send has to open a popup and bring it to
                                                  // the reward state. After a failure the button is
                                                  // still there, so the second send uses the same
                                                  // popup, which is what proves that it recovered.
                                                  if (!rewardShown()) {
                                                      freshResult();
                                                      ASSERT_TRUE(answer("/gvg/score", score("REWARD_OK")));
                                                  }
                                                  ASSERT_TRUE(rewardShown());
                                                  // A real tap rather than a call to getReward, so a
                                                  // button left blocked by the failed request would be
                                                  // noticed.
                                                  EXPECT_TRUE(h.tapPicture("gvg/173.png"));
                                                  h.stepFrames(1);
                                              },
                                          .live = [&] { EXPECT_TRUE(rewardShown()); }});
}

// The reward handed out while the popup closed still reaches the player's items.
TEST_F(GvgResultTest, ARewardGotWhileThePopupClosedIsKept) {
    momenttest::expectAppliedAfterClose(h, {.name = "reward",
                                            .path = "/gvg/reward",
                                            .body = ret("GET_OK", R"("get":[{"t":2,"i":805,"c":4}])"),
                                            .send =
                                                [&] {
                                                    eng::JsonDocument none;
                                                    none.parse("[]");
                                                    // Starts from an empty item list, so the count of 4
                                                    // checked at the end can come only from the reward's
                                                    // "c":4 for type 2, id 805.
                                                    QVDM::sharedDM()->setItemS(none.root());
                                                    GvgResult* r = openResult();
                                                    ASSERT_TRUE(answer("/gvg/score", score("REWARD_OK")));
                                                    r->getReward();
                                                },
                                            .close =
                                                [&] {
                                                    // Closes with a tap while the reward request is out;
                                                    // the answer reaches a popup that has gone.
                                                    EXPECT_TRUE(h.tapPicture("sys.044.png"));
                                                    h.advance(0.5f);
                                                    EXPECT_FALSE(onHub<GvgResult>());
                                                },
                                            .applied =
                                                [&] {
                                                    EXPECT_EQ(QVDM::sharedDM()->getItemCount(2, 805), 4);
                                                    // The items are added without any screen work: no
                                                    // item view opens, and the only score request is the
                                                    // one made on opening, where an open popup would
                                                    // have asked again.
                                                    EXPECT_FALSE(onHub<GetitemView>());
                                                    EXPECT_EQ(posts("/gvg/score"), 1u);
                                                }});
}

// A reply that sends the player to the title gives the popup's busy flag back before it goes.
TEST_F(GvgResultTest, ARefusedSystemCheckGivesTheFlagBack) {
    openResult();
    ASSERT_TRUE(hub->isBusy());
    // The way to the title may let go of the hub, so this Ptr keeps the scene alive for its flag
    // to be read afterwards.
    eng::Ptr<MainScene> keep(hub);
    ASSERT_TRUE(answer("/gvg/score", R"({"sys":{"m":1},"ret":"X"})"));
    EXPECT_FALSE(keep->isBusy()) << "the flag is still held on the way to the title";
    // Lets the change to the title run on while the old scene is still held.
    h.advance(1.0f);
}

} // namespace
