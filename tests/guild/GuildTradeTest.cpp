// The guild trade shop: the special tab opening by itself, a reply that opens no tab, and the
// goods popup on the shops' goods popup with the large overlay, which keeps its goods when the
// shop below it leaves.
#include "guild/GuildTrade.h"

#include <gtest/gtest.h>

#include "GuildTestKit.h"
#include "core/QVHttp.h"
#include "guild/GuildGoods.h"
#include "guild/GuildTlist.h"

namespace {

using namespace guildtest;

const std::string kGoods =
    R"("is":[{"t":2,"i":50,"n":"時の砂時計","m":100,"r":2,"x":801}],"ic":[],"ie":[{"t":4,"i":3,"n":"槍","x":803}])";

class GuildTradeTest : public ::testing::Test, protected GuildFixture {
  protected:
    GuildTrade* openTrade(const std::string& reply) {
        openGuild(2);
        trade = show(GuildTrade::create());
        h.audio().clear();
        EXPECT_TRUE(answer("/guildex/trade", okBody(reply)));
        h.advance(0.3f);
        return trade;
    }
    GuildTlist* tab() const {
        return dynamic_cast<GuildTlist*>(trade->getChildByTag(QVGuildLayers::kPageTag));
    }
    GuildTrade* trade = nullptr;
};

TEST_F(GuildTradeTest, TheSpecialTabOpensByItself) {
    openTrade("\"ret\":\"TRADE_OK\"," + kGoods);
    EXPECT_EQ(trade->currentTab, 2);
    EXPECT_EQ(effects(), std::vector<std::string>{"se/SE009.ogg"});
    EXPECT_TRUE(h.hasText("費用 100qv"));
    trade->goItemS();
    EXPECT_EQ(effects().size(), 1u);
    trade->goItemC();
    h.advance(0.3f);
    EXPECT_TRUE(h.hasText(GuildTlist::kMsgEmpty));
    trade->goItemE();
    h.advance(0.3f);
    EXPECT_TRUE(h.hasText("槍"));
}

TEST_F(GuildTradeTest, AnOkReplyOpensNoTab) {
    openTrade("\"ret\":\"OK\"");
    EXPECT_EQ(trade->currentTab, 0);
    EXPECT_FALSE(tab());
    trade->goItemS();
    h.advance(0.3f);
    EXPECT_TRUE(h.hasText(GuildTlist::kMsgEmpty));
}

TEST_F(GuildTradeTest, TheGoodsPopupAsksUnderTheLargeOverlayAndTrades) {
    openTrade("\"ret\":\"TRADE_OK\"," + kGoods);
    tapRow(tableOf(tab()), 0);
    auto* popup = onHub<GuildGoods>();
    ASSERT_TRUE(popup);
    EXPECT_NE(form("/shop/disp").find("&token=tok&i=801"), std::string::npos);
    EXPECT_TRUE(h.findPicture("sys/000.png")); // the large overlay
    // The shop below leaves: the popup's goods are its own.
    hub->setBusy(false);
    hub->goHome();
    h.advance(0.5f);
    ASSERT_TRUE(answer("/shop/disp", okBody(R"("ret":"DISP_OK","trd":[{"t":1,"i":1,"n":"薬草","c":1}])")));
    EXPECT_TRUE(h.hasText("時の砂時計"));
    EXPECT_TRUE(h.hasText("1個必要（所持 0個）"));
    popup->checkTrade();
    ASSERT_TRUE(confirm());
    EXPECT_NE(form("/shop/trade").find("&token=tok&i=801"), std::string::npos);
}

} // namespace
