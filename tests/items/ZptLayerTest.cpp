// The premium-points shop: the event mode lists only event items, sold-out rows neither light up
// nor open, the balance follows the points listener, which leaving clears; the point packs hand
// the product id to the store purchase; the history lists its entries after the help row.
#include "items/ZptLayer.h"

#include <gtest/gtest.h>

#include "core/ListCell.h"
#include "core/QVDM.h"
#include "eng/AssetCatalog.h"
#include "eng/RecordingJavaBridge.h"
#include "hub/MainScene.h"
#include "items/ZptBuy.h"
#include "items/ZptLog.h"
#include "items/ZptPopup.h"
#include "support/HubTestKit.h"
#include "support/MomentTestKit.h"
#include "support/ReplyTestKit.h"

namespace {

using hubtest::okBody;

constexpr const char* kItems =
    R"("ret":"OK","lst":[{"p":10,"i":60,"n":"常","ev":0},{"p":20,"i":61,"n":"祭","ev":1},)"
    R"({"p":30,"i":62,"n":"完","l":2,"c":2,"so":1},{"p":40,"i":63,"n":"売","so":1}])";

class ZptLayerTest : public ::testing::Test, protected hubtest::HubFixture {
  protected:
    ZptLayerTest() {
        testsupport::usePlaceholderArt();
        QVDM::sharedDM()->token = "tok";
        eng::JsonDocument doc;
        doc.parse(R"({"x":5,"p":1234})");
        QVDM::sharedDM()->setUser(doc.root());
    }
    ZptLayer* openShop(bool eventOnly) {
        shop = ZptLayer::create(eventOnly);
        start(shop.get());
        EXPECT_TRUE(answer("/zpt/get", okBody(kItems)));
        return shop.get();
    }
    bool detailOpen() const {
        for (eng::Node* c : hub->getChildren())
            if (dynamic_cast<ZptBuy*>(c)) return true;
        return false;
    }
    eng::Ptr<ZptLayer> shop;
};

TEST_F(ZptLayerTest, TheEventModeListsOnlyEventItems) {
    const struct {
        bool eventOnly;
        std::vector<const char*> names;
    } cases[] = {{false, {"常", "祭", "完", "売"}}, {true, {"祭"}}};
    for (const auto& c : cases) {
        ZptLayer* s = openShop(c.eventOnly);
        ASSERT_EQ(s->list.size(), c.names.size());
        for (size_t k = 0; k < c.names.size(); ++k) EXPECT_EQ(s->list[k]->n, c.names[k]);
    }
}

TEST_F(ZptLayerTest, SoldOutRowsDoNotOpenAndOnlyLimitedOnesAreTinted) {
    openShop(false);
    EXPECT_TRUE(h.findPicture("shp/020.png")); // the limited row
    EXPECT_TRUE(h.hasText("1,234Zpt"));
    const struct {
        const char* name;
        bool opens;
    } rows[] = {{"完", false}, {"売", false}, {"常", true}};
    for (const auto& r : rows) {
        ASSERT_TRUE(h.tapText(r.name)) << r.name;
        h.stepFrames(1);
        EXPECT_EQ(detailOpen(), r.opens) << r.name;
    }
}

TEST_F(ZptLayerTest, AHeldRowLightsUpItsOwnBackUnlessSoldOut) {
    openShop(false);
    const struct {
        const char* name;
        const char* back;
        const char* held;
    } rows[] = {{"完", "shp/020.png", "shp/020.png"}, {"常", "shp/100.png", "shp/100_o.png"}};
    for (const auto& r : rows) {
        eng::Node* label = h.findText(r.name);
        ASSERT_TRUE(label) << r.name;
        eng::Node* back = label->getParent()->getChildByTag(ListCell::kFrameTag);
        ASSERT_TRUE(back) << r.name;
        EXPECT_EQ(back->shownPicture(), r.back) << r.name;
        const eng::Vec2 at = eng::test::Harness::worldCenter(label);
        h.touchDown(at);
        EXPECT_EQ(back->shownPicture(), r.held) << r.name;
        h.touchUp(at);
        EXPECT_EQ(back->shownPicture(), r.back) << r.name;
    }
}

TEST_F(ZptLayerTest, TheBalanceFollowsTheListenerUntilTheShopLeaves) {
    openShop(false);
    EXPECT_EQ(QVDM::sharedDM()->zptDelegate, shop.get());
    QVDM::sharedDM()->user->p = 99;
    QVDM::sharedDM()->zptDelegate->zptUpdateEvent();
    EXPECT_TRUE(h.hasText("99Zpt"));
    hub->goHome();
    h.advance(1);
    EXPECT_EQ(QVDM::sharedDM()->zptDelegate, nullptr);
}

// The pack list's request would clear the busy flag of the shop's own request still out.
TEST_F(ZptLayerTest, ThePackButtonWaitsForTheShopsRequest) {
    shop = ZptLayer::create();
    start(shop.get());
    shop->goPurch();
    h.stepFrames(1);
    EXPECT_FALSE(pending("/zpt/purch"));
}

TEST_F(ZptLayerTest, APackGoesToTheStorePurchase) {
    openShop(false);
    shop->goPurch();
    h.stepFrames(1);
    const auto* r = pending("/zpt/purch");
    ASSERT_TRUE(r);
    EXPECT_NE(r->body.find("&d=and"), std::string::npos);
    ASSERT_TRUE(
        answer("/zpt/purch", okBody(R"("ret":"LIST_OK","lst":[{"p":1000,"m":980,"ti":"qv.zpt.1000"}])")));
    h.advance(0.5f);
    EXPECT_TRUE(h.hasText("¥980"));
    ASSERT_TRUE(h.tapText("1,000Zpt"));
    h.advance(0.4f);
    EXPECT_TRUE(h.hasText("1,000Zptを\n購入しますか？"));
    ASSERT_TRUE(h.tapPicture("sys.011.png"));
    h.stepFrames(2);
    EXPECT_TRUE(hub->isLocked());
    const auto* call = h.java().last("startPurchase");
    ASSERT_TRUE(call);
    ASSERT_FALSE(call->args.empty());
    EXPECT_EQ(call->args[0], "qv.zpt.1000");
}

// A pack's Yes while the hub is busy (the coin refresh of a return to the foreground) starts no
// purchase and leaves the packs on screen; the same pack then goes to the store.
TEST_F(ZptLayerTest, APacksYesWhileTheHubIsBusyKeepsThePacks) {
    openShop(false);
    shop->goPurch();
    h.stepFrames(1);
    ASSERT_TRUE(
        answer("/zpt/purch", okBody(R"("ret":"LIST_OK","lst":[{"p":1000,"m":980,"ti":"qv.zpt.1000"}])")));
    h.advance(0.5f);
    auto chooseAndSayYes = [this] {
        ASSERT_TRUE(h.tapText("1,000Zpt"));
        h.advance(0.4f);
        ASSERT_TRUE(h.tapPicture("sys.011.png"));
        h.stepFrames(2);
    };
    hub->setBusy(true);
    chooseAndSayYes();
    EXPECT_EQ(h.java().count("startPurchase"), 0u);
    EXPECT_FALSE(hub->isLocked());
    h.advance(0.5f);
    EXPECT_TRUE(h.hasText("¥980")) << "the packs closed without a word";
    hub->setBusy(false);
    chooseAndSayYes();
    EXPECT_EQ(h.java().count("startPurchase"), 1u);
    EXPECT_TRUE(hub->isLocked());
}

// The pack button while the hub is busy opens nothing and keeps the shop; once free it opens the
// packs, whose list is asked for.
TEST_F(ZptLayerTest, ThePackButtonWaitsForABusyHub) {
    momenttest::expectBusyThenWorks(h, {"packs", [this] { openShop(false); },
                                        [this] {
                                            shop->goPurch();
                                            h.stepFrames(1);
                                        },
                                        "/zpt/purch", [this] { EXPECT_EQ(hub->getLayer(), shop.get()); }});
}

// The shop's list, the packs and the history: a failed request leaves the hub free and the same
// request goes again.
TEST_F(ZptLayerTest, FailedRequestsRecover) {
    momenttest::expectFailureRecovers(h, {"the shop's list", "/zpt/get",
                                          [this] {
                                              shop = ZptLayer::create();
                                              start(shop.get());
                                          },
                                          [this] { EXPECT_TRUE(shop->isRunning()); }});
    eng::Ptr<ZptPopup> packs;
    momenttest::expectFailureRecovers(h, {"the packs", "/zpt/purch",
                                          [&, this] {
                                              openShop(false);
                                              shop->goPurch();
                                              h.stepFrames(1);
                                          },
                                          [this] { EXPECT_TRUE(shop->isRunning()); }});
    momenttest::expectFailureRecovers(h, {"the history",
                                          "/zpt/p_log",
                                          [this] {
                                              start();
                                              ZptLog::open(hub);
                                              h.stepFrames(1);
                                          },
                                          {}});
}

TEST_F(ZptLayerTest, TheHistoryShowsTheHelpRowFirst) {
    start();
    eng::Ptr<ZptLog> log = ZptLog::open(hub);
    h.stepFrames(1);
    const auto* r = pending("/zpt/p_log");
    ASSERT_TRUE(r);
    EXPECT_NE(r->body.find("&d=ios"), std::string::npos);
    ASSERT_TRUE(answer("/zpt/p_log", okBody(R"("ret":"PLOG_OK","lst":[{"t":"2026/12/01","l":"1,000Zpt"}])")));
    h.advance(0.5f);
    EXPECT_TRUE(h.hasText(ZptLog::kHelpText));
    EXPECT_TRUE(h.hasText("2026/12/01"));
    EXPECT_TRUE(h.hasText("1,000Zpt"));
    ASSERT_TRUE(h.tapText("反映されない場合"));
    h.advance(1);
    EXPECT_FALSE(log->isRunning());
}

TEST_F(ZptLayerTest, AReplyAfterTheScreenHasLeftChangesNothing) {
    replytest::expectNothingAfterLeaving(h, {.path = "/zpt/get",
                                             .body = okBody(kItems),
                                             .send =
                                                 [&] {
                                                     shop = ZptLayer::create();
                                                     start(shop.get());
                                                 },
                                             .leave = [&] { shop->removeFromParent(); },
                                             .check = [&] { EXPECT_TRUE(shop->list.empty()); }});
    eng::Ptr<ZptPopup> packs;
    replytest::expectNothingAfterLeaving(h,
                                         {.path = "/zpt/purch",
                                          .body = okBody(R"("ret":"LIST_OK","lst":[{"p":1,"m":1,"ti":"a"}])"),
                                          .send =
                                              [&] {
                                                  start();
                                                  packs = ZptPopup::open(hub);
                                                  h.stepFrames(1);
                                              },
                                          .leave = [&] { packs->removeFromParent(); },
                                          .check = [&] { EXPECT_TRUE(packs->list.empty()); }});
}

// The purchase history answered after it has closed: no rows, no dialog, no scene.
TEST_F(ZptLayerTest, AHistoryAnsweredAfterItClosedDrawsNothing) {
    eng::Ptr<ZptLog> log;
    replytest::expectNothingAfterLeaving(
        h, {.path = "/zpt/p_log",
            .body = okBody(R"("ret":"PLOG_OK","lst":[{"t":"2026/12/01","l":"1,000Zpt"}])"),
            .send =
                [&] {
                    start();
                    log = ZptLog::open(hub);
                    h.stepFrames(1);
                },
            .leave = [&] { log->removeFromParent(); },
            .check =
                [&] {
                    EXPECT_FALSE(log->getChildByTag(ZptLog::kTableTag));
                    EXPECT_FALSE(h.hasText("2026/12/01"));
                    EXPECT_FALSE(hub->isBusy());
                }});
}

} // namespace
