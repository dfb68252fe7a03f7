// The auction: the lot's price fields, the bid checks, the lot screen's replies and the bidder list,
// and the top screen's tabs.
#include <gtest/gtest.h>

#include "../items/ItemsTestKit.h"
#include "market/AuctionBid.h"
#include "market/AuctionDisp.h"
#include "market/AuctionLayer.h"
#include "market/AuctionLog.h"
#include "market/AuctionPanel.h"
#include "support/ReplyTestKit.h"

namespace {

using namespace itemtest;
using testsupport::fieldValue;
using testsupport::formFields;

// readThousands takes whole numbers and the leading digits of a string: "150kqv" gives 150 and
// "-20" gives -20. Text that starts with a letter, a boolean, null, an object and a missing key
// all give 0, so a malformed price never stops the reading of a lot.
TEST(AuctionLot, PriceFieldsReadNumbersAndLeadingDigits) {
    const eng::JsonDocument d = parsed(
        R"({"a":150,"b":"150","c":"150kqv","d":true,"e":null,"f":{},"g":"x1","h":"-20","i":"99999999999",)"
        R"("j":30000000000,"k":"99999999999999999999"})");
    // Money is 64-bit: beyond 32 bits it is kept, beyond 64 bits it reads 0.
    const std::pair<const char*, int64_t> cases[] = {
        {"a", 150}, {"b", 150}, {"c", 150},         {"d", 0},           {"e", 0}, {"f", 0},
        {"g", 0},   {"h", -20}, {"i", 99999999999}, {"j", 30000000000}, {"k", 0}, {"missing", 0}};
    // The key names the failing case. The last one, missing, is not in the document at all, so
    // looking up an absent key must be harmless too.
    for (const auto& [key, expected] : cases) {
        SCOPED_TRACE(key);
        EXPECT_EQ(QVAuctItem::readThousands(d.root()[key]), expected);
    }
    // The keys do not match the members: i becomes lotId, it becomes t (the kind), ii becomes i
    // (the item), in becomes n and t becomes left. Mixing up the two uses of i or of t would still
    // compile, so each is given a different number here.
    const eng::JsonDocument lot =
        parsed(R"({"i":7,"it":4,"ii":5,"in":"鉄の剣","ir":3,"bm":"250","lm":100,"t":30})");
    eng::Ptr<QVAuctItem> a = QVAuctItem::create(lot.root());
    EXPECT_EQ(a->lotId, 7);
    EXPECT_EQ(a->t, 4);
    EXPECT_EQ(a->i, 5);
    EXPECT_EQ(a->n, "鉄の剣");
    EXPECT_EQ(a->bm, 250);
    EXPECT_EQ(a->left, 30);
}

// Mind the order: the struct holds ev, el, eg, but equipValue takes ev, eg, el. The row {100, 5,
// 10, 250} is therefore called as equipValue(100, 10, 5). With el and eg both 0 the value stays at
// ev.
TEST(AuctionLot, EquipmentValue) {
    struct Case {
        int ev, el, eg, expected;
    };
    for (const Case& c :
         std::vector<Case>{{100, 0, 0, 100}, {100, 5, 10, 250}, {100, 11, 0, 430}, {50, 3, 25, 118}}) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(AuctionPanel::equipValue(c.ev, c.eg, c.el), c.expected);
    }
}

// The floor is the higher of bm and lm, and it is held against the money before the bid is. With
// bm 600, a bid of 600 and 500,000qv in hand, both cost too much, yet the answer is the floor
// message; a bid of 700 with 650,000qv clears the floor of 600,000 and gets the money message.
TEST(AuctionBidRules, ChecksMoneyAndTheHigherOfCurrentAndMinimum) {
    struct Case {
        const char* name;
        // bm, lm and bid count thousands of qv while money is in single qv, so 600 is affordable
        // from 600000 on.
        int64_t bm, lm, bid;
        double money;
        // The refusal's text; an empty string means the bid may go out.
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"current price above money", 600, 0, 600, 500000, AuctionBid::kMsgBelowFloor},
        {"equal price and equal money pass", 600, 0, 600, 600000, ""},
        {"bid above money", 600, 0, 700, 650000, AuctionBid::kMsgMoney},
        {"below the current price", 600, 0, 500, 1e9, AuctionBid::kMsgTooLow},
        {"no bid yet: below the seller's minimum", 0, 300, 200, 1e9, AuctionBid::kMsgTooLow},
        {"minimum above money", 0, 300, 300, 200000, AuctionBid::kMsgBelowFloor},
        {"no bid yet: the minimum itself passes", 0, 300, 300, 1e9, ""},
        {"a bid below 100 is refused, not dropped", 0, 0, 0, 1e9, AuctionBid::kMsgTooLow},
        {"64-bit amounts", 999900, 0, 999900, 999900000.0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVAuctItem lot;
        lot.bm = c.bm;
        lot.lm = c.lm;
        EXPECT_EQ(AuctionBid::refusal(lot, c.bid, c.money), c.expected);
    }
    // The arguments have different units: money in qv first, then the bid in thousands, which the
    // question prints both as 600,000qv and as 600kqv.
    EXPECT_EQ(AuctionBid::question(600000, 600), "このアイテムを入札して\nよろしいですか？\n\n所持金 "
                                                 "600,000qv\n\n入札価格 600,000qv\n(入札価格 600kqv)");
}

// bm is pasted in as raw JSON text, so the caller decides its type: the default is a quoted
// string, while "0" gives a bare number.
std::string lotObject(const std::string& bm = "\"600\"", int left = 300) {
    return R"({"i":7,"it":2,"ii":1,"in":"宝箱","ir":3,"lm":100,"bm":)" + bm + R"(,"t":)" +
           std::to_string(left) + "}";
}

class AuctionScreenTest : public ::testing::Test, protected ItemFixture {
  protected:
    AuctionScreenTest() {
        for (const char* f :
             {"shp.030.png", "shp.031.png", "shp.032.png", "shp.033.png", "sys.026.png", "sys.026_o.png",
              "ite.005.png", "ite.006.png", "ite.007.png", "ite.008.png", "ite.009.png", "shp.091.png"})
            addFrame(f, 100, 80);
        for (const char* p : {"shp/m.png", "auc/020.png", "auc/020_o.png", "auc/021.png", "auc/021_o.png"})
            addPicture(p, 100, 80);
    }
    // Starts a new hub at each call, so a loop can reopen the lot with no state from the row
    // before. The reply is passed whole because the tests vary its code, log and money as well as
    // the lot.
    AuctionDisp* openLot(const std::string& reply) {
        start();
        eng::Ptr<AuctionDisp> d = AuctionDisp::create(7);
        disp = d.get();
        hub->changeLayerL(d.get());
        h.stepFrames(1);
        const auto* r = pending("/auct/disp");
        EXPECT_TRUE(r);
        if (r) {
            EXPECT_EQ(fieldValue(formFields(r->body), "i"), "7");
        }
        EXPECT_TRUE(answer("/auct/disp", reply));
        h.advance(0.5f);
        return disp;
    }
    // Not an owning pointer: it is good for as long as the hub keeps the screen, and the next
    // openLot replaces it.
    AuctionDisp* disp = nullptr;
};

// A first visit (kind 0) opens the special tab; coming back from a lot opens that lot's kind, and a
// kind with no tab of its own opens the special one. The tab shown is the one drawn pressed.
TEST_F(AuctionScreenTest, TopOpensSpecialFirstAndRemembersTheKind) {
    auto lot = [](int kind, const char* name) {
        return R"({"i":)" + std::to_string(10 + kind) + R"(,"it":)" + std::to_string(kind) +
               R"(,"ii":1,"in":")" + name + R"(","ir":3,"lm":100,"bm":"600","t":300})";
    };
    // One list per kind, with a different name in each, so a name on the screen tells which list
    // is drawn. The null at the end of the last list must not become a row.
    const std::string lists = R"("ac":[)" + lot(1, "草") + R"(],"as":[)" + lot(2, "宝箱") + R"(],"at":[)" +
                              lot(3, "石") + R"(],"ae":[)" + lot(4, "剣") + R"(,null])";
    // Slot 0 is a filler, so that the index is the kind.
    const char* names[] = {"", "草", "宝箱", "石", "剣"};
    // Kind 7 has no list and falls back to 2, just as the first visit's 0 does.
    const struct { int kind, shown; } cases[] = {{0, 2}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {7, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        start();
        eng::Ptr<AuctionLayer> l = AuctionLayer::create(c.kind);
        hub->changeLayerL(l.get());
        h.stepFrames(1);
        ASSERT_TRUE(answer("/auct/get", okBody(R"("ret":"OK",)" + lists)));
        h.advance(0.3f);
        // Goes through all four tabs, so it also fails when a second list is drawn or a second tab
        // looks pressed.
        for (int k = 1; k <= 4; ++k) {
            EXPECT_EQ(h.hasText(names[k]), k == c.shown) << names[k];
            EXPECT_EQ(h.findPicture(QV::formatCd("itm.00%d_o.png", k)) != nullptr, k == c.shown)
                << "tab " << k;
        }
        EXPECT_TRUE(h.hasText("入札価格 600kqv"));
        // Kind 4 can be read whichever tab is showing: one reply fills all the lists.
        ASSERT_TRUE(l->lots(4));
        EXPECT_EQ(l->lots(4)->size(), 1u); // the null element is skipped
    }
    // The tab of an empty kind says so.
    start();
    // Here ae alone has a lot, so the tab that goItemC switches to has nothing to draw and must
    // say so.
    eng::Ptr<AuctionLayer> l = AuctionLayer::create(0);
    hub->changeLayerL(l.get());
    h.stepFrames(1);
    ASSERT_TRUE(answer("/auct/get", okBody(R"("ret":"OK","ae":[)" + lot(4, "剣") + R"(],"ac":[])")));
    h.advance(0.3f);
    l->goItemC();
    h.advance(0.3f);
    EXPECT_TRUE(h.hasText("現在、出品されているアイテムは\nありません。"));
}

TEST_F(AuctionScreenTest, RepliesRefreshAndSay) {
    struct Case {
        const char* ret;
        // Whether the code makes the screen take over the lot and the log from the reply. Even two
        // of the refusals do, since the price may have moved; the refusal of one's own lot does
        // not.
        bool refresh;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"BID_OK", true, "\n\n入札に成功しました！"},
        {"BID_NG", true, "\n\n入札に失敗しました...\n\n入札価格が更新された可能性が\nあります。"},
        {"BID_LOG_NG", true, "\n\nこの商品はすでに入札を\nしています。"},
        {"BID_OWNER_NG", false, "\n\nこの商品は自分の\n出品アイテムです。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ret);
        openLot(okBody(R"("ret":"DISP_OK","usr":{"m":900000},"log":[],"auct":)" + lotObject()));
        ASSERT_TRUE(disp->lot());
        // True means the request went out. The amount is sent in thousands, as 650 and not 650000.
        EXPECT_TRUE(disp->goBid(650));
        const auto* r = pending("/auct/bid");
        ASSERT_TRUE(r);
        EXPECT_EQ(fieldValue(formFields(r->body), "m"), "650");
        // The replies are alike but for the code, so a difference in what the screen takes over
        // comes from the code alone.
        ASSERT_TRUE(
            answer("/auct/bid", okBody(std::string(R"("ret":")") + c.ret + R"(","usr":{"m":250000},)" +
                                       R"("log":[{"bi":1001,"un":"たろう","bm":650,"t":5}],"auct":)" +
                                       lotObject("\"650\""))));
        EXPECT_EQ(lastMessage(hub), c.message);
        EXPECT_EQ(disp->lot()->bm, c.refresh ? 650 : 600);
        // The list of bids may be null, which counts as none. The lot was opened with an empty
        // log, so 1 can come only from the bid's reply.
        EXPECT_EQ(disp->bids() ? disp->bids()->size() : 0u, c.refresh ? 1u : 0u);
    }
}

TEST_F(AuctionScreenTest, LowBidsAreNotSentAndEndedLotsSaySo) {
    // This reply has neither a log nor a user. The screen must still open, and the bidder list
    // then shows its message for no bids.
    openLot(okBody(R"("ret":"DISP_OK","auct":)" + lotObject("0", 0)));
    EXPECT_TRUE(h.hasText("入札終了！"));
    EXPECT_TRUE(h.hasText("入札件数"));
    // 99 is one below the lowest bid of 100: goBid returns false and nothing is sent.
    EXPECT_FALSE(disp->goBid(99));
    EXPECT_EQ(pending("/auct/bid"), nullptr);
    disp->goLog();
    h.advance(0.5f);
    EXPECT_TRUE(h.hasText(AuctionLog::kMsgNone));
}

TEST_F(AuctionScreenTest, BidLogRowsShowTheBidInPlainDigits) {
    // One amount is a number and one a string beyond 32 bits. Both rows print it without thousands
    // separators, unlike the settlement questions.
    openLot(okBody(R"("ret":"DISP_OK","log":[{"bi":1001,"un":"たろう","bm":1500,"t":5},)"
                   R"({"bi":1002,"un":"はなこ","bm":"30000000000","t":9}],"auct":)" +
                   lotObject()));
    disp->goLog();
    h.advance(0.5f);
    EXPECT_TRUE(h.hasText("たろうさんが 1500kqv で入札しました。"));
    EXPECT_TRUE(h.hasText("はなこさんが 30000000000kqv で入札しました。"));
}

TEST_F(AuctionScreenTest, ABiddersProfileOpensAboveTheBidderList) {
    openLot(
        okBody(R"("ret":"DISP_OK","log":[{"bi":1001,"un":"たろう","bm":700,"t":5}],"auct":)" + lotObject()));
    disp->goLog();
    h.advance(0.5f);
    AuctionLog* log = childOf<AuctionLog>(hub);
    ASSERT_TRUE(log);
    ASSERT_TRUE(h.tapText("たろうさんが"));
    h.advance(0.3f);
    eng::Node* profile = nullptr;
    // The profile is found by its kind name among the hub's direct children, which also shows that
    // it hangs on the hub and not inside the bidder list.
    for (eng::Node* child : hub->getChildren())
        if (std::string_view(child->kindName()) == "OtherLayer") profile = child;
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->getZOrder(), 121);
    EXPECT_EQ(log->getZOrder(), MainScene::kDetailDepth);
    EXPECT_EQ(log->getParent(), hub) << "the list stays open underneath";
}

// The body carries a complete lot whose name would be drawn if the removed screen still handled
// the reply.
TEST_F(AuctionScreenTest, RepliesAfterLeavingChangeNothing) {
    replytest::expectNothingAfterLeaving(h, {.path = "/auct/disp",
                                             .body = okBody(R"("ret":"DISP_OK","auct":)" + lotObject()),
                                             .send =
                                                 [&] {
                                                     start();
                                                     eng::Ptr<AuctionDisp> d = AuctionDisp::create(7);
                                                     disp = d.get();
                                                     hub->changeLayerL(d.get());
                                                     h.stepFrames(1);
                                                 },
                                             .leave = [&] { disp->removeFromParent(); },
                                             .check = [&] { EXPECT_FALSE(h.hasText("宝箱")); }});
}

} // namespace
