// The market and the auction at the phone's moments: every action that checks the hub's busy flag
// with the flag set by surprise, every request failing (no body, then no JSON), and the popups
// whose requests change what the server holds closed while the request is out. Each row starts
// its screen afresh; the expectations read what is drawn and what the server was sent.
#include <gtest/gtest.h>

#include "../items/ItemsTestKit.h"
#include "core/GetitemView.h"
#include "hub/Navigator.h"
#include "market/AuctionBid.h"
#include "market/AuctionDisp.h"
#include "market/AuctionLayer.h"
#include "market/AuctionMyList.h"
#include "market/AuctionSettlement.h"
#include "market/MarketBuy.h"
#include "market/MarketDisp.h"
#include "market/MarketLayer.h"
#include "market/MarketMyitem.h"
#include "market/MarketMylist.h"
#include "market/filterPopUp.h"
#include "market/saveDataManager.h"
#include "support/MomentTestKit.h"

namespace {

using namespace itemtest;

// Item 21 in ms is the one the tests tap by its icon, it2/21.png; mt and me are present but empty.
const std::string kMarket =
    okBody(R"("ret":"OK","mc":{"i":[11]},"ms":{"i":[21],"fs":[1]},"mt":{"i":[]},"me":{"i":[]})");
// One offer of three pieces at 100, with 1000 in hand. The row is found by its text 100qv, so the
// price here and the taps below belong together.
const std::string kOffers =
    okBody(R"("ret":"DISP_OK","usr":{"g":5,"m":1000},"item":{"t":2,"i":21,"n":"宝箱","r":3},)"
           R"("mkt":[{"x":"7","m":"100","c":3,"un":"じろう"}])");
// The log's single buyer gives the buyers list the row that leads to a profile.
const std::string kListing =
    okBody(R"("ret":"MYITEM_OK","mkt":{"x":"9","i":21,"m":500,"c":1,"mc":3},)"
           R"("item":{"t":2,"i":21,"n":"宝箱","r":2},"log":[{"x":2001,"n":"はなこ","c":2,"t":120}])");

// Carries the fields of a running lot and of a settlement at once, so one builder serves both
// screens. With left 0 and st 0 it is a sold lot for its seller and a lost bid for its bidder, and
// both of these ask before settling.
std::string lotObject(int left = 300, const std::string& bm = "\"600\"", int st = 0) {
    return R"({"i":7,"it":2,"ii":21,"in":"宝箱","ir":3,"lm":100,"bi":5,"bbm":300,"st":)" +
           std::to_string(st) + R"(,"bm":)" + bm + R"(,"t":)" + std::to_string(left) + "}";
}

// The open helpers bring a screen to the point where its first reply has been taken in. The action
// helpers (buy, settle, bid, filterSearch) look at what is already on the screen and skip the
// steps done, so an action can start from the plain screen or from an open question, and can be
// repeated after a refusal.
class MarketMomentsTest : public ::testing::Test, protected ItemFixture {
  protected:
    // Buttons are listed with their _o pictures, and everything is registered before a hub starts.
    MarketMomentsTest() {
        for (const char* f :
             {"shp.030.png",   "shp.031.png",   "shp.032.png",   "shp.033.png",   "shp.035.png",
              "shp.035_o.png", "shp.036.png",   "shp.036_o.png", "shp.037.png",   "shp.037_o.png",
              "shp.040.png",   "shp.040_o.png", "shp.041.png",   "shp.041_o.png", "shp.043.png",
              "shp.043_o.png", "shp.091.png",   "shp.091_o.png", "sys.030.png",   "sys.031.png",
              "sys.031_o.png", "sys.032.png",   "sys.032_o.png", "sys.043.png",   "sys.043_o.png"})
            addFrame(f, 100, 80);
        for (const char* p : {"shp/m", "shp/m.png", "shp/030.png", "shp/030_o.png", "shp/031.png",
                              "shp/031_o.png", "gld/002.png", "it2/21.png", "auc/020.png", "auc/020_o.png",
                              "auc/021.png", "auc/021_o.png", "auc/030.png", "auc/030_o.png", "auc/031.png",
                              "auc/031_o.png", "res/010.2.png", "shp/070.png", "shp/070_o.png"})
            addPicture(p, 100, 80);
        // The filter's reset button is a sheet-frame button with a file's name.
        for (const char* f : {"shp/070.png", "shp/070_o.png"}) addLooseFrame(f, 100, 80);
    }

    // A fresh hub, nothing left out from the rows before.
    void restart() {
        // The order matters: requests still out are failed first, two frames let the old screens
        // take that in, and then the old hub is dropped. Otherwise a request from an earlier row
        // could be taken for one of the new row.
        for (const eng::FakeHttpClient::Request& r : h.http().pending()) h.http().answerNoBody(r.id);
        h.stepFrames(2);
        hub = nullptr;
        start();
    }
    // A fresh hub showing `layer`, its first request left out.
    template <class L> L* show(const eng::Ptr<L>& layer) {
        // The layer is an argument, so create() has already run when this restarts the hub. A
        // request sent from create() itself would be failed by the restart; the first request has
        // to come once the layer is shown.
        restart();
        hub->changeLayerL(layer.get());
        h.stepFrames(1);
        return layer.get();
    }
    MarketLayer* openMarket() {
        MarketLayer* m = show(MarketLayer::create());
        EXPECT_TRUE(answer("/market/get_v2", kMarket));
        h.advance(0.5f);
        return m;
    }
    MarketDisp* openOffers() {
        // The pair is the kind and the item's id, the same 2 and 21 that the reply describes.
        MarketDisp* d = show(MarketDisp::create({2, 21}));
        EXPECT_TRUE(answer("/market/disp", kOffers));
        h.advance(0.5f);
        return d;
    }
    // The buy pop-up of the one offer, opened by a tap on its row.
    MarketBuy* openBuy() {
        // Returns null when the tap opened no pop-up; callers that need the pop-up look for it
        // themselves.
        openOffers();
        EXPECT_TRUE(h.tapText("100qv"));
        h.advance(0.5f);
        return childOf<MarketBuy>(hub);
    }
    // The buy button and the Yes of its question.
    void buy() {
        // sys.011.png is the Yes of an open question. When it is already there the buy button is
        // skipped, so this also works for a row that starts with the question showing.
        if (!h.findPicture("sys.011.png")) {
            h.tapPicture("shp.037.png");
            h.advance(0.1f);
        }
        confirm(h);
    }
    MarketMyitem* openListing() {
        // The second number is the listing, x 9 in the reply, not the item.
        MarketMyitem* m = show(MarketMyitem::create({2, 9}));
        EXPECT_TRUE(answer("/market/myitem", kListing));
        h.advance(0.5f);
        return m;
    }
    void settle() {
        // Serves the market's own listing and both auction settlements, since all three have the
        // same settle button and the same Yes.
        if (!h.findPicture("sys.011.png")) {
            h.tapPicture("shp.040.png");
            h.advance(0.1f);
        }
        confirm(h);
    }
    AuctionDisp* openLot() {
        AuctionDisp* d = show(AuctionDisp::create(7));
        // No bid yet: the counter's first 100 is a bid the lot takes.
        EXPECT_TRUE(answer(
            "/auct/disp",
            okBody(
                R"("ret":"DISP_OK","usr":{"m":900000},"log":[{"bi":1001,"un":"たろう","bm":100,"t":5}],"auct":)" +
                lotObject(300, "0"))));
        h.advance(0.5f);
        return d;
    }
    // The bid button, the pop-up's OK at the lowest bid and the Yes of its question.
    void bid() {
        // Up to three steps are left to do: open the pop-up from the lot, press its OK, answer
        // Yes. Each is skipped when its result is already on the screen, so the helper can pick up
        // wherever an earlier try ended.
        if (!h.findPicture("sys.011.png")) {
            if (!childOf<AuctionBid>(hub)) {
                h.tapPicture("auc/020.png");
                h.advance(0.5f);
            }
            h.tapPicture("sys.026.png");
            h.advance(0.1f);
        }
        confirm(h);
    }
    // A settlement screen of the auction on a fresh hub, its lot answered.
    void openSettlement(ScreenId id) {
        // The lot has no time left, so pressing the settle button brings up the question and not a
        // refusal. The money of 1000 is the starting point for the sums checked later.
        restart();
        Navigator::open(id, 7);
        h.advance(0.5f);
        EXPECT_TRUE(answer("/auct/disp",
                           okBody(R"("ret":"DISP_OK","usr":{"m":1000},"log":[],"auct":)" + lotObject(0))));
        h.advance(0.5f);
    }
    void filterSearch(const std::string& text) {
        if (!childOf<filterPopUp>(hub)) {
            h.tapPicture("shp/030.png");
            h.advance(0.5f);
        }
        filterPopUp* popup = childOf<filterPopUp>(hub);
        // With no pop-up there is nothing to type into. That happens when the filter button was
        // refused, so the helper returns quietly and leaves it to the caller to see that no
        // request went out.
        if (!popup || !popup->editBox()) return;
        popup->editBox()->setText(text);
        h.tapPicture("sys.043.png");
        h.advance(0.5f);
    }
    // -1 stands for no user, so a comparison fails with a readable value and not on a null
    // pointer.
    int64_t money() const {
        return QVDM::sharedDM()->user ? static_cast<int64_t>(QVDM::sharedDM()->user->m) : -1;
    }
};

// A row gives a name, the way to its screen, the action, the path the action must finally request,
// and what must still be on the screen after a refusal. The same action is used for the refused
// try and for the one that works, which is why the helpers tolerate a half-finished state.
TEST_F(MarketMomentsTest, EveryActionRefusedWhileTheHubIsBusyWorksOnceItIsFree) {
    // frame is copied into the returned lambda because it is a parameter of this one and is gone
    // by the time the check runs; a capture by reference would dangle.
    const auto backShown = [&](const char* frame) {
        return [&, frame] { EXPECT_TRUE(h.findPicture(frame)) << "no way out"; };
    };
    const std::vector<momenttest::BusyAction> rows = {
        {"market: the filter button", [&] { openMarket(); }, [&] { filterSearch("剣"); },
         "/market/search_items",
         [&] {
             // A refused tap must not leave a half-opened pop-up, and the button has to stay for
             // the next try.
             EXPECT_EQ(childOf<filterPopUp>(hub), nullptr);
             EXPECT_TRUE(h.findPicture("shp/030.png"));
         }},
        {"market: an item's icon", [&] { openMarket(); },
         [&] {
             h.tapPicture("it2/21.png");
             h.advance(0.5f);
         },
         "/market/disp", [&] { EXPECT_TRUE(h.findPicture("it2/21.png")); }},
        {"offers: a row", [&] { openOffers(); },
         [&] {
             // Tapping the row just opens the pop-up, so the action goes on through the purchase
             // to have a request to wait for.
             h.tapText("100qv");
             h.advance(0.5f);
             buy();
         },
         "/market/buy", backShown("sys.008.png")},
        {"offers: back", [&] { openOffers(); }, [&] { h.tapPicture("sys.008.png"); }, "/market/get_v2",
         backShown("sys.008.png")},
        {"buy pop-up: the buy button", [&] { openBuy(); }, [&] { buy(); }, "/market/buy",
         backShown("sys.007.png")},
        {"buy pop-up: the Yes",
         [&] {
             // The question is opened beforehand, so that the busy flag meets the Yes and not the
             // buy button.
             openBuy();
             h.tapPicture("shp.037.png");
             h.advance(0.1f);
         },
         [&] { buy(); }, "/market/buy",
         [&] {
             // A refused Yes may close the question, but the pop-up must keep both its close and
             // its buy button.
             EXPECT_TRUE(h.findPicture("sys.007.png"));
             EXPECT_TRUE(h.findPicture("shp.037.png"));
         }},
        {"own listings: a row",
         [&] {
             show(MarketMylist::create());
             answer("/market/my",
                    okBody(R"("ret":"MY_OK","ms":[{"x":"9","i":21,"n":"宝箱","m":500,"c":1,"mc":3}])"));
             h.advance(0.5f);
         },
         [&] {
             h.tapText("宝箱");
             h.advance(0.5f);
         },
         "/market/myitem", [&] { EXPECT_TRUE(h.hasText("宝箱")); }},
        {"own listing: the settle button", [&] { openListing(); }, [&] { settle(); }, "/market/close",
         backShown("sys.008.png")},
        {"own listing: the Yes",
         [&] {
             openListing();
             h.tapPicture("shp.040.png");
             h.advance(0.1f);
         },
         [&] { settle(); }, "/market/close",
         [&] {
             // The same for the listing: the way back and the settle button are what the player
             // needs to try again.
             EXPECT_TRUE(h.findPicture("sys.008.png"));
             EXPECT_TRUE(h.findPicture("shp.040.png"));
         }},
        {"own listing: back", [&] { openListing(); }, [&] { h.tapPicture("sys.008.png"); }, "/market/my",
         backShown("sys.008.png")},
        // The buyers button opens the list whose rows open the buyers' profiles.
        {"own listing: the buyers button", [&] { openListing(); },
         [&] {
             // Opening the buyers list sends nothing that is checked here; the request comes from
             // the tap on the buyer's row, so both taps belong to the action.
             h.tapPicture("shp.041.png");
             h.advance(0.6f);
             h.tapText("はなこさんが");
             h.stepFrames(2);
         },
         "/media/other", backShown("sys.008.png")},
        {"auction: a lot's row",
         [&] {
             show(AuctionLayer::create());
             answer("/auct/get", okBody(R"("ret":"OK","as":[)" + lotObject() + "]"));
             h.advance(0.5f);
         },
         [&] {
             h.tapText("入札価格 600kqv");
             h.advance(0.5f);
         },
         "/auct/disp", [&] { EXPECT_TRUE(h.hasText("入札価格 600kqv")); }},
        {"lot: the bid button", [&] { openLot(); }, [&] { bid(); }, "/auct/bid", backShown("sys.008.png")},
        // The Yes closes the bid pop-up also when the lot screen refuses the bid: its bid button
        // is the way to try again.
        {"lot: the bid's Yes",
         [&] {
             // Opens the pop-up and then its question, so that bid() has the Yes alone left to
             // press. After a refusal it starts again from the lot's bid button.
             openLot();
             h.tapPicture("auc/020.png");
             h.advance(0.5f);
             h.tapPicture("sys.026.png");
             h.advance(0.1f);
         },
         [&] { bid(); }, "/auct/bid",
         [&] {
             EXPECT_EQ(childOf<AuctionBid>(hub), nullptr) << "the bid pop-up stays open without a word";
             EXPECT_TRUE(h.findPicture("auc/020.png"));
         }},
        {"lot: back", [&] { openLot(); }, [&] { h.tapPicture("sys.008.png"); }, "/auct/get",
         backShown("sys.008.png")},
        {"lot: the bid log button", [&] { openLot(); },
         [&] {
             // As with the buyers: the log opens first, and the tap on a bidder's row asks for the
             // profile.
             h.tapPicture("auc/021.png");
             h.advance(0.6f);
             h.tapText("たろうさんが");
             h.stepFrames(2);
         },
         "/media/other", backShown("auc/021.png")},
        {"own lots: an ended lot's row",
         [&] {
             show(AuctionMyList::create(1));
             // With left 0 the row reads as ended, and such a row leads to the settlement.
             answer("/auct/my", okBody(R"("ret":"MY_OK","ae":[)" + lotObject(0) + R"(],"ab":[])"));
             h.advance(0.5f);
         },
         [&] {
             h.tapText("オークション終了");
             h.advance(0.5f);
         },
         "/auct/disp", [&] { EXPECT_TRUE(h.hasText("オークション終了")); }},
        {"own lot: the settlement's Yes",
         [&] {
             // The question is already open, so settle() goes straight to the Yes.
             openSettlement(ScreenId::AuctionMyResult);
             h.tapPicture("shp.040.png");
             h.advance(0.1f);
         },
         [&] { settle(); }, "/auct/result", backShown("shp.040.png")},
        {"own bid: back", [&] { openSettlement(ScreenId::AuctionMyClose); },
         [&] { h.tapPicture("sys.008.png"); }, "/auct/my", backShown("sys.008.png")},
    };
    for (const momenttest::BusyAction& row : rows) momenttest::expectBusyThenWorks(h, row);
}

// A row holds a name, the request's path, the step that sends it, and a check that the screen can
// still be used, or nullptr where no extra check is made. The sending step has to bear being run
// again, as the request fails in more than one way.
TEST_F(MarketMomentsTest, EveryRequestThatFailsLeavesItsScreenLive) {
    // Counts the searches so that each attempt sends different words: the first is 剣1, the next
    // 剣2.
    int searches = 0;
    const auto drawn = [&](const char* picture) {
        return [&, picture] { EXPECT_TRUE(h.findPicture(picture)) << picture; };
    };
    const std::vector<momenttest::FailedRequest> rows = {
        {"market top", "/market/get_v2", [&] { show(MarketLayer::create()); }, nullptr},
        // The pop-up is gone by the reply: the market behind it takes taps again.
        {"market search", "/market/search_items",
         [&] {
             // The market is opened only if it is not showing. A second attempt therefore runs on
             // the screen that has just been through a failure, which is the point of the row.
             if (!dynamic_cast<MarketLayer*>(hub->getLayer())) openMarket();
             filterSearch("剣" + std::to_string(++searches));
         },
         [&] {
             // Tapping one tab after the other shows that the first tap did not leave the tabs
             // locked.
             EXPECT_TRUE(h.tapPicture("itm.001.png"));
             h.advance(0.5f);
             EXPECT_TRUE(h.findPicture("shp/031.png")) << "the tabs stay locked";
             EXPECT_TRUE(h.tapPicture("itm.002.png"));
             h.advance(0.5f);
         }},
        {"offers", "/market/disp",
         [&] {
             show(MarketDisp::create({2, 21}));
         },
         drawn("sys.008.png")},
        {"purchase", "/market/buy",
         [&] {
             // Keeps the pop-up that survived the failure; if it had closed, a new one would be
             // opened and the check below would have to catch it.
             if (!childOf<MarketBuy>(hub)) openBuy();
             buy();
         },
         [&] {
             EXPECT_TRUE(childOf<MarketBuy>(hub));
             EXPECT_TRUE(h.findPicture("shp.037.png"));
         }},
        {"own listings", "/market/my", [&] { show(MarketMylist::create()); }, nullptr},
        {"own listing", "/market/myitem",
         [&] {
             show(MarketMyitem::create({2, 9}));
         },
         drawn("sys.008.png")},
        {"listing settlement", "/market/close",
         [&] {
             if (!dynamic_cast<MarketMyitem*>(hub->getLayer())) openListing();
             settle();
         },
         drawn("shp.040.png")},
        {"auction top", "/auct/get", [&] { show(AuctionLayer::create()); }, nullptr},
        {"lot", "/auct/disp", [&] { show(AuctionDisp::create(7)); }, drawn("sys.008.png")},
        {"bid", "/auct/bid",
         [&] {
             if (!dynamic_cast<AuctionDisp*>(hub->getLayer())) openLot();
             bid();
         },
         drawn("auc/020.png")},
        {"own lots and bids", "/auct/my", [&] { show(AuctionMyList::create(0)); }, nullptr},
        {"own lot settlement", "/auct/result",
         [&] {
             // The cast is to the base class of both settlement screens, so it cannot tell an own
             // lot from an own bid. This relies on the loop below starting each row on a fresh
             // hub.
             if (!dynamic_cast<AuctionSettlement*>(hub->getLayer()))
                 openSettlement(ScreenId::AuctionMyResult);
             settle();
         },
         drawn("shp.040.png")},
        {"own bid settlement", "/auct/close",
         [&] {
             if (!dynamic_cast<AuctionSettlement*>(hub->getLayer())) openSettlement(ScreenId::AuctionMyClose);
             settle();
         },
         drawn("shp.040.png")},
    };
    for (const momenttest::FailedRequest& row : rows) {
        // Without this a row could find the screen of the row before and keep it: the own bid
        // settlement would accept the own lot's screen and send /auct/result, not /auct/close.
        restart();
        momenttest::expectFailureRecovers(h, row);
    }
}

// A row gives the path and the reply, then three steps: send the request, close the pop-up, check.
// The step in the middle is empty where the Yes has already closed the question or the pop-up.
TEST_F(MarketMomentsTest, WhatTheServerDidReachesThePlayerAfterThePopupHasClosed) {
    const std::vector<momenttest::ClosedPopup> rows = {
        // Backing out of the buy pop-up while the purchase is out.
        {"purchase", "/market/buy",
         okBody(R"("ret":"BUY_OK","usr":{"g":5,"m":800},"mkt":[{"x":"7","m":"100","c":1,"un":"じろう"}],)"
                R"("get":{"t":2,"i":21,"n":"宝箱","c":7})"),
         [&] {
             openBuy();
             buy();
         },
         [&] { EXPECT_TRUE(h.tapPicture("sys.007.png")); },
         [&] {
             // The reply's figures fit two pieces bought at 100: the money goes from 1000 to 800
             // and the offer from 3 to 1. All of it has to arrive although the pop-up that asked
             // is gone.
             EXPECT_EQ(money(), 800);
             EXPECT_EQ(QVDM::sharedDM()->getItemCount(2, 21), 7);
             EXPECT_TRUE(childOf<GetitemView>(hub)) << "no received dialog";
             // The offers belong to the screen behind the pop-up, so the refreshed count is read
             // there. A failed ASSERT here leaves just this lambda.
             auto* disp = dynamic_cast<MarketDisp*>(hub->getLayer());
             ASSERT_TRUE(disp);
             ASSERT_EQ(disp->offers().size(), 1u);
             EXPECT_EQ(disp->offers()[0]->c, 1) << "the offers are not refreshed";
             EXPECT_EQ(childOf<MarketBuy>(hub), nullptr);
         }},
        {"sold out meanwhile", "/market/buy",
         okBody(R"("ret":"BUY_NG","usr":{"g":5,"m":1000},"mkt":[{"x":"7","m":"100","c":0,"un":"じろう"}])"),
         [&] {
             openBuy();
             buy();
         },
         [&] { EXPECT_TRUE(h.tapPicture("sys.007.png")); },
         [&] {
             // A failed purchase still updates the offers: the row stays in the list with 0
             // pieces, and the message is shown without the pop-up.
             EXPECT_EQ(lastMessage(hub), MarketBuy::kMsgSoldOut);
             auto* disp = dynamic_cast<MarketDisp*>(hub->getLayer());
             ASSERT_TRUE(disp);
             ASSERT_EQ(disp->offers().size(), 1u);
             EXPECT_EQ(disp->offers()[0]->c, 0);
         }},
        // The bid pop-up closes at its Yes; the lot screen takes the reply.
        {"bid", "/auct/bid",
         okBody(
             R"("ret":"BID_OK","usr":{"m":250000},"log":[{"bi":1001,"un":"たろう","bm":650,"t":5}],"auct":)" +
             lotObject(300, "\"650\"")),
         [&] {
             openLot();
             bid();
         },
         [] {},
         [&] {
             EXPECT_EQ(money(), 250000);
             EXPECT_TRUE(h.hasText("入札に成功しました！"));
             h.advance(0.5f); // the new price panel opens
             // The lot was opened with one bid in its log and the reply has one as well, so this
             // shows the panel drawn again, not a higher count.
             EXPECT_TRUE(h.hasText("1件"));
         }},
        // The settlement's question closes at its Yes; the screen behind it takes the reply.
        {"listing settlement", "/market/close",
         okBody(R"("ret":"CLOSE_OK","usr":{"m":1450},"get":[{"t":2,"i":21,"c":6}],"cls":{"c":2,"m":950})"),
         [&] {
             openListing();
             settle();
         },
         [] {},
         [&] {
             EXPECT_EQ(money(), 1450);
             EXPECT_EQ(QVDM::sharedDM()->getItemCount(2, 21), 6);
             // The sales come from the reply's cls, 950, and not from the price of 500 the listing
             // was opened with.
             EXPECT_TRUE(h.hasText("売上げ　950qv"));
         }},
        {"own lot settlement", "/auct/result", okBody(R"("ret":"RES_OK","usr":{"m":251000},"get":[])"),
         [&] {
             openSettlement(ScreenId::AuctionMyResult);
             settle();
         },
         [] {},
         [&] {
             // get is empty here because a sold lot brings money alone.
             EXPECT_EQ(money(), 251000);
             EXPECT_TRUE(h.hasText("オークションの精算が"));
         }},
        {"own bid settlement", "/auct/close",
         okBody(R"("ret":"CLOSE_OK","usr":{"m":301000},"get":[{"t":2,"i":21,"c":8}])"),
         [&] {
             openSettlement(ScreenId::AuctionMyClose);
             settle();
         },
         [] {},
         [&] {
             // 1000 in hand plus the lost bid of 300 thousand gives 301000. The item count is
             // taken from the reply as well.
             EXPECT_EQ(money(), 301000);
             EXPECT_EQ(QVDM::sharedDM()->getItemCount(2, 21), 8);
             EXPECT_TRUE(h.hasText("オークションの精算が"));
         }},
    };
    // No restart is needed here: the sending steps go through openBuy, openLot, openListing or
    // openSettlement, which all begin with a fresh hub.
    for (const momenttest::ClosedPopup& row : rows) momenttest::expectAppliedAfterClose(h, row);
}

} // namespace
