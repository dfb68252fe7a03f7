// The arena's screens at the phone's moments: the hub busy when an action runs or a poll comes
// due, and every request failing with no body and then an unreadable body.
#include <gtest/gtest.h>

#include "arena/ArenaTestKit.h"
#include "arena/PvpMypageLayer.h"
#include "arena/PvpRankingLayer.h"
#include "arena/PvpShopLayer.h"
#include "arena/PvpWaitLayer.h"
#include "core/ModalPanel.h"
#include "core/PictureButton.h"
#include "core/QVDM.h"
#include "hub/MainScene.h"
#include "support/MomentTestKit.h"

namespace {

using arenatest::okBody;

// Names the Yes picture of both the join confirmation and the coin item's offer, so finding it
// shows that a dialog is up but not which one.
constexpr const char* kYes = "sys.011.png";

// The request tables below run all their rows on one fixture, and their lambdas capture it by
// reference. What one row leaves in the hub, the shared data or these members is what the next row
// meets.
class ArenaMomentsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        arenatest::addArenaArt();
        hubtest::setBeastState(0);
    }

    // Answers the newest request to `path`: rows before may have left theirs out.
    bool answer(std::string_view path, const std::string& body) {
        // An id of 0 means nothing is pending for the path. The false result then fails the
        // caller's assertion instead of answering a request that was never sent.
        const uint64_t id = momenttest::pendingId(f.h, path);
        if (id == 0) return false;
        f.h.http().answer(id, body);
        f.h.stepFrames(1);
        return true;
    }
    // A fresh my-page with its standing answered; `coins` raid coins and `coinItems` of item 802.
    void openMypage(int coins = 2, int coinItems = 0) {
        mypage = PvpMypageLayer::create();
        f.start(mypage.get());
        // A failed ASSERT returns from this helper only, and the calling lambda carries on with
        // its next step.
        ASSERT_TRUE(answer("/pvp/mypage", okBody(R"("ret":"OK","pvp":{"p":10,"r":"b"})")));
        // Set after the standing is answered, so the test's own numbers are in place when the
        // buttons are used.
        holdings(coins, coinItems);
        f.h.advance(0.5f);
    }
    // Writes straight into the shared QVDM, so it also works on a my-page that is already open. A
    // count of 0 still makes a row: holdings(2, 0) gives 2 coins and an item 802 with "c":0.
    static void holdings(int coins, int coinItems) {
        QVDM::sharedDM()->coin = coins;
        eng::JsonDocument items;
        ASSERT_TRUE(items.parse(R"([{"t":2,"i":802,"c":)" + std::to_string(coinItems) + "}]"));
        QVDM::sharedDM()->setItemS(items.root());
    }
    // The my-page on show with its standing, its join button live.
    bool mypageShown() const {
        // The pointer alone proves little, since it still holds the last my-page after the hub has
        // moved to another layer. The live join button also rules out a page whose standing
        // failed, because its buttons stay shut.
        return mypage && mypage->getParent() && f.hub && f.hub->getLayer() == mypage.get() &&
               live(PvpMypageLayer::kJoinTag);
    }
    // A tap on the my-page's button `tag` where it is drawn.
    void tapButton(int tag) {
        eng::Node* b = mypage ? mypage->getChildByTag(tag) : nullptr;
        ASSERT_TRUE(b) << "no button " << tag;
        // The tap goes through the harness at the button's drawn centre rather than calling a
        // handler, so a covered or shut button is tested as the player meets it.
        f.h.tap(eng::test::Harness::worldCenter(b));
        f.h.stepFrames(2);
    }
    bool live(int tag) const {
        // A missing child, or one that is not a PictureButton, counts as not live. An enabled
        // button must also be shown and have some opacity.
        auto* b = mypage ? dynamic_cast<PictureButton*>(mypage->getChildByTag(tag)) : nullptr;
        return b && b->isEnabled() && eng::test::Harness::isShown(b) && b->getOpacity() > 0;
    }
    void expectMypageLive() {
        // EXPECT rather than ASSERT, so one run reports every dead button among the three.
        for (int tag : {PvpMypageLayer::kJoinTag, PvpMypageLayer::kShopTag, PvpMypageLayer::kRankingTag})
            EXPECT_TRUE(live(tag)) << "button " << tag << " is not live";
    }
    // The join with a coin: the confirmation, then its Yes.
    void joinAndConfirm() {
        // Opens the dialog only when no Yes is showing. In the busy table it is already open,
        // which leaves the Yes as the sole action; in the failure table this helper opens it
        // first.
        if (!f.h.findPicture(kYes)) {
            tapButton(PvpMypageLayer::kJoinTag);
            f.h.advance(0.4f);
        }
        ASSERT_TRUE(f.h.tapPicture(kYes)) << "no confirmation";
        f.h.stepFrames(2);
    }
    // Without a coin: the refresh finds none, and the offer of item 802 is answered Yes.
    void useCoinItem() {
        // Needs 0 coins and at least one item 802. The reply to the refresh carries no coins, so
        // the count stays at 0 and the offer follows. As in joinAndConfirm, an offer already
        // showing is used as it is.
        if (!f.h.findPicture(kYes)) {
            tapButton(PvpMypageLayer::kJoinTag);
            ASSERT_TRUE(answer("/enemy/coin", okBody(R"("ret":"COIN_OK")")));
            f.h.advance(0.4f);
        }
        ASSERT_TRUE(f.h.tapPicture(kYes)) << "no offer of the coin item";
        f.h.stepFrames(2);
    }
    PvpRankingLayer* ranking() const {
        // Without a hub the loop runs over an empty list and the result is null, so callers can
        // also use this to check that the popup is gone.
        for (eng::Node* c : f.hub ? f.hub->getChildren() : std::vector<eng::Node*>{})
            if (auto* r = dynamic_cast<PvpRankingLayer*>(c)) return r;
        return nullptr;
    }
    void openShop() {
        // Returns with the request for the goods still pending; the caller decides whether it is
        // answered or fails.
        shop = PvpShopLayer::create();
        f.start(shop.get());
    }
    void openLobby() {
        f.start();
        lobby = PvpWaitLayer::create();
        f.hub->changeLayerL(lobby.get());
        // Steps 0.1 s past the first poll's time, so "/pvp/check" has been sent on return instead
        // of falling on the very edge.
        f.h.advance(PvpWaitLayer::kFirstPoll + 0.1f);
    }

    // Declared first, so it is destroyed last, after the pointers to the screens below have been
    // released.
    hubtest::HubFixture f;
    eng::Ptr<PvpMypageLayer> mypage;
    eng::Ptr<PvpShopLayer> shop;
    eng::Ptr<PvpWaitLayer> lobby;
};

TEST_F(ArenaMomentsTest, ActionsWhileTheHubIsBusy) {
    // Each row's ready step opens a fresh screen, so the rows do not depend on one another. The
    // path names the request the action has to send.
    const momenttest::BusyAction rows[] = {
        {.name = "join without a coin",
         .ready = [&] { openMypage(0); },
         .act = [&] { tapButton(PvpMypageLayer::kJoinTag); },
         .path = "/enemy/coin",
         .wayOut = [&] { expectMypageLive(); }},
        {.name = "the join confirmation's Yes",
         .ready =
             [&] {
                 // With 2 coins the tap goes straight to the confirmation; with 0 it would send
                 // "/enemy/coin" first.
                 openMypage(2);
                 tapButton(PvpMypageLayer::kJoinTag);
                 f.h.advance(0.4f);
             },
         .act = [&] { joinAndConfirm(); },
         .path = "/pvp/start",
         .wayOut = [&] { expectMypageLive(); }},
        {.name = "the coin item's Yes",
         .ready =
             [&] {
                 openMypage(0, 1);
                 tapButton(PvpMypageLayer::kJoinTag);
                 // This answer belongs to the preparation. It has to be given here so that the
                 // only request left to the action is "/item/used".
                 ASSERT_TRUE(answer("/enemy/coin", okBody(R"("ret":"COIN_OK")")));
                 f.h.advance(0.4f);
             },
         .act = [&] { useCoinItem(); },
         .path = "/item/used",
         .wayOut = [&] { expectMypageLive(); }},
        {.name = "the shop button",
         .ready = [&] { openMypage(); },
         .act = [&] { tapButton(PvpMypageLayer::kShopTag); },
         .path = "/pvp/trade",
         .wayOut = [&] { expectMypageLive(); }},
        {.name = "the ranking button",
         .ready = [&] { openMypage(); },
         .act = [&] { tapButton(PvpMypageLayer::kRankingTag); },
         .path = "/pvp/rank",
         .wayOut = [&] { expectMypageLive(); }},
        {.name = "the ranking's mode button",
         .ready =
             [&] {
                 openMypage();
                 tapButton(PvpMypageLayer::kRankingTag);
                 // Opening the ranking and changing its mode both use "/pvp/rank". Answering the
                 // first one here keeps it from being taken for the mode button's request.
                 ASSERT_TRUE(answer("/pvp/rank", okBody(R"("ret":"RANK_OK","lst":[],"pvp":[])")));
                 f.h.advance(0.5f);
             },
         .act =
             [&] {
                 ASSERT_TRUE(f.h.tapPicture("pvp/400.png"));
                 f.h.stepFrames(2);
             },
         .path = "/pvp/rank",
         .wayOut = [&] { EXPECT_TRUE(f.h.findPicture("sys.044.png")) << "the ranking's close button"; },
         .done =
             [&] {
                 // Checks the mode as well as the picture, so a button that only changed its looks
                 // would not pass.
                 return ranking() && ranking()->mode() == PvpRankingLayer::Mode::Log &&
                        f.h.findPicture("pvp/401.png");
             }},
        {.name = "the shop's back button",
         .ready =
             [&] {
                 openShop();
                 ASSERT_TRUE(answer("/pvp/trade", okBody(R"("ret":"TRADE_OK","lst":[])")));
             },
         .act =
             [&] {
                 ASSERT_TRUE(f.h.tapPicture("sys.008.png"));
                 f.h.stepFrames(2);
             },
         .path = "/pvp/mypage",
         .wayOut = [&] { EXPECT_TRUE(f.h.findPicture("sys.008.png")); }},
        {.name = "the lobby's next poll",
         .ready =
             [&] {
                 openLobby();
                 // The first poll has to be answered before the wait, so that the "/pvp/check"
                 // seen after kNextPoll is a new one.
                 ASSERT_TRUE(answer("/pvp/check", okBody(R"("ret":"CHECK_OK")")));
             },
         .act = [&] { f.h.advance(PvpWaitLayer::kNextPoll + 0.1f); },
         .path = "/pvp/check"},
    };
    for (const auto& row : rows) momenttest::expectBusyThenWorks(f.h, row);
}

TEST_F(ArenaMomentsTest, FailedRequestsRecover) {
    // A send step may run again after its own failure, so it must start from whatever that failure
    // left on show.
    const momenttest::FailedRequest rows[] = {
        {.name = "the standing",
         .path = "/pvp/mypage",
         .send =
             [&] {
                 mypage = PvpMypageLayer::create();
                 f.start(mypage.get());
             }},
        {.name = "the join",
         .path = "/pvp/start",
         .send =
             [&] {
                 // Keeps a my-page that is still usable, so that the second join is tried on the
                 // very page that saw the first one fail.
                 if (!mypageShown()) openMypage(2);
                 holdings(2, 0);
                 f.h.advance(0.3f);
                 joinAndConfirm();
             },
         .live = [&] { expectMypageLive(); }},
        {.name = "the coin refresh",
         .path = "/enemy/coin",
         .send =
             [&] {
                 if (!mypageShown()) openMypage(0);
                 // The join row leaves 2 coins behind, and a page kept from it skips
                 // openMypage(0). Without this line the tap would open the confirmation and send
                 // no refresh.
                 holdings(0, 0);
                 f.h.advance(0.3f);
                 tapButton(PvpMypageLayer::kJoinTag);
             },
         .live = [&] { expectMypageLive(); }},
        {.name = "the coin item",
         .path = "/item/used",
         .send =
             [&] {
                 if (!mypageShown()) openMypage(0, 1);
                 // Gives back the one item on a page kept from the row before, whose holdings were
                 // 0 coins and 0 items.
                 holdings(0, 1);
                 f.h.advance(0.3f);
                 useCoinItem();
             },
         .live = [&] { expectMypageLive(); }},
        {.name = "the ranking",
         .path = "/pvp/rank",
         .send =
             [&] {
                 if (ranking()) { // the one left open by the last failure
                     ASSERT_TRUE(f.h.tapPicture("sys.044.png"));
                     f.h.advance(0.5f);
                 }
                 if (!mypageShown()) openMypage();
                 tapButton(PvpMypageLayer::kRankingTag);
             },
         .live =
             [&] {
                 // The popup without lists can be closed, and the my-page is live behind it.
                 ASSERT_TRUE(f.h.tapPicture("sys.044.png"));
                 f.h.advance(0.5f);
                 // The popup has to be gone first, as the check of the buttons behind it does not
                 // itself notice a popup lying on top.
                 EXPECT_EQ(ranking(), nullptr);
                 expectMypageLive();
             }},
        {.name = "the shop's goods",
         .path = "/pvp/trade",
         .send = [&] { openShop(); },
         .live = [&] { EXPECT_TRUE(f.h.findPicture("sys.008.png")) << "the shop's back button"; }},
        {.name = "the lobby's poll", .path = "/pvp/check", .send = [&] { openLobby(); }},
    };
    for (const auto& row : rows) momenttest::expectFailureRecovers(f.h, row);
}

// The join confirmation without its Yes picture: a touch where Yes stands still sends the join.
TEST(ArenaJoinWithoutArt, TheConfirmationIsAnsweredWhereItsYesStands) {
    // Builds its own hub instead of using the fixture above, whose SetUp adds every picture, the
    // Yes included.
    hubtest::HubFixture f;
    arenatest::addArenaArt(kYes);
    hubtest::setBeastState(0);
    eng::Ptr<PvpMypageLayer> mypage = PvpMypageLayer::create();
    f.start(mypage.get());
    ASSERT_TRUE(f.answer("/pvp/mypage", okBody(R"("ret":"OK","pvp":{"p":10,"r":"b"})")));
    QVDM::sharedDM()->coin = 2;
    f.h.advance(0.5f);
    eng::Node* join = mypage->getChildByTag(PvpMypageLayer::kJoinTag);
    ASSERT_TRUE(join);
    f.h.tap(eng::test::Harness::worldCenter(join));
    f.h.advance(0.4f);
    // Proves the dialog is up before the blind touch, so a failure further down points at the
    // touch and not at the opening.
    ASSERT_TRUE(f.h.hasText(PvpMypageLayer::kMsgJoin));
    ModalPanel* confirmation = nullptr;
    for (eng::Node* c : f.hub->getChildren())
        if (auto* m = dynamic_cast<ModalPanel*>(c)) confirmation = m;
    ASSERT_TRUE(confirmation && confirmation->panel());
    // The point is given in the panel's own space and converted, so it follows the panel wherever
    // the dialog is placed.
    f.h.tap(confirmation->panel()->convertToWorldSpace({405, 55}));
    f.h.advance(0.3f);
    // Exactly one, so a touch that sent the join twice would fail too.
    EXPECT_EQ(f.posts("/pvp/start"), 1u);
}

} // namespace
