// The guild raid point shop: rows locked below their threshold, the empty list, and the goods
// popup's departures from the shops' popup: the trade's "l", a failed system check that closes
// it silently, an ended event and an unknown result that leave it open, and its leaving with
// the shop.
#include "guild/GBossShopLayer.h"

#include <gtest/gtest.h>

#include "GuildTestKit.h"
#include "core/QVHttp.h"
#include "guild/GuildBossGoods.h"
#include "hub/Navigator.h"
#include "support/PostedForm.h"
#include "support/ReplyTestKit.h"

namespace {

using namespace guildtest;

// The two thresholds differ by a single point, so 1500 points split them. The bare 7 in between is
// no goods entry and is skipped, which makes the second item row 1.
const std::string kList =
    R"("ret":"B_SHOP_OK","lst":[{"t":2,"i":50,"n":"時の砂時計","m":100,"r":2,"x":9101,"p":1500},)"
    R"(7,{"t":2,"i":51,"n":"時空の砂時計","m":0,"r":3,"x":9102,"p":1501}])";

class GBossShopLayerTest : public ::testing::Test, protected GuildFixture {
  protected:
    // `reply` is only the inside of the body; okBody() adds the rest. The table exists only after
    // the answer, so the rows can be tapped once this returns.
    GBossShopLayer* openShop(int points, const std::string& reply = kList) {
        openGuild(5);
        shop = show(GBossShopLayer::create(points));
        EXPECT_TRUE(answer("/guild/b_shop", okBody(reply)));
        h.advance(0.2f);
        return shop;
    }
    // Taps row 0, which opens only from 1500 points up, so the shop has to be opened with at least
    // that many. The popup has then sent /shop/disp, and the caller gives the answer.
    GuildBossGoods* openGoods() {
        tapRow(tableOf(shop), 0);
        auto* popup = onHub<GuildBossGoods>();
        EXPECT_TRUE(popup);
        return popup;
    }
    GBossShopLayer* shop = nullptr;
};

TEST_F(GBossShopLayerTest, RowsUnlockAtTheirThreshold) {
    openShop(1500);
    ASSERT_EQ(shop->goods.size(), 2u);
    // The threshold itself already unlocks: 1500 points open the row with p 1500, while p 1501
    // stays locked by one point and shows its number with a thousands separator.
    EXPECT_FALSE(shop->isLocked(0));
    EXPECT_TRUE(shop->isLocked(1));
    EXPECT_TRUE(h.hasText("攻略ポイント 1,501 で解放"));
    EXPECT_FALSE(h.hasText("攻略ポイント 1,500"));
    // A locked row opens nothing.
    tapRow(tableOf(shop), 1);
    EXPECT_FALSE(onHub<GuildBossGoods>());
    GuildBossGoods* popup = openGoods();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->getTag(), GBossShopLayer::kGoodsTag);
    // The request's "i" carries the entry's "x", 9101, and not the entry's own "i", which is 50.
    EXPECT_EQ(testsupport::fieldValue(testsupport::formFields(form("/shop/disp")), "i"), "9101");
}

TEST_F(GBossShopLayerTest, AnEmptyOrMissingListSaysSo) {
    for (const char* reply : {R"("ret":"B_SHOP_OK","lst":[])", R"("ret":"B_SHOP_OK")"}) {
        openShop(0, reply);
        EXPECT_TRUE(h.hasText(GBossShopLayer::kMsgEmpty)) << reply;
        // The message takes the place of the table, which is not built at all, whether "lst" is
        // empty or absent.
        EXPECT_FALSE(tableOf(shop));
    }
}

TEST_F(GBossShopLayerTest, TheTradeCarriesItsExtraField) {
    openShop(2000);
    GuildBossGoods* popup = openGoods();
    // The popup's own data has to arrive before the trade is tried.
    ASSERT_TRUE(answer("/shop/disp", okBody(R"("ret":"DISP_OK","trd":[])")));
    popup->checkTrade();
    ASSERT_TRUE(confirm());
    const auto fields = testsupport::formFields(form("/shop/trade"));
    EXPECT_EQ(testsupport::fieldValue(fields, "i"), "9101");
    EXPECT_EQ(testsupport::fieldValue(fields, "l"), "1");
    ASSERT_TRUE(answer("/shop/trade",
                       okBody(R"("ret":"TRADE_OK","item":[],"get":{"t":2,"i":50,"n":"時の砂時計","c":2})")));
    // A finished trade leaves the same popup open.
    EXPECT_EQ(onHub<GuildBossGoods>(), popup);
}

TEST_F(GBossShopLayerTest, TheGoodsPopupsRepliesDecideWhetherItStays) {
    int titles = 0;
    Navigator::addScene(ScreenId::Title,
                        [&] {
                            ++titles;
                            return eng::Scene::create();
                        },
                        {.sound = nullptr});
    // Written out in full because okBody() would supply a passing system part. The result is
    // DISP_OK, so it is the system check alone that closes the popup.
    const std::string failedCheck = R"({"sys":{"m":1,"va":1,"vr":0,"vbp":0},"ret":"DISP_OK","trd":[]})";
    const struct {
        std::string body; // empty: no body
        bool stays;
        const char* message; // nullptr: none
    } cases[] = {
        {failedCheck, false, nullptr},
        {okBody(R"("ret":"END_EVENT")"), true, GuildBossGoods::kMsgEnded},
        {okBody(R"("ret":"WHAT")"), true, QVHttp::kMsgMismatch},
        {"", false, QVHttp::kMsgConnection},
        {"<html>", false, QVHttp::kMsgSystem},
    };
    openShop(2000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // Messages and popup of the previous row go first, so that lastMessage() and the lookup
        // below can only find what this row's reply produced.
        for (AlertView* d : dialogs()) d->removeFromParent();
        if (auto* old = onHub<GuildBossGoods>()) old->removeFromParent();
        h.stepFrames(1);
        openGoods();
        if (c.body.empty()) {
            ASSERT_TRUE(answerNoBody("/shop/disp"));
        } else {
            ASSERT_TRUE(answer("/shop/disp", c.body));
        }
        EXPECT_EQ(lastMessage(), c.message ? c.message : "");
        // Where the popup is to close after a message, it does so with the OK. Where it is to
        // stay, the message is left unconfirmed.
        if (c.message && !c.stays) {
            ASSERT_TRUE(confirm("sys.010.png"));
        }
        h.advance(0.5f);
        EXPECT_EQ(onHub<GuildBossGoods>() != nullptr, c.stays);
        EXPECT_EQ(shown(), shop); // the player stays on the list
    }
    // An ended event reported to the popup does not lead to the title, unlike the same result on
    // the list.
    EXPECT_EQ(titles, 0);
}

TEST_F(GBossShopLayerTest, LeavingTheShopTakesThePopupWithIt) {
    openShop(2000);
    openGoods();
    ASSERT_TRUE(answer("/shop/disp", okBody(R"("ret":"DISP_OK","trd":[])")));
    // The popup hangs on the hub and not on the shop, so it would outlive the page if the shop did
    // not take it along.
    hub->goHome();
    h.advance(0.5f);
    EXPECT_FALSE(onHub<GuildBossGoods>());
}

TEST_F(GBossShopLayerTest, AnEndedEventOnTheListReturnsToTheTitle) {
    int titles = 0;
    Navigator::addScene(ScreenId::Title,
                        [&] {
                            ++titles;
                            return eng::Scene::create();
                        },
                        {.sound = nullptr});
    openShop(0, R"("ret":"END_EVENT")");
    EXPECT_EQ(lastMessage(), GBossShopLayer::kMsgEnded);
    ASSERT_TRUE(confirm("sys.010.png"));
    EXPECT_EQ(titles, 1);
}

TEST_F(GBossShopLayerTest, RepliesAfterTheShopLeftDoNothing) {
    // The shop is opened by hand here, because openShop() would answer the request that has to
    // stay open until the shop has left.
    replytest::expectNothingAfterLeaving(h, {.path = "/guild/b_shop",
                                             .body = okBody(kList),
                                             .send =
                                                 [&] {
                                                     openGuild(5);
                                                     shop = show(GBossShopLayer::create(0));
                                                 },
                                             .leave = [&] { shop->removeFromParent(); },
                                             .check = {}});
}

} // namespace
