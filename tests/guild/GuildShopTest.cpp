// The master shop: rows by kind, the confirmation with the guild's funds (sent even when they
// fall short, the server refusing), the replies, and a purchase that empties the list.
#include "guild/GuildShop.h"

#include <gtest/gtest.h>

#include "GuildTestKit.h"
#include "core/QV.h"
#include "core/QVHttp.h"

namespace {

using namespace guildtest;

// Drives the master shop through scripted replies: a list reply fills the rows, a tapped row asks
// for confirmation, and a confirmed purchase posts the row's `x` as `i`. These three rows serve
// where a case brings no list of its own; kinds 3 and 2 can be bought, kind 9 cannot.
const std::string kList =
    R"([{"x":1,"t":3,"v":100,"m":2000},{"x":2,"t":2,"gt":2,"gi":51,"m":800},{"x":3,"t":9,"m":5}])";

class GuildShopTest : public ::testing::Test, protected GuildFixture {
  protected:
    GuildShop* openShop(const std::string& list = kList) {
        openGuild(9);
        shop = show(GuildShop::create());
        EXPECT_TRUE(answer("/guildex/shop", okBody("\"ret\":\"SHOP_OK\",\"lst\":" + list)));
        return shop;
    }
    // A raw pointer to the shop shown last; once another openGuild has started a new hub it must
    // be set again before use.
    GuildShop* shop = nullptr;
};

TEST_F(GuildShopTest, TheConfirmationShowsTheFundsEvenWhenShort) {
    openShop();
    EXPECT_TRUE(h.hasText("費用 2,000qv"));
    tapRow(tableOf(shop), 0);
    EXPECT_EQ(lastMessage(), "\n「武器庫上限アップ」\nを購入しますか？\n\n費用 2,000qv\nギルド資金 1,500qv");
    ASSERT_TRUE(confirm());
    EXPECT_NE(form("/guildex/sbuy").find("&token=tok&i=1"), std::string::npos);
    // The refusal carries its own guild object. Its pm of 900 stands before the kit's default of
    // 1500 and wins, so the funds are taken over even from a refused purchase, while the three
    // rows stay.
    ASSERT_TRUE(
        answer("/guildex/sbuy", okBody("\"ret\":\"SBUY_NG\",\"gld\":" + guildObject(9, "\"pm\":900"))));
    EXPECT_EQ(lastMessage(), GuildShop::kMsgShort);
    EXPECT_EQ(guild->guild->pm, 900);
    EXPECT_EQ(shop->upgradeList.size(), 3u);
}

TEST_F(GuildShopTest, ARowOfAnotherKindOnlySounds) {
    openShop();
    h.audio().clear();
    tapRow(tableOf(shop), 2);
    EXPECT_TRUE(dialogs().empty());
    EXPECT_EQ(effects(), std::vector<std::string>{"se/SE008.ogg"});
}

TEST_F(GuildShopTest, APurchaseThatEmptiesTheListShowsTheEmptyLine) {
    openShop();
    tapRow(tableOf(shop), 1);
    EXPECT_NE(lastMessage().find("「トレードアイテム解放」"), std::string::npos);
    ASSERT_TRUE(confirm());
    ASSERT_TRUE(answer("/guildex/sbuy",
                       okBody("\"ret\":\"SBUY_OK\",\"lst\":[],\"gld\":" + guildObject(9, "\"q\":7"))));
    EXPECT_EQ(lastMessage(), GuildShop::kMsgBought);
    EXPECT_TRUE(h.hasText(GuildShop::kMsgEmpty));
    EXPECT_FALSE(tableOf(shop));
    EXPECT_EQ(guild->guild->q, 7);
}

// The capacity row's badge is coloured by a fifth of its value.
TEST_F(GuildShopTest, TheCapacityBadgeColour) {
    // The division drops the rest: 100 gives level 20, and 74 gives 14.
    for (int v : {100, 74}) {
        openShop("[{\"x\":1,\"t\":3,\"v\":" + std::to_string(v) + ",\"m\":1}]");
        auto* plate = dynamic_cast<eng::Sprite*>(h.findPicture("ite.003.png"));
        ASSERT_TRUE(plate);
        EXPECT_EQ(plate->getColor(), QV::getEquipLvColor(v / 5)) << v;
    }
}

TEST_F(GuildShopTest, AnEmptyShopAndAnUnknownResult) {
    openShop("[]");
    EXPECT_TRUE(h.hasText(GuildShop::kMsgEmpty));
    // With no upgrade chosen, goBuy has to return before it posts anything.
    shop->chosenUpgrade = nullptr;
    shop->goBuy();
    EXPECT_FALSE(pending("/guildex/sbuy"));
    openGuild(9);
    show(GuildShop::create());
    ASSERT_TRUE(answer("/guildex/shop", okBody("\"ret\":\"SHOP_NG\"")));
    EXPECT_EQ(lastMessage(), QVHttp::kMsgMismatch);
}

// A price and funds beyond 32 bits are shown whole in the row and the confirmation.
TEST_F(GuildShopTest, PricesAndFundsBeyond32BitsShowWhole) {
    // 5,000,000,000 exceeds even an unsigned 32-bit value, and the price of 2,200,000,000 a signed
    // one. The funds arrive as a bare number and the price as a quoted string, so both forms are
    // read.
    openGuild(9, "\"pm\":5000000000");
    shop = show(GuildShop::create());
    ASSERT_TRUE(
        answer("/guildex/shop", okBody(R"("ret":"SHOP_OK","lst":[{"x":1,"t":3,"v":100,"m":"2200000000"}])")));
    EXPECT_TRUE(h.hasText("費用 2,200,000,000qv"));
    tapRow(tableOf(shop), 0);
    EXPECT_EQ(lastMessage(),
              "\n「武器庫上限アップ」\nを購入しますか？\n\n費用 2,200,000,000qv\nギルド資金 5,000,000,000qv");
}

} // namespace
