// The shop top: its reply fills the cached trade-shop list (kept by a reply without "shp"), the
// new marks and the sold-out badge; the chooser lists the cache and opens a trade shop; a trade
// shop without a shop or without goods goes back to the top.
#include "items/ShopLayer.h"

#include <gtest/gtest.h>

#include "core/QVDM.h"
#include "eng/AssetCatalog.h"
#include "eng/RecordingAudio.h"
#include "hub/MainScene.h"
#include "items/QVShopList.h"
#include "items/ShopList.h"
#include "items/ShopTrade.h"
#include "support/HubTestKit.h"
#include "support/MomentTestKit.h"
#include "support/ReplyTestKit.h"

namespace {

using hubtest::okBody;

class ShopLayerTest : public ::testing::Test, protected hubtest::HubFixture {
  protected:
    ShopLayerTest() {
        testsupport::usePlaceholderArt();
        QVDM::sharedDM()->token = "tok";
    }
    // `en`: the system block's new-goods value.
    ShopLayer* openTop(const std::string& reply, int en = 0) {
        eng::Ptr<ShopLayer> top = ShopLayer::create();
        start(top.get());
        if (!reply.empty()) {
            EXPECT_TRUE(answer("/shop/get_v3", "{\"sys\":{\"m\":0,\"va\":1,\"vr\":0,\"vbp\":0,\"en\":" +
                                                   std::to_string(en) + "}," + reply + "}"));
        }
        return top.get();
    }
    size_t cached() const {
        QVShopList* list = QVShopList::current();
        return list ? list->shops.size() : 0;
    }
    int marks(eng::Node* top) const {
        int n = 0;
        for (eng::Node* c : static_cast<ShopLayer*>(top)->content()->getChildren())
            if (dynamic_cast<eng::Sprite*>(c) && c->getZOrder() == 20) ++n;
        return n;
    }
};

// Which marks a reply gives, and what it leaves in the cache.
TEST_F(ShopLayerTest, TheReplyFillsTheCacheAndTheMarks) {
    const struct {
        const char* reply;
        int en;
        size_t cachedAfter;
        int marks; // new marks and the sold-out badge
        bool soldOutLabel;
    } cases[] = {
        {R"("ret":"OK","shp":[{"i":1,"n":"A","ev":1},{"i":2,"n":"B"}])", 0, 2, 1, false},
        {R"("ret":"OK")", 0, 2, 0, false},                  // no "shp": the cache stays
        {R"("ret":"OK")", 1, 2, 1, false},                  // the enhancement mark without "shp"
        {R"("ret":"OK","shp":[],"lst":12)", 0, 0, 1, true}, // empties the cache; the badge
        {R"("ret":"OK","lst":0)", 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        ShopLayer* top = openTop(c.reply, c.en);
        EXPECT_EQ(cached(), c.cachedAfter) << c.reply;
        EXPECT_EQ(marks(top), c.marks) << c.reply << " en " << c.en;
        EXPECT_EQ(h.hasText("完売 12 件"), c.soldOutLabel) << c.reply;
    }
}

TEST_F(ShopLayerTest, AFailedReplyKeepsTheCacheAndTheMenuWorks) {
    openTop(R"("ret":"OK","shp":[{"i":1,"n":"A"}])");
    ShopLayer* top = openTop(R"("ret":"NG","shp":[])");
    EXPECT_EQ(cached(), 1u);
    EXPECT_FALSE(hub->isBusy());
    top->goShopList();
    h.stepFrames(1);
    EXPECT_TRUE(h.hasText("トレードショップ"));
}

TEST_F(ShopLayerTest, ButtonsWaitForTheRequest) {
    ShopLayer* top = openTop("");
    h.audio().clear();
    top->goShopList();
    top->goAgree();
    top->goZptShop();
    EXPECT_EQ(h.audio().count("playEffect"), 0u);
    EXPECT_EQ(hub->getLayer(), top);
}

TEST_F(ShopLayerTest, TheChooserOpensTheTouchedShop) {
    ShopLayer* top = openTop(R"("ret":"OK","shp":[{"i":3,"n":"鍛冶屋"}])");
    top->goShopList();
    h.advance(0.5f);
    ASSERT_TRUE(h.tapText("鍛冶屋"));
    h.advance(0.5f);
    auto* trade = dynamic_cast<ShopTrade*>(hub->getLayer());
    ASSERT_TRUE(trade);
    EXPECT_EQ(trade->shopId, 3);
    const auto* r = pending("/shop/data");
    ASSERT_TRUE(r);
    EXPECT_NE(r->body.find("&s=3"), std::string::npos);
    // Goods, then a reply without "lst" goes back to the top.
    ASSERT_TRUE(answer(
        "/shop/data",
        okBody(
            R"("ret":"DATA_OK","shp":{"i":3,"n":"鍛冶屋"},"lst":[{"t":2,"i":1,"n":"箱","m":1200,"r":3}])")));
    EXPECT_EQ(trade->goods.size(), 1u);
    EXPECT_TRUE(h.hasText("費用 1,200qv"));
}

TEST_F(ShopLayerTest, ATradeShopWithoutShopOrGoodsGoesBackToTheTop) {
    openTop("");
    answer("/shop/get_v3", okBody(R"("ret":"OK")"));
    eng::Ptr<ShopTrade> none = ShopTrade::create(-1);
    hub->changeLayerL(none.get());
    h.advance(1);
    EXPECT_TRUE(dynamic_cast<ShopLayer*>(hub->getLayer()));
    answer("/shop/get_v3", okBody(R"("ret":"OK")"));
    eng::Ptr<ShopTrade> empty = ShopTrade::create(4);
    hub->changeLayerL(empty.get());
    h.advance(1);
    ASSERT_TRUE(answer("/shop/data", okBody(R"("ret":"DATA_OK")")));
    h.advance(1);
    EXPECT_TRUE(dynamic_cast<ShopLayer*>(hub->getLayer()));
}

// The shop top and a trade shop are switched in also while the hub is busy (a trade shop's own
// back to the top, the chooser): their list request waits for the flag and then goes, once.
TEST_F(ShopLayerTest, ScreensSwitchedInWhileBusyAskOnceTheHubIsFree) {
    const struct {
        const char* path;
        eng::Ptr<QVMainLayers> (*make)();
    } cases[] = {
        {"/shop/get_v3", [] { return eng::Ptr<QVMainLayers>(ShopLayer::create()); }},
        {"/shop/data", [] { return eng::Ptr<QVMainLayers>(ShopTrade::create(3)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        start();
        const size_t before = momenttest::posts(h, c.path);
        hub->setBusy(true);
        eng::Ptr<QVMainLayers> screen = c.make();
        hub->changeLayerL(screen.get());
        h.advance(1.0f);
        EXPECT_EQ(momenttest::posts(h, c.path), before);
        hub->setBusy(false);
        h.stepFrames(2);
        EXPECT_EQ(momenttest::posts(h, c.path), before + 1);
        h.advance(1.0f);
        EXPECT_EQ(momenttest::posts(h, c.path), before + 1);
        answerNoBody(c.path);
        momenttest::answerDialog(h);
    }
}

// The history button while the hub is busy opens nothing; once free it opens the history, whose
// list is asked for.
TEST_F(ShopLayerTest, TheHistoryButtonWaitsForABusyHub) {
    ShopLayer* top = nullptr;
    momenttest::expectBusyThenWorks(h, {"history",
                                        [&, this] { top = openTop(R"("ret":"OK","shp":[{"i":1,"n":"A"}])"); },
                                        [&, this] {
                                            top->goZptLog();
                                            h.stepFrames(1);
                                        },
                                        "/zpt/p_log", [&, this] { EXPECT_EQ(hub->getLayer(), top); }});
}

// The top's and a trade shop's list: a failed request shows the standard message, leaves the hub
// free and the screen's way back live, and the request goes again on the next visit.
TEST_F(ShopLayerTest, FailedListRequestsRecover) {
    momenttest::expectFailureRecovers(
        h, {"the top", "/shop/get_v3", [this] { openTop(""); }, [this] { EXPECT_FALSE(hub->isBusy()); }});
    momenttest::expectFailureRecovers(h, {"a trade shop", "/shop/data",
                                          [this] {
                                              eng::Ptr<ShopTrade> trade = ShopTrade::create(3);
                                              start(trade.get());
                                          },
                                          [this] { EXPECT_FALSE(hub->isBusy()); }});
}

TEST_F(ShopLayerTest, AReplyAfterTheScreenHasLeftChangesNothing) {
    replytest::expectNothingAfterLeaving(h, {.path = "/shop/get_v3",
                                             .body = okBody(R"("ret":"OK","shp":[{"i":1,"n":"A"}])"),
                                             .send = [&] { openTop(""); },
                                             .leave = [&] { hub->getLayer()->removeFromParent(); },
                                             .check = [&] { EXPECT_EQ(cached(), 0u); }});
    eng::Ptr<ShopTrade> trade;
    replytest::expectNothingAfterLeaving(h, {.path = "/shop/data",
                                             .body = okBody(R"("ret":"DATA_OK","lst":[{"t":2,"i":1}])"),
                                             .send =
                                                 [&] {
                                                     trade = ShopTrade::create(2);
                                                     start(trade.get());
                                                 },
                                             .leave = [&] { trade->removeFromParent(); },
                                             .check = [&] { EXPECT_TRUE(trade->goods.empty()); }});
}

// The chooser stays on the hub while its opener goes: a shop touched then opens nothing.
TEST_F(ShopLayerTest, AShopTouchedAfterTheOpenerHasGoneOpensNothing) {
    ShopLayer* top = openTop(R"("ret":"OK","shp":[{"i":3,"n":"鍛冶屋"}])");
    top->goShopList();
    h.advance(0.5f);
    top->removeFromParent(); // the hub held the only reference
    ASSERT_TRUE(h.tapText("鍛冶屋"));
    h.advance(0.5f);
    EXPECT_EQ(dynamic_cast<ShopTrade*>(hub->getLayer()), nullptr);
    EXPECT_EQ(pending("/shop/data"), nullptr);
}

} // namespace
