// The point purchase: the buy button's checks (balance, then holding limit), the count popup's
// bound and its checks in order, and the purchase reply, which rebuilds the shop and tells the
// points listener; a second purchase cannot go out while one is out.
#include "items/ZptBuy.h"

#include <gtest/gtest.h>

#include "core/AlertView.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "eng/AssetCatalog.h"
#include "hub/MainScene.h"
#include "items/BuyPopup.h"
#include "items/ZptLayer.h"
#include "support/HubTestKit.h"
#include "support/MomentTestKit.h"
#include "support/ReplyTestKit.h"

namespace {

using hubtest::okBody;

eng::Ptr<QVZptItem> item(int price, int limit = 0, int bought = 0) {
    eng::JsonDocument doc;
    doc.parse("{\"p\":" + std::to_string(price) + ",\"i\":60,\"n\":\"渾身\",\"l\":" + std::to_string(limit) +
              ",\"c\":" + std::to_string(bought) + "}");
    return QVZptItem::create(doc.root());
}

TEST(ZptBuyRules, TheBuyButtonChecksPointsThenTheHeldCount) {
    const struct {
        int price, points, held;
        std::optional<std::string> refusal;
    } cases[] = {
        {100, 100, 0, std::nullopt},
        {100, 99, 0, ZptBuy::kMsgShortOfPoints},
        {100, 99, 99, ZptBuy::kMsgShortOfPoints}, // points first
        {100, 500, 98, std::nullopt},
        {100, 500, 99, ZptBuy::kMsgHoldingFull},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZptBuy::refusal(*item(c.price), c.points, c.held), c.refusal)
            << c.price << " " << c.points << " " << c.held;
}

TEST(ZptBuyRules, TheCountPopupBoundsAndChecksTheCount) {
    const struct {
        int points, price, held, max;
    } bounds[] = {{500, 100, 0, 5}, {500, 100, 98, 1}, {500, 0, 10, 0} /* no maximum */, {50, 100, 0, 0}};
    for (const auto& b : bounds)
        EXPECT_EQ(BuyPopup::maxCount(b.points, b.price, b.held), b.max) << b.points << " " << b.price;

    const std::string tooMany = "\nこのアイテムの最大所持数は\n99 個です。";
    const struct {
        int price, limit, bought, count, points, held;
        std::optional<std::string> refusal;
    } cases[] = {
        {100, 0, 0, 0, 500, 0, std::string(BuyPopup::kMsgNoCount)},
        {100, 0, 0, 3, 300, 0, std::nullopt}, // exactly the points
        {100, 0, 0, 3, 299, 0, std::string(ZptBuy::kMsgShortOfPoints)},
        {0, 0, 0, 2, 0, 98, tooMany}, // no price, still the limit of 99
        {10, 5, 3, 2, 500, 0, std::nullopt},
        {10, 5, 3, 3, 500, 0, std::string(BuyPopup::kMsgOverLimit)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuyPopup::refusal(*item(c.price, c.limit, c.bought), c.count, c.points, c.held), c.refusal)
            << c.count;
}

class ZptBuyTest : public ::testing::Test, protected hubtest::HubFixture {
  protected:
    ZptBuyTest() {
        testsupport::usePlaceholderArt();
        QVDM::sharedDM()->token = "tok";
        eng::JsonDocument doc;
        doc.parse(R"({"x":5,"m":1000,"p":500})");
        QVDM::sharedDM()->setUser(doc.root());
        doc.parse(R"([{"t":2,"i":60,"c":1}])");
        QVDM::sharedDM()->setItemS(doc.root());
    }
    std::vector<AlertView*> dialogs() const {
        std::vector<AlertView*> out;
        for (eng::Node* c : hub->getChildren())
            if (auto* a = dynamic_cast<AlertView*>(c)) out.push_back(a);
        return out;
    }
};

struct Listener : ZptUpdateDelegate {
    int told = 0;
    void zptUpdateEvent() override { ++told; }
};

TEST_F(ZptBuyTest, APurchaseUpdatesTheRecordsTheShopAndTheListener) {
    eng::Ptr<ZptLayer> shop = ZptLayer::create();
    start(shop.get());
    ASSERT_TRUE(answer("/zpt/get", okBody(R"("ret":"OK","lst":[{"p":100,"i":60,"n":"渾身"}])")));
    eng::Ptr<ZptBuy> detail = ZptBuy::open(hub, shop.get(), shop->list[0].get());
    h.advance(0.5f);
    EXPECT_TRUE(h.hasText("100 Zpt"));
    detail->getCount();
    h.advance(0.5f);
    EXPECT_TRUE(h.hasText("いくつ購入しますか？"));
    detail->goBuy(2);
    detail->goBuy(2); // a second tap while the first is out sends nothing
    EXPECT_TRUE(hub->isBusy());
    detail->getCount(); // nor opens another popup
    ASSERT_TRUE(
        answer("/zpt/buy", okBody(R"("ret":"BUY_OK","usr":{"x":5,"p":300},"get":[{"t":2,"i":60,"c":3}],)"
                                  R"("lst":[{"p":100,"i":60,"n":"渾身","l":5,"c":2}])")));
    EXPECT_FALSE(pending("/zpt/buy"));
    EXPECT_EQ(QVDM::sharedDM()->getItemCount(2, 60), 3);
    EXPECT_TRUE(h.hasText("300Zpt")); // the balance bar, through the listener
    ASSERT_EQ(shop->list.size(), 1u);
    EXPECT_EQ(shop->list[0]->c, 2);
    ASSERT_FALSE(dialogs().empty());
    EXPECT_EQ(dialogs().back()->message(), ZptBuy::kMsgBought);
    h.stepFrames(2);
    EXPECT_FALSE(detail->isRunning());
}

TEST_F(ZptBuyTest, RefusedPurchasesShowTheirMessageAndClose) {
    const struct {
        const char* ret;
        const char* message;
    } cases[] = {
        {"BUY_NG", ZptBuy::kMsgClosed}, {"BUY_NG2", ZptBuy::kMsgOverLimit}, {"HMM", QVHttp::kMsgMismatch}};
    for (const auto& c : cases) {
        eng::Ptr<ZptLayer> shop = ZptLayer::create();
        start(shop.get());
        answer("/zpt/get", okBody(R"("ret":"OK","lst":[{"p":100,"i":60}])"));
        eng::Ptr<ZptBuy> detail = ZptBuy::open(hub, shop.get(), shop->list[0].get());
        h.stepFrames(1);
        detail->goBuy(1);
        ASSERT_TRUE(answer("/zpt/buy", okBody(std::string("\"ret\":\"") + c.ret + "\"")));
        ASSERT_FALSE(dialogs().empty()) << c.ret;
        EXPECT_EQ(dialogs().back()->message(), c.message);
        EXPECT_EQ(QVDM::sharedDM()->user->p, 500);
        h.stepFrames(2);
        EXPECT_FALSE(detail->isRunning()) << c.ret;
    }
}

// The purchase's reply after the detail has been taken away: the points spent and the items
// bought still reach the player's data, the listener and the shop's list.
TEST_F(ZptBuyTest, APurchaseAnsweredAfterTheDetailClosedIsStillApplied) {
    eng::Ptr<ZptLayer> shop;
    eng::Ptr<ZptBuy> detail;
    momenttest::expectAppliedAfterClose(
        h, {"point purchase", "/zpt/buy",
            okBody(R"("ret":"BUY_OK","usr":{"x":5,"p":300},"get":[{"t":2,"i":60,"c":3}],)"
                   R"("lst":[{"p":100,"i":60,"n":"渾身","l":5,"c":2}])"),
            [&, this] {
                shop = ZptLayer::create();
                start(shop.get());
                answer("/zpt/get", okBody(R"("ret":"OK","lst":[{"p":100,"i":60,"n":"渾身"}])"));
                detail = ZptBuy::open(hub, shop.get(), shop->list[0].get());
                h.stepFrames(1);
                detail->goBuy(2);
            },
            [&] { detail->removeFromParent(); },
            [&] {
                EXPECT_EQ(QVDM::sharedDM()->user->p, 300);
                EXPECT_EQ(QVDM::sharedDM()->getItemCount(2, 60), 3);
                EXPECT_TRUE(h.hasText("300Zpt")); // the shop's balance, through the listener
                ASSERT_EQ(shop->list.size(), 1u);
                EXPECT_EQ(shop->list[0]->c, 2);
                EXPECT_FALSE(detail->isRunning());
            }});
}

// The buy button and the count popup's Yes while the hub is busy: nothing goes, the detail keeps
// its back button, and the same purchase goes once the flag is free.
TEST_F(ZptBuyTest, ThePurchaseWaitsForABusyHub) {
    eng::Ptr<ZptBuy> detail;
    momenttest::expectBusyThenWorks(h, {"point purchase",
                                        [&, this] {
                                            eng::Ptr<ZptLayer> shop = ZptLayer::create();
                                            start(shop.get());
                                            answer("/zpt/get",
                                                   okBody(R"("ret":"OK","lst":[{"p":100,"i":60}])"));
                                            detail = ZptBuy::open(hub, shop.get(), shop->list[0].get());
                                            h.stepFrames(1);
                                        },
                                        [&] {
                                            detail->getCount();
                                            detail->goBuy(1);
                                            h.stepFrames(1);
                                        },
                                        "/zpt/buy",
                                        [&, this] {
                                            EXPECT_TRUE(detail->isRunning());
                                            EXPECT_TRUE(h.findPicture("sys.007.png"));
                                        }});
}

// A failed purchase after the detail has gone says nothing and frees the hub.
TEST_F(ZptBuyTest, APurchaseFailingAfterTheDetailClosedSaysNothing) {
    for (bool noBody : {true, false}) {
        eng::Ptr<ZptLayer> shop = ZptLayer::create();
        start(shop.get());
        answer("/zpt/get", okBody(R"("ret":"OK","lst":[{"p":100,"i":60}])"));
        eng::Ptr<ZptBuy> detail = ZptBuy::open(hub, shop.get(), shop->list[0].get());
        h.stepFrames(1);
        detail->goBuy(1);
        const uint64_t id = momenttest::pendingId(h, "/zpt/buy");
        ASSERT_NE(id, 0u);
        detail->removeFromParent();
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

// No body or an unreadable reply: the detail closes at once, its message stays on the hub, the
// hub is free and a purchase can be made again.
TEST_F(ZptBuyTest, AFailedPurchaseClosesTheDetailAtOnce) {
    eng::Ptr<ZptBuy> detail;
    auto send = [&, this] {
        eng::Ptr<ZptLayer> shop = ZptLayer::create();
        start(shop.get());
        answer("/zpt/get", okBody(R"("ret":"OK","lst":[{"p":100,"i":60}])"));
        detail = ZptBuy::open(hub, shop.get(), shop->list[0].get());
        h.stepFrames(1);
        detail->goBuy(1);
    };
    for (bool noBody : {true, false}) {
        send();
        const auto* r = pending("/zpt/buy");
        ASSERT_TRUE(r);
        if (noBody)
            h.http().answerNoBody(r->id);
        else
            h.http().answerGarbage(r->id);
        h.stepFrames(2);
        EXPECT_FALSE(detail->isRunning()) << "the detail waits for the message's OK";
        ASSERT_FALSE(dialogs().empty());
        EXPECT_EQ(dialogs().back()->message(), noBody ? QVHttp::kMsgConnection : QVHttp::kMsgSystem);
        EXPECT_EQ(QVDM::sharedDM()->user->p, 500);
    }
    momenttest::expectFailureRecovers(
        h, {"point purchase", "/zpt/buy", send, [&] { EXPECT_FALSE(hub->isBusy()); }});
}

// The purchase answered after the detail and its shop have left: no dialog or scene follows and
// the hub is free, whatever the answer.
TEST_F(ZptBuyTest, AReplyAfterTheScreenHasLeftDrawsNothing) {
    eng::Ptr<ZptLayer> shop;
    eng::Ptr<ZptBuy> detail;
    replytest::expectNothingAfterLeaving(
        h, {.path = "/zpt/buy",
            .body = okBody(R"("ret":"BUY_OK","usr":{"x":5,"p":300},"get":[{"t":2,"i":60,"c":3}],)"
                           R"("lst":[{"p":100,"i":60,"n":"渾身","l":5,"c":2}])"),
            .send =
                [&, this] {
                    shop = ZptLayer::create();
                    start(shop.get());
                    answer("/zpt/get", okBody(R"("ret":"OK","lst":[{"p":100,"i":60,"n":"渾身"}])"));
                    detail = ZptBuy::open(hub, shop.get(), shop->list[0].get());
                    h.stepFrames(1);
                    detail->goBuy(2);
                },
            .leave =
                [&] {
                    detail->removeFromParent();
                    shop->removeFromParent();
                },
            .check =
                [&, this] {
                    h.advance(0.5f);
                    EXPECT_TRUE(dialogs().empty());
                    EXPECT_FALSE(hub->isBusy());
                    EXPECT_FALSE(detail->isRunning());
                    EXPECT_FALSE(h.hasText("渾身"));
                }});
}

} // namespace
