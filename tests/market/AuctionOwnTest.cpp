// The own lots and bids: the two tabs from one reply, the tab a settlement screen returns to,
// ended lots; the settlement checks of an own lot and an own bid as one table each, the panel's
// caption, what a settlement sends and where its success leads.
#include <gtest/gtest.h>

#include "../items/ItemsTestKit.h"
#include "hub/Navigator.h"
#include "market/AuctionItemList.h"
#include "market/AuctionMyClose.h"
#include "market/AuctionMyList.h"
#include "market/AuctionMyResult.h"
#include "support/ReplyTestKit.h"

namespace {

using namespace itemtest;
using testsupport::fieldValue;
using testsupport::formFields;
using Kind = AuctionSettlement::Verdict::Kind;

// One row of the two settlement tables. lotOf turns it into a lot, the screen's verdict function
// judges that lot against the holding, and expectVerdict compares the outcome. A row that expects
// a mismatch leaves message empty, because no text is compared for it.
struct LotCase {
    const char* name;
    // kind becomes the lot's t and picks the box limit that applies; left is the time still to
    // run, in seconds. In the own-lot rows bi 0 means nobody bid; in the own-bid rows st 2 is the
    // highest bidder and st 0 an outbid one.
    int kind, left, bi, st;
    // Both amounts count thousands of qv. With bm 250 and bbm 300 a winner gets 300 - 250 = 50
    // back, shown as 50,000qv, while an outbid bidder gets the whole 300,000qv.
    int64_t bm, bbm;
    // Two counts: first the pieces held of the lot's own item, then the pieces of equipment held.
    // The equipment rows fill the second.
    AuctionSettlement::Holding holding;
    Kind verdict;
    std::string message; // the refusal, or the question's words
};

// The item's name is fixed because the expected questions spell it out: a change here has to be
// made in the texts of both tables too.
QVAuctItem lotOf(const LotCase& c) {
    QVAuctItem lot;
    lot.t = c.kind;
    lot.i = 3;
    lot.n = "変化の石";
    lot.left = c.left;
    lot.bi = c.bi;
    lot.st = c.st;
    lot.bm = c.bm;
    lot.bbm = c.bbm;
    return lot;
}

// The question is built by SettlementPanel::message from the verdict's ask data, so a row checks
// the amounts and the wording together. For a mismatch the kind alone is compared.
void expectVerdict(const LotCase& c, const AuctionSettlement::Verdict& v) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(v.kind, c.verdict);
    if (c.verdict == Kind::Refuse) {
        EXPECT_EQ(v.refusal, c.message);
    } else if (c.verdict == Kind::Ask) {
        EXPECT_EQ(SettlementPanel::message(v.ask), c.message);
    }
}

// A running lot is refused even with 5 bids, a sold one asks whatever the box holds, and an unsold
// one is measured against the holding. The limits are tested on both sides: 9 passes and 10 is
// refused for kind 3, 119 and 120 likewise for equipment (kind 4), while 98 passes for kind 1 and
// 99 is refused for kind 2.
TEST(AuctionSettlementRules, OwnLot) {
    const std::string unsold = "\n精算してもよろしいですか？\n\n返却されるアイテム\n「変化の石」";
    // A bm of 250 shows twice: as 250 x 1000 = 250,000qv and, in brackets, as the kqv figure
    // itself. The table's last row takes this to 3,000,000,000qv, more than a signed 32-bit
    // integer holds.
    const std::string sold250 = "\n精算してもよろしいですか？\n\n売上げ\n250,000qv\n(250kqv)";
    const std::vector<LotCase> cases = {
        {"still running, whatever the bids",
         3,
         30,
         5,
         0,
         250,
         0,
         {},
         Kind::Refuse,
         AuctionSettlement::kMsgRunning},
        {"ended, nobody bid: the item comes back", 3, 0, 0, 0, 0, 0, {}, Kind::Ask, unsold},
        {"ended and sold", 3, 0, 5, 0, 250, 0, {}, Kind::Ask, sold250},
        {"unsold with 10 of a transformation item held",
         3,
         0,
         0,
         0,
         0,
         0,
         {10, 0},
         Kind::Refuse,
         AuctionSettlement::kMsgItemFull},
        {"unsold with 9 held", 3, 0, 0, 0, 0, 0, {9, 0}, Kind::Ask, unsold},
        {"unsold with 99 of a special item held",
         2,
         0,
         0,
         0,
         0,
         0,
         {99, 0},
         Kind::Refuse,
         AuctionSettlement::kMsgItemFull},
        {"unsold with 98 held", 1, 0, 0, 0, 0, 0, {98, 0}, Kind::Ask, unsold},
        {"unsold equipment, 119 pieces held", 4, 0, 0, 0, 0, 0, {0, 119}, Kind::Ask, unsold},
        {"unsold equipment, 120 pieces held",
         4,
         0,
         0,
         0,
         0,
         0,
         {0, 120},
         Kind::Refuse,
         AuctionSettlement::kMsgEquipmentFull},
        // Only money comes for a sold lot: a full box does not stop it.
        {"sold with 10 of a transformation item held", 3, 0, 5, 0, 250, 0, {10, 0}, Kind::Ask, sold250},
        {"sold equipment with 120 pieces held", 4, 0, 5, 0, 250, 0, {0, 120}, Kind::Ask, sold250},
        {"64-bit sales",
         1,
         0,
         5,
         0,
         3000000,
         0,
         {},
         Kind::Ask,
         "\n精算してもよろしいですか？\n\n売上げ\n3,000,000,000qv\n(3,000,000kqv)"},
    };
    for (const LotCase& c : cases) expectVerdict(c, AuctionMyResult::verdict(lotOf(c), c.holding));
}

// For the highest bidder (st 2) the time decides: 100 s left means wait, 0 means the item is due
// and the box must have room, and a negative time is a mismatch. For an outbid bidder (st 0)
// neither the time nor a full box matters, since money is all that comes back.
TEST(AuctionSettlementRules, OwnBid) {
    const std::vector<LotCase> cases = {
        {"highest with 100 s left: wait",
         3,
         100,
         1,
         2,
         250,
         300,
         {},
         Kind::Refuse,
         AuctionMyClose::kMsgStillHighest},
        {"won: the item and the difference",
         3,
         0,
         1,
         2,
         250,
         300,
         {},
         Kind::Ask,
         "落札おめでとうございます！\n精算しますか？\n\n落札アイテム\n「変化の石」\n入札差額返金\n50,000qv"},
        {"won with a full box", 3, 0, 1, 2, 250, 300, {10, 0}, Kind::Refuse, AuctionSettlement::kMsgItemFull},
        {"won equipment with 120 pieces",
         4,
         0,
         1,
         2,
         250,
         250,
         {0, 120},
         Kind::Refuse,
         AuctionSettlement::kMsgEquipmentFull},
        {"outbid before the end: the bid back",
         3,
         100,
         9,
         0,
         350,
         300,
         {10, 120},
         Kind::Ask,
         "\n落札できませんでした...\n精算しますか？\n\n入札額返金\n300,000qv"},
        {"outbid after the end",
         3,
         0,
         9,
         0,
         350,
         300,
         {},
         Kind::Ask,
         "\n落札できませんでした...\n精算しますか？\n\n入札額返金\n300,000qv"},
        {"a state of 1", 3, 0, 1, 1, 250, 300, {}, Kind::Mismatch, ""},
        {"highest with time below 0", 3, -5, 1, 2, 250, 300, {}, Kind::Mismatch, ""},
    };
    for (const LotCase& c : cases) expectVerdict(c, AuctionMyClose::verdict(lotOf(c), c.holding));
}

// Builds a lot as the server sends it. The key t is the time left here, while the kind travels as
// it; in QVAuctItem the member t is the kind. bm is sent as a string and bbm as a number, so both
// forms get read. The fixed 250, 300 and 5 bids make an ended lot a sold one, and a won bid one
// with 50,000qv to return.
std::string lot(int id, int kind, int left, int st = 0, const char* name = "宝箱") {
    return "{\"i\":" + std::to_string(id) + ",\"it\":" + std::to_string(kind) + ",\"ii\":1,\"in\":\"" + name +
           "\",\"bm\":\"250\",\"bbm\":300,\"bi\":5,\"st\":" + std::to_string(st) +
           ",\"t\":" + std::to_string(left) + "}";
}

class AuctionOwnTest : public ::testing::Test, protected ItemFixture {
  protected:
    // Registers the pictures by name before a screen is built. The settle button shp.040.png is
    // tapped by name, and the two res/010 icons tell the rows' kinds apart.
    AuctionOwnTest() {
        for (const char* f : {"shp.040.png", "shp.040_o.png", "shp.091.png"}) addFrame(f, 100, 80);
        for (const char* p :
             {"auc/020.png", "auc/020_o.png", "auc/021.png", "auc/021_o.png", "auc/030.png", "auc/030_o.png",
              "auc/031.png", "auc/031_o.png", "res/010.2.png", "res/010.3.png"})
            addPicture(p, 100, 80);
    }
    // Shows the list on the given tab and answers its request. The hub is started if there is none
    // yet, so calls in a loop replace the screen inside one hub. The frame step lets the request
    // go out before it is answered.
    AuctionMyList* openList(int tab, const std::string& members, const char* ret = "MY_OK") {
        if (!hub) start();
        eng::Ptr<AuctionMyList> l = AuctionMyList::create(tab);
        list = l.get();
        hub->changeLayerL(l.get());
        h.stepFrames(1);
        // members is pasted straight behind the ret value, so it has to begin with a comma.
        EXPECT_TRUE(answer("/auct/my", okBody(std::string("\"ret\":\"") + ret + "\"" + members)));
        h.advance(0.3f);
        return list;
    }
    // A settlement screen shown by the navigator, its lot answered.
    template <class S> S* openSettlement(ScreenId id, int lotId, const std::string& lotObject) {
        if (!hub) start();
        Navigator::open(id, lotId);
        h.advance(0.5f);
        // The navigator picks the class from the id, so the cast proves that the id leads to the
        // expected screen. On a wrong one s is null, and callers assert it before use.
        auto* s = dynamic_cast<S*>(hub->getLayer());
        EXPECT_TRUE(s);
        const auto* r = pending("/auct/disp");
        EXPECT_TRUE(r);
        // gtest's ASSERT macros need a function returning void; here the null check stands in
        // their place, so a lost request fails the test without a crash.
        if (r) {
            EXPECT_EQ(fieldValue(formFields(r->body), "i"), std::to_string(lotId));
        }
        // The 1000 is the player's money before the settlement, the figure later checks start
        // from.
        EXPECT_TRUE(
            answer("/auct/disp", okBody(R"("ret":"DISP_OK","usr":{"m":1000},"log":[],"auct":)" + lotObject)));
        h.advance(0.5f);
        return s;
    }
    AuctionMyList* list = nullptr;
};

TEST_F(AuctionOwnTest, TheFirstReplyOpensOwnLotsAndResOkReadsLikeMyOk) {
    for (const char* ret : {"MY_OK", "RES_OK"}) {
        SCOPED_TRACE(ret);
        // Three elements, one of them null: the null is dropped and two rows remain. One lot has
        // 300 s left and one has 0, so the running and the ended caption both appear.
        openList(0, R"(,"ae":[)" + lot(7, 2, 300) + "," + lot(8, 3, 0, 0, "変化の石") + R"(,null],"ab":[])",
                 ret);
        EXPECT_EQ(list->currentTab(), AuctionItemList::kOwnLots);
        ASSERT_TRUE(list->ownLots());
        EXPECT_EQ(list->ownLots()->size(), 2u);
        EXPECT_TRUE(h.hasText("入札終了残り"));
        EXPECT_TRUE(h.hasText("オークション終了"));
        // Each row shows its own kind.
        EXPECT_TRUE(h.findPicture("res/010.2.png"));
        EXPECT_TRUE(h.findPicture("res/010.3.png"));
        // The bids came with the same reply, so the tab changes without a further answer; ab was
        // empty, hence the message.
        list->goItemBid();
        h.advance(0.3f);
        EXPECT_EQ(list->currentTab(), AuctionItemList::kOwnBids);
        EXPECT_TRUE(h.hasText(AuctionItemList::kMsgNoBids));
    }
}

// The lots in the reply are well formed, so it is the code alone that keeps them out: no tab is
// chosen, asking for one has no effect and no name is drawn.
TEST_F(AuctionOwnTest, AnOtherCodeLeavesTheTabsInert) {
    openList(0, R"(,"ae":[)" + lot(7, 2, 300) + "]", "ERR");
    EXPECT_EQ(lastMessage(hub), QVHttp::kMsgMismatch);
    list->goItemEnt();
    EXPECT_EQ(list->currentTab(), 0);
    EXPECT_FALSE(h.hasText("宝箱"));
}

TEST_F(AuctionOwnTest, AnEndedRowOpensItsSettlementByTab) {
    struct Case {
        int tab;
        const char* kind;
    };
    for (const Case& c : std::vector<Case>{{1, "AuctionMyResult"}, {2, "AuctionMyClose"}}) {
        SCOPED_TRACE(c.kind);
        // Both lists hold an ended lot with the same caption but different ids. The id sent
        // afterwards, 7 or 9, shows which list the tapped row belonged to.
        openList(c.tab, R"(,"ae":[)" + lot(7, 2, 0) + R"(],"ab":[)" + lot(9, 2, 0) + "]");
        EXPECT_EQ(list->currentTab(), c.tab);
        ASSERT_TRUE(h.tapText("オークション終了"));
        h.advance(0.5f);
        ASSERT_TRUE(hub->getLayer());
        EXPECT_STREQ(hub->getLayer()->kindName(), c.kind);
        EXPECT_EQ(hub->getLayer()->getLayerID(), QVMainLayers::kNoId);
        const auto* r = pending("/auct/disp");
        ASSERT_TRUE(r);
        EXPECT_EQ(fieldValue(formFields(r->body), "i"), c.tab == 1 ? "7" : "9");
        // Answered so that this request is not still pending when the next row, on the same hub,
        // looks for one with the same path.
        answer("/auct/disp", okBody(R"("ret":"DISP_OK")"));
    }
}

TEST_F(AuctionOwnTest, ASettledLotComesBackAndTheListReopensOnItsTab) {
    // The state is highest with no time left: a won bid, the case that returns both the item and
    // the difference.
    auto* s =
        openSettlement<AuctionMyClose>(ScreenId::AuctionMyClose, 9, lot(9, 2, 0, AuctionMyClose::kHighest));
    ASSERT_TRUE(s && s->lot());
    EXPECT_TRUE(h.hasText("落札しています！"));
    ASSERT_TRUE(h.tapPicture("shp.040.png"));
    EXPECT_EQ(lastMessage(hub),
              "落札おめでとうございます！\n精算しますか？\n\n落札アイテム\n「宝箱」\n入札差額返金\n50,000qv");
    ASSERT_TRUE(confirm(h));
    const auto* r = pending("/auct/close");
    ASSERT_TRUE(r);
    EXPECT_EQ(fieldValue(formFields(r->body), "i"), "9");
    // The money fits the question: 1000 before plus the 50,000 returned gives 51000.
    ASSERT_TRUE(
        answer("/auct/close", okBody(R"("ret":"CLOSE_OK","usr":{"m":51000},"get":[{"t":2,"i":21,"c":6}])")));
    EXPECT_EQ(lastMessage(hub), "\n\nオークションの精算が\n正常に終了しました！");
    EXPECT_EQ(QVDM::sharedDM()->getItemCount(2, 21), 6);
    EXPECT_EQ(QVDM::sharedDM()->user->m, 51000);
    // Closing the success message is what leads back to the list, so nothing may be expected of
    // the list before this.
    ASSERT_TRUE(confirm(h, "sys.010.png"));
    h.advance(0.5f);
    auto* back = dynamic_cast<AuctionMyList*>(hub->getLayer());
    ASSERT_TRUE(back);
    ASSERT_TRUE(answer("/auct/my", okBody(R"("ret":"MY_OK","ae":[],"ab":[])")));
    h.advance(0.3f);
    // A bid was settled, so the new list opens on the bids although both lists came back empty.
    EXPECT_EQ(back->currentTab(), AuctionItemList::kOwnBids);
}

TEST_F(AuctionOwnTest, AnOwnLotSendsItsSettlementOnlyOnceEnded) {
    auto* s = openSettlement<AuctionMyResult>(ScreenId::AuctionMyResult, 7, lot(7, 2, 30));
    ASSERT_TRUE(s);
    s->checkResult();
    EXPECT_EQ(lastMessage(hub), AuctionSettlement::kMsgRunning);
    confirm(h, "sys.010.png");
    EXPECT_EQ(pending("/auct/result"), nullptr);
    // The same screen now gets the lot as ended. The parsed document is a temporary that dies with
    // this statement, so setAuct must take what it needs during the call.
    s->setAuct(parsed(lot(7, 2, 0)).root());
    h.advance(0.5f);
    EXPECT_TRUE(h.hasText("入札終了！"));
    s->checkResult();
    EXPECT_EQ(lastMessage(hub), "\n精算してもよろしいですか？\n\n売上げ\n250,000qv\n(250kqv)");
    ASSERT_TRUE(confirm(h));
    const auto* r = pending("/auct/result");
    ASSERT_TRUE(r);
    EXPECT_EQ(fieldValue(formFields(r->body), "i"), "7");
    // An answer with the other screen's code is a mismatch and changes nothing.
    ASSERT_TRUE(answer("/auct/result", okBody(R"("ret":"CLOSE_OK","usr":{"m":9})")));
    EXPECT_EQ(lastMessage(hub), QVHttp::kMsgMismatch);
    // The refused reply carried m 9; the 1000 from the lot's reply must stand.
    EXPECT_EQ(QVDM::sharedDM()->user->m, 1000);
}

TEST_F(AuctionOwnTest, AStateOfOneIsAMismatchAndALotlessScreenGoesBackToOwnLots) {
    auto* s = openSettlement<AuctionMyClose>(ScreenId::AuctionMyClose, 9, lot(9, 2, 0, 1));
    ASSERT_TRUE(s);
    s->checkClose();
    EXPECT_EQ(lastMessage(hub), QVHttp::kMsgMismatch);
    EXPECT_EQ(pending("/auct/close"), nullptr);
    confirm(h, "sys.010.png");
    // Never given a lot: back to the own lots, whatever tab it came from.
    s->setAuct(parsed("{}").root());
    // setAuct with an empty object leaves the screen without a lot, and the way back then differs
    // from the settled bid above: own lots, not own bids.
    s->goBack();
    h.advance(0.5f);
    auto* back = dynamic_cast<AuctionMyList*>(hub->getLayer());
    ASSERT_TRUE(back);
    answer("/auct/my", okBody(R"("ret":"MY_OK","ae":[],"ab":[])"));
    h.advance(0.3f);
    EXPECT_EQ(back->currentTab(), AuctionItemList::kOwnLots);
    EXPECT_TRUE(h.hasText(AuctionItemList::kMsgNoLots));
}

TEST_F(AuctionOwnTest, RepliesAfterLeavingChangeNothing) {
    replytest::expectNothingAfterLeaving(
        h, {.path = "/auct/my",
            .body = okBody(R"("ret":"MY_OK","ae":[)" + lot(7, 2, 300, 0, "残り物") + "]"),
            .send =
                [&] {
                    start();
                    eng::Ptr<AuctionMyList> l = AuctionMyList::create(0);
                    list = l.get();
                    hub->changeLayerL(l.get());
                    h.stepFrames(1);
                },
            .leave = [&] { list->removeFromParent(); },
            .check = [&] { EXPECT_FALSE(h.hasText("残り物")); }});
    // Declared outside the lambdas because send sets it and leave uses it; both capture by
    // reference.
    AuctionMyResult* result = nullptr;
    replytest::expectNothingAfterLeaving(
        h, {.path = "/auct/result",
            .body = okBody(R"("ret":"RES_OK","usr":{"m":777},"get":[{"t":2,"i":21,"c":9}])"),
            .send =
                [&] {
                    // openSettlement starts a hub when there is none, so clearing it here forces a
                    // fresh one after the list's part of the test.
                    hub = nullptr;
                    result = openSettlement<AuctionMyResult>(ScreenId::AuctionMyResult, 7, lot(7, 2, 0));
                    result->showResult();
                },
            .leave = [&] { result->removeFromParent(); },
            // What the server did may still reach the player's data; the gone screen draws nothing.
            .check = [&] { EXPECT_FALSE(h.hasText("オークションの精算が")); }});
}

} // namespace
