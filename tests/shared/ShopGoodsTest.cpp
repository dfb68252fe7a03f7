// The shops' goods popup: the trade checks (money first, then the holding limit of the goods'
// kind), the cost lines with the counts held, the trade and its refusal, and the failures that
// close it.
#include "shared/ShopGoods.h"

#include <gtest/gtest.h>

#include "core/AlertView.h"
#include "core/GetitemView.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "eng/AssetCatalog.h"
#include "hub/MainScene.h"
#include "support/HubTestKit.h"
#include "support/MomentTestKit.h"
#include "support/ReplyTestKit.h"

namespace {

using hubtest::okBody;

eng::Ptr<QVItemD> goods(int kind, int id, int cost, int gives = 0) {
    eng::JsonDocument doc;
    doc.parse("{\"t\":" + std::to_string(kind) + ",\"i\":" + std::to_string(id) +
              ",\"m\":" + std::to_string(cost) + ",\"c\":" + std::to_string(gives) +
              ",\"n\":\"品\",\"x\":70,\"r\":3,\"et\":1,\"v\":9}");
    return QVItemD::create(doc.root());
}

void hold(const std::string& kind2, const std::string& equipment) {
    eng::JsonDocument doc;
    doc.parse(kind2);
    QVDM::sharedDM()->setItemS(doc.root());
    doc.parse(equipment);
    QVDM::sharedDM()->setItemE(doc.root());
}

std::string pieces(int n, int id) {
    std::string out = "[";
    for (int k = 1; k <= n; ++k)
        out += (k > 1 ? "," : "") + std::string("{\"x\":") + std::to_string(k) +
               ",\"i\":" + std::to_string(id) + "}";
    return out + "]";
}

TEST(ShopGoodsRefusal, MoneyFirstThenTheHoldingLimitOfTheKind) {
    eng::JsonDocument doc;
    doc.parse(R"([{"t":1,"i":5,"c":98},{"t":1,"i":6,"c":99}])");
    QVDM::sharedDM()->setItemC(doc.root());
    doc.parse(R"([{"t":3,"i":5,"c":9},{"t":3,"i":6,"c":10}])");
    QVDM::sharedDM()->setItemT(doc.root());
    const std::string noRoom = "\nトレードできません！\n\n";
    const struct {
        int kind, id, cost;
        std::string kind2, equipment;
        double money;
        std::optional<std::string> refusal;
        int gives = 0; // pieces the trade adds ("c"), which the check ignores
    } cases[] = {
        {2, 50, 100, "[]", "[]", 100, std::nullopt},
        {2, 50, 100, "[]", "[]", 99, ShopGoods::kMsgShortOfMoney},
        {2, 50, 100, R"([{"t":2,"i":50,"c":99}])", "[]", 99, ShopGoods::kMsgShortOfMoney}, // money first
        {2, 50, 100, R"([{"t":2,"i":50,"c":98}])", "[]", 500, std::nullopt},
        {2, 50, 100, R"([{"t":2,"i":50,"c":99}])", "[]", 500,
         noRoom + "特殊アイテムの最大所持数は\n99個までです。\nこれ以上取得できません。"},
        {1, 5, 0, "[]", "[]", 0, std::nullopt},
        {1, 6, 0, "[]", "[]", 0,
         noRoom + "収集アイテムの最大所持数は\n99個までです。\nこれ以上取得できません。"},
        {3, 5, 0, "[]", "[]", 0, std::nullopt},
        {3, 6, 0, "[]", "[]", 0,
         noRoom + "変化アイテムの最大所持数は\n10個までです。\nこれ以上取得できません。"},
        {4, 1, 0, "[]", pieces(119, 1), 0, std::nullopt},
        {4, 1, 0, "[]", pieces(120, 1), 0,
         noRoom + "装備アイテムの最大所持数は\n120個までです。\nこれ以上取得できません。"},
        {7, 1, 0, "[]", pieces(120, 1), 0, std::nullopt}, // no limit for another kind
        // Only what is held now counts, whatever the trade adds ("c").
        {2, 50, 0, R"([{"t":2,"i":50,"c":98}])", "[]", 0, std::nullopt, 2},
        {2, 50, 0, R"([{"t":2,"i":50,"c":99}])", "[]", 0,
         noRoom + "特殊アイテムの最大所持数は\n99個までです。\nこれ以上取得できません。", 2},
        {3, 5, 0, "[]", "[]", 0, std::nullopt, 3},
        {4, 1, 0, "[]", pieces(119, 1), 0, std::nullopt, 2},
        {4, 1, 0, "[]", pieces(120, 1), 0,
         noRoom + "装備アイテムの最大所持数は\n120個までです。\nこれ以上取得できません。", 2},
    };
    for (const auto& c : cases) {
        hold(c.kind2, c.equipment);
        EXPECT_EQ(ShopGoods::refusal(*goods(c.kind, c.id, c.cost, c.gives), c.money), c.refusal)
            << c.kind << " " << c.id << " " << c.gives;
    }
}

class ShopGoodsTest : public ::testing::Test, protected hubtest::HubFixture {
  protected:
    ShopGoodsTest() {
        testsupport::usePlaceholderArt();
        for (const char* f :
             {"sys.010.png", "sys.010_o.png", "sys.011.png", "sys.011_o.png", "sys.012.png", "sys.012_o.png"})
            testsupport::addFrame(f, 240, 80);
        QVDM::sharedDM()->token = "tok";
        eng::JsonDocument doc;
        doc.parse(R"({"x":5,"m":1000})");
        QVDM::sharedDM()->setUser(doc.root());
        hold(R"([{"t":2,"i":7,"c":4}])", R"([{"x":1,"i":3,"s":1},{"x":2,"i":3,"fa":1},{"x":3,"i":3}])");
    }
    // A goods popup on the hub, its costs asked for.
    ShopGoods* open(const eng::Ptr<QVItemD>& item) {
        start();
        eng::Ptr<ShopGoods> made = ShopGoods::create();
        made->goods = item;
        popup = made;
        hub->addChild(made.get(), MainScene::kDetailDepth);
        h.stepFrames(1);
        return popup.get();
    }
    std::vector<AlertView*> dialogs() const {
        std::vector<AlertView*> out;
        for (eng::Node* c : hub->getChildren())
            if (auto* a = dynamic_cast<AlertView*>(c)) out.push_back(a);
        return out;
    }
    bool onHub() const {
        for (eng::Node* c : hub->getChildren())
            if (c == popup.get()) return true;
        return false;
    }
    eng::Ptr<ShopGoods> popup; // held, so that a closed popup can still be asked about
};

TEST_F(ShopGoodsTest, CostLinesCountWhatIsHeldAndTheTradeFollowsThem) {
    open(goods(2, 50, 300));
    EXPECT_NE(pending("/shop/disp")->body.find("&token=tok&i=70"), std::string::npos);
    EXPECT_TRUE(h.findPicture("sys/000m.png")); // the shops' small overlay
    ASSERT_TRUE(answer(
        "/shop/disp",
        okBody(R"("ret":"DISP_OK","trd":[{"t":2,"i":7,"n":"石","c":2},{"t":4,"i":3,"n":"剣","c":1}])")));
    EXPECT_TRUE(h.hasText("300qv"));
    EXPECT_TRUE(h.hasText("2個必要（所持 4個）"));
    EXPECT_TRUE(h.hasText("1個必要（所持 1個）")); // neither the worn piece nor the favourite
    popup->checkTrade();
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(dialogs().back()->message(), ShopGoods::kMsgAskTrade);
    h.advance(0.35f);
    ASSERT_TRUE(h.tapPicture("sys.011.png"));
    h.advance(0.4f);
    ASSERT_TRUE(
        answer("/shop/trade", okBody(R"("ret":"TRADE_OK","usr":{"x":5,"m":700},"item":[{"t":2,"i":7,"c":2}],)"
                                     R"("get":{"t":2,"i":50,"n":"時の砂時計","c":1})")));
    EXPECT_EQ(QVDM::sharedDM()->user->m, 700);
    EXPECT_EQ(QVDM::sharedDM()->getItemCount(2, 50), 1);
    EXPECT_TRUE(h.hasText("2個必要（所持 2個）"));
    bool received = false;
    for (eng::Node* c : hub->getChildren()) received = received || dynamic_cast<GetitemView*>(c);
    EXPECT_TRUE(received);
    EXPECT_TRUE(onHub());
}

TEST_F(ShopGoodsTest, ARefusedTradeKeepsThePopup) {
    open(goods(2, 50, 300));
    ASSERT_TRUE(answer("/shop/disp", okBody(R"("ret":"DISP_OK","trd":[])")));
    popup->goTrade();
    ASSERT_TRUE(answer("/shop/trade", okBody(R"("ret":"TRADE_NG","usr":{"x":5,"m":900})")));
    EXPECT_EQ(dialogs().back()->message(), ShopGoods::kMsgTradeFailed);
    EXPECT_EQ(QVDM::sharedDM()->user->m, 900);
    EXPECT_TRUE(onHub());
}

// No body, an unreadable one and an unknown result each close the popup at once and leave their
// message on the hub.
TEST_F(ShopGoodsTest, FailuresCloseThePopup) {
    const struct {
        int kind; // 0 no body, 1 garbage, 2 unknown result
        const char* message;
    } cases[] = {{0, QVHttp::kMsgConnection}, {1, QVHttp::kMsgSystem}, {2, QVHttp::kMsgMismatch}};
    for (const auto& c : cases) {
        open(goods(1, 5, 0));
        const auto* r = pending("/shop/disp");
        ASSERT_TRUE(r);
        if (c.kind == 0) h.http().answerNoBody(r->id);
        if (c.kind == 1) h.http().answerGarbage(r->id);
        if (c.kind == 2) h.http().answer(r->id, okBody("\"ret\":\"HMM\""));
        h.stepFrames(2);
        ASSERT_FALSE(dialogs().empty()) << c.kind;
        EXPECT_EQ(dialogs().back()->message(), c.message);
        EXPECT_FALSE(onHub()) << c.kind << ": still there under its message";
        h.advance(0.35f);
        ASSERT_TRUE(h.tapPicture("sys.010.png"));
        h.advance(0.4f);
        EXPECT_FALSE(onHub()) << c.kind;
        EXPECT_FALSE(hub->isBusy());
    }
}

// The trade's reply after the popup has been taken away: the money, the items taken and the one
// received still reach the player's data, and what was received shows on the hub.
TEST_F(ShopGoodsTest, ATradeAnsweredAfterThePopupClosedIsStillApplied) {
    momenttest::expectAppliedAfterClose(
        h, {"goods trade", "/shop/trade",
            okBody(R"("ret":"TRADE_OK","usr":{"x":5,"m":700},"item":[{"t":2,"i":7,"c":2}],)"
                   R"("get":{"t":2,"i":50,"n":"時の砂時計","c":1})"),
            [this] {
                open(goods(2, 50, 300));
                ASSERT_TRUE(
                    answer("/shop/disp", okBody(R"("ret":"DISP_OK","trd":[{"t":2,"i":7,"n":"石","c":2}])")));
                popup->goTrade();
            },
            [this] { popup->removeFromParent(); },
            [this] {
                EXPECT_EQ(QVDM::sharedDM()->user->m, 700);
                EXPECT_EQ(QVDM::sharedDM()->getItemCount(2, 7), 2);
                EXPECT_EQ(QVDM::sharedDM()->getItemCount(2, 50), 1);
                EXPECT_FALSE(onHub());
                bool received = false;
                for (eng::Node* c : hub->getChildren()) received = received || dynamic_cast<GetitemView*>(c);
                EXPECT_TRUE(received);
            }});
}

// The trade's Yes while the hub is busy: nothing goes, the popup keeps its back button, and the
// same Yes trades once the flag is free; a failed trade closes the popup and frees the hub.
TEST_F(ShopGoodsTest, TheTradeWaitsForABusyHubAndRecoversFromAFailure) {
    auto ready = [this] {
        open(goods(2, 50, 300));
        ASSERT_TRUE(answer("/shop/disp", okBody(R"("ret":"DISP_OK","trd":[{"t":2,"i":7,"n":"石","c":2}])")));
    };
    auto yes = [this] {
        if (dialogs().empty()) popup->checkTrade();
        h.advance(0.35f);
        h.tapPicture("sys.011.png");
        h.advance(0.4f);
    };
    momenttest::expectBusyThenWorks(h, {"trade",
                                        [&] {
                                            ready();
                                            popup->checkTrade();
                                        },
                                        yes, "/shop/trade",
                                        [this] {
                                            EXPECT_TRUE(onHub());
                                            EXPECT_TRUE(h.findPicture("sys.007.png"));
                                        }});
    answerNoBody("/shop/trade");
    momenttest::answerDialog(h);
    momenttest::expectFailureRecovers(h, {"trade", "/shop/trade",
                                          [&] {
                                              ready();
                                              popup->goTrade();
                                          },
                                          [this] { EXPECT_FALSE(onHub()); }});
    momenttest::expectFailureRecovers(
        h, {"costs", "/shop/disp", [&] { open(goods(2, 50, 300)); }, [this] { EXPECT_FALSE(onHub()); }});
}

// Opened while the hub is busy (a shop's row takes the tap even then): the costs are asked for
// once the flag is free, once, and the trade button follows.
TEST_F(ShopGoodsTest, OpenedWhileTheHubIsBusyItAsksForTheCostsOnceFree) {
    start();
    hub->setBusy(true);
    eng::Ptr<ShopGoods> made = ShopGoods::create();
    made->goods = goods(2, 50, 300);
    popup = made;
    hub->addChild(made.get(), MainScene::kDetailDepth);
    h.advance(1.0f);
    EXPECT_EQ(momenttest::posts(h, "/shop/disp"), 0u);
    hub->setBusy(false);
    h.stepFrames(2);
    EXPECT_EQ(momenttest::posts(h, "/shop/disp"), 1u);
    ASSERT_TRUE(answer("/shop/disp", okBody(R"("ret":"DISP_OK","trd":[{"t":2,"i":7,"n":"石","c":2}])")));
    h.advance(1.0f);
    EXPECT_EQ(momenttest::posts(h, "/shop/disp"), 1u);
    EXPECT_TRUE(popup->getChildByTag(ShopGoods::kTradeButtonTag));
}

// A failed trade after the popup has gone says nothing and frees the hub.
TEST_F(ShopGoodsTest, ATradeFailingAfterThePopupClosedSaysNothing) {
    for (bool noBody : {true, false}) {
        open(goods(2, 50, 300));
        ASSERT_TRUE(answer("/shop/disp", okBody(R"("ret":"DISP_OK","trd":[])")));
        popup->goTrade();
        const uint64_t id = momenttest::pendingId(h, "/shop/trade");
        ASSERT_NE(id, 0u);
        popup->removeFromParent();
        h.stepFrames(1);
        if (noBody)
            h.http().answerNoBody(id);
        else
            h.http().answer(id, "<html>");
        h.stepFrames(2);
        EXPECT_TRUE(dialogs().empty()) << noBody;
        EXPECT_FALSE(hub->isBusy());
    }
}

TEST_F(ShopGoodsTest, ADispReplyWithoutCostsShowsNoTradeButton) {
    open(goods(4, 3, 0));
    ASSERT_TRUE(answer("/shop/disp", okBody(R"("ret":"DISP_OK")")));
    EXPECT_FALSE(popup->getChildByTag(ShopGoods::kTradeButtonTag));
    EXPECT_FALSE(popup->getChildByTag(ShopGoods::kCostPanelTag));
    EXPECT_TRUE(h.findPicture("ite.007.png")); // an attack piece's badge
    EXPECT_TRUE(h.findPicture("skb/a.0.png")); // no ability: the empty badge
    popup->goBack();
    h.stepFrames(1);
    EXPECT_FALSE(onHub());
}

// The costs and the trade answered after the popup has left: nothing is drawn on it and no
// dialog or scene follows, whatever the answer (a trade's items are still applied, tested above).
TEST_F(ShopGoodsTest, AReplyAfterThePopupHasLeftDrawsNothing) {
    auto nothingSaid = [this] {
        EXPECT_TRUE(dialogs().empty());
        EXPECT_FALSE(hub->isBusy());
    };
    replytest::expectNothingAfterLeaving(
        h, {.path = "/shop/disp",
            .body = okBody(R"("ret":"DISP_OK","trd":[{"t":2,"i":7,"n":"石","c":2}])"),
            .send = [this] { open(goods(2, 50, 300)); },
            .leave = [this] { popup->removeFromParent(); },
            .check =
                [&] {
                    nothingSaid();
                    EXPECT_FALSE(popup->getChildByTag(ShopGoods::kCostPanelTag));
                    EXPECT_FALSE(popup->getChildByTag(ShopGoods::kTradeButtonTag));
                    EXPECT_FALSE(h.hasText("2個必要"));
                }});
    replytest::expectNothingAfterLeaving(
        h, {.path = "/shop/trade",
            .body = okBody(R"("ret":"TRADE_OK","usr":{"x":5,"m":700},"item":[{"t":2,"i":7,"c":2}],)"
                           R"("get":{"t":2,"i":50,"n":"時の砂時計","c":1})"),
            .send =
                [this] {
                    open(goods(2, 50, 300));
                    ASSERT_TRUE(answer("/shop/disp",
                                       okBody(R"("ret":"DISP_OK","trd":[{"t":2,"i":7,"n":"石","c":2}])")));
                    popup->goTrade();
                },
            .leave = [this] { popup->removeFromParent(); },
            .check =
                [&] {
                    nothingSaid();
                    EXPECT_FALSE(h.hasText("2個必要"));
                }});
}

} // namespace
