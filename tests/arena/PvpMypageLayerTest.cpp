/*
 * Runs the my-page inside a hub with faked replies and checks what each answer does to its
 * buttons, progress bar, weekly report and way into a match. A test opens the screen, which sends
 * "/pvp/mypage", then answers or fails that request before going on, because the buttons stay shut
 * until a standing arrives. Several tests call the screen's own methods instead of tapping, and
 * set the coins in the shared QVDM after the standing.
 */
#include <gtest/gtest.h>

#include "arena/ArenaTestKit.h"
#include "arena/PvpBonus.h"
#include "arena/PvpMypageLayer.h"
#include "arena/PvpWaitLayer.h"
#include "core/PictureButton.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "eng/ClippingNode.h"
#include "eng/ProgressTimer.h"
#include "hub/Navigator.h"
#include "support/ReplyTestKit.h"

namespace {

using arenatest::okBody;

// The text in `more` is appended right after the standing, so it must bring its own leading comma,
// as in ,"get":{...}.
std::string mypage(const std::string& pvp, const std::string& more = "") {
    return okBody("\"ret\":\"OK\",\"pvp\":" + pvp + more);
}

class PvpMypageLayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        arenatest::addArenaArt();
        hubtest::setBeastState(0);
    }
    PvpMypageLayer* open() {
        // Replaces the screen of an earlier pass, so a test can open several in turn. The standing
        // is still pending on return.
        screen = PvpMypageLayer::create();
        f.start(screen.get());
        return screen.get();
    }
    bool enabled(int tag) {
        // A button that is missing or of another type reads as not enabled, so the checks for shut
        // buttons do not prove that the button exists.
        auto* b = dynamic_cast<PictureButton*>(screen->getChildByTag(tag));
        return b && b->isEnabled();
    }
    eng::ProgressTimer* bar() {
        eng::Node* panel = screen->getChildByTag(PvpMypageLayer::kPanelTag);
        // The bar sits two levels down: the panel holds a clipping node, whose child with tag 1 is
        // the timer. With no panel or no clipping node the result is null, which is how the top
        // rank's missing bar is recognised.
        for (eng::Node* child : panel ? panel->getChildren() : std::vector<eng::Node*>{})
            if (auto* clip = dynamic_cast<eng::ClippingNode*>(child))
                return dynamic_cast<eng::ProgressTimer*>(clip->getChildByTag(1));
        return nullptr;
    }
    // The report hangs on the hub and not on the my-page, and is found by kDepth, which serves as
    // its tag.
    PvpBonus* report() { return dynamic_cast<PvpBonus*>(f.hub->getChildByTag(PvpBonus::kDepth)); }

    hubtest::HubFixture f;
    eng::Ptr<PvpMypageLayer> screen;
};

// The standing fills the panel and opens the buttons; below the top ranks the bar shows the way
// to the next rank, with bounds that meet showing a full bar and no negative points.
TEST_F(PvpMypageLayerTest, StandingAndProgress) {
    struct Case {
        const char* pvp;
        bool bar;
        float percent;
        const char* next;
    };
    // At "pi" 7 the bar is still there, at 8 both it and the line about the next rank are gone. In
    // the second row the points are past bounds that meet at 1000, so the text says 0pt and not
    // -50pt.
    const Case cases[] = {
        {R"({"p":1050,"pn":1000,"px":1100,"pi":7,"r":"b","t":3600})", true, 50, "次のRankまで 50pt"},
        {R"({"p":1050,"pn":1000,"px":1000,"pi":2})", true, 100, "次のRankまで 0pt"},
        {R"({})", true, 100, "次のRankまで 0pt"},
        {R"({"p":5000,"pn":4000,"px":4000,"pi":8})", false, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pvp);
        open();
        // Checked before the answer, to show that it is the standing that opens the button.
        EXPECT_FALSE(enabled(PvpMypageLayer::kJoinTag));
        ASSERT_TRUE(f.answer("/pvp/mypage", mypage(c.pvp)));
        EXPECT_TRUE(enabled(PvpMypageLayer::kJoinTag));
        EXPECT_TRUE(enabled(PvpMypageLayer::kShopTag));
        EXPECT_TRUE(enabled(PvpMypageLayer::kRankingTag));
        EXPECT_EQ(bar() != nullptr, c.bar);
        if (c.bar) {
            EXPECT_FLOAT_EQ(bar()->getPercentage(), c.percent);
        }
        if (c.next) {
            EXPECT_TRUE(f.h.hasText(c.next));
        } else {
            EXPECT_FALSE(f.h.hasText("次のRankまで"));
        }
        // None of these replies has a "get" member, so no weekly report may appear.
        EXPECT_EQ(report(), nullptr);
    }
}

TEST_F(PvpMypageLayerTest, FailedStandingKeepsButtonsShut) {
    open();
    ASSERT_TRUE(f.answerNoBody("/pvp/mypage"));
    EXPECT_TRUE(f.h.hasText(QVHttp::kMsgConnection));
    EXPECT_FALSE(enabled(PvpMypageLayer::kJoinTag));
    EXPECT_FALSE(enabled(PvpMypageLayer::kShopTag));
}

// The weekly report: its score, and the bonus item or the note that none was given.
TEST_F(PvpMypageLayerTest, WeeklyReport) {
    open();
    // The bonus "b" has no count, and the report is expected to take it as 1. The score gets a
    // thousands separator, 1234 becoming "1,234pt".
    f.answer("/pvp/mypage", mypage("{}", R"(,"get":{"p":1234,"w":6,"l":4,"n":"b","b":{"t":2,"i":802}})"));
    f.h.advance(1);
    ASSERT_TRUE(report());
    EXPECT_TRUE(report()->hasBonus);
    EXPECT_EQ(report()->bonusCount, 1);
    EXPECT_TRUE(f.h.hasText("1,234pt\n6勝 4敗"));
    EXPECT_TRUE(f.h.hasText("ランクボーナス取得！"));
    report()->onClose();
    f.h.advance(1);
    EXPECT_EQ(report(), nullptr);

    // A second visit whose "get" lacks "b": the report still opens, but with the note in place of
    // the bonus heading.
    open();
    f.answer("/pvp/mypage", mypage("{}", R"(,"get":{"p":10,"w":0,"l":1})"));
    f.h.advance(1);
    ASSERT_TRUE(report());
    EXPECT_TRUE(f.h.hasText("ありませんでした..."));
    EXPECT_FALSE(f.h.hasText("ランクボーナス取得！"));
}

// With a coin, the confirmation; its OK sends the join, whose "START_OK" or "START_MAKE" leads to
// the lobby alike.
TEST_F(PvpMypageLayerTest, JoinLeadsToTheLobby) {
    for (const char* code : {"START_OK", "START_MAKE"}) {
        SCOPED_TRACE(code);
        open();
        f.answer("/pvp/mypage", mypage("{}"));
        // Set on every pass, and after the standing, so that checkPvpC asks for confirmation
        // instead of refreshing the coins.
        QVDM::sharedDM()->coin = 2;
        screen->checkPvpC();
        f.h.stepFrames(1);
        EXPECT_TRUE(f.h.hasText(PvpMypageLayer::kMsgJoin));
        // Stands in for the dialog's OK, so the dialog is left unanswered here.
        screen->startPvp();
        ASSERT_TRUE(f.answer("/pvp/start",
                             okBody(std::string("\"ret\":\"") + code + "\",\"mob\":{\"x\":1,\"s\":3}")));
        f.h.advance(1);
        EXPECT_NE(dynamic_cast<PvpWaitLayer*>(f.hub->getLayer()), nullptr);
        // The "mob" of the join's reply has to reach the shared data, outside the screen that
        // asked for it.
        EXPECT_EQ(QVDM::sharedDM()->mob->s, 3);
    }
}

// A coin refresh that fails does not leave the join button dead.
TEST_F(PvpMypageLayerTest, FailedCoinRefreshFreesTheButton) {
    open();
    f.answer("/pvp/mypage", mypage("{}"));
    QVDM::sharedDM()->coin = 0;
    screen->checkPvpC();
    // The wait flag is up while the refresh is out; the failure below has to lower it, or the
    // button would stay dead.
    EXPECT_TRUE(screen->wait());
    ASSERT_TRUE(f.answerNoBody("/enemy/coin"));
    EXPECT_FALSE(screen->wait());
    f.h.advance(1);
    screen->checkPvpC();
    // The second call has to send a new request: the lowered flag alone would not show that the
    // button works again.
    EXPECT_TRUE(f.pending("/enemy/coin"));
}

TEST_F(PvpMypageLayerTest, StandingAfterLeavingChangesNothing) {
    // The reply carries both a standing and a weekly report, so the check can tell that neither
    // one was taken up.
    replytest::expectNothingAfterLeaving(f.h, {.path = "/pvp/mypage",
                                               .body = mypage("{}", R"(,"get":{"p":1})"),
                                               .send = [&] { open(); },
                                               .leave =
                                                   [&] {
                                                       // The standing is still pending at this point, so
                                                       // the move is made with whileBusy.
                                                       Navigator::open(ScreenId::Home, {},
                                                                       {.whileBusy = true});
                                                       f.h.advance(1);
                                                   },
                                               .check =
                                                   [&] {
                                                       // The fixture's own pointer still holds the screen
                                                       // after the hub has left it, which is why its
                                                       // standing can be read here.
                                                       EXPECT_EQ(screen->pvp(), nullptr);
                                                       EXPECT_EQ(report(), nullptr);
                                                   }});
}

} // namespace
