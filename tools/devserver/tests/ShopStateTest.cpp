// The development server's shops: a trade, an enhancement and a points purchase change what the
// next replies show, and each result code the shop screens handle can be reached.
#include "ShopState.h"

#include <gtest/gtest.h>

#include <string>

#include "StateTestKit.h"
#include "eng/Json.h"

namespace {

using statetest::Answer;

class ShopStateTest : public ::testing::Test, protected statetest::Kept {
  protected:
    int held(const char* key, int id) { return statetest::heldIn(send("item/get"), key, id); }
};

TEST_F(ShopStateTest, GuildGoodsGoOnToTheGuild) {
    EXPECT_TRUE(qvdev::ShopState::sells(qvdev::Form("i=101")));
    EXPECT_FALSE(qvdev::ShopState::sells(qvdev::Form("i=801")));
    EXPECT_FALSE(qvdev::ShopState::sells(qvdev::Form("i=802")));
}

TEST_F(ShopStateTest, ATradeSpendsMoneyAndMaterialAndTheNextTradeIsRefused) {
    EXPECT_EQ(send("shop/get_v3").root()["shp"].size(), 2u);
    const Answer goods = send("shop/data", "s=1");
    EXPECT_EQ(goods.ret(), "DATA_OK");
    EXPECT_EQ(goods.root()["lst"][0].getInt("x"), 101);
    EXPECT_EQ(send("shop/disp", "i=101").root()["trd"][0].getInt("c"), 1);
    EXPECT_EQ(send("shop/data", "s=9").ret(), "NO_SHOP");
    const int herbs = held("ic", 1);
    const Answer traded = send("shop/trade", "i=101");
    ASSERT_EQ(traded.ret(), "TRADE_OK");
    EXPECT_EQ(traded.root()["usr"].getInt("m"), 499900); // 500,000 to start, less 100
    EXPECT_EQ(traded.root()["get"].getInt("c"), 3);      // the box count held now
    EXPECT_EQ(held("ic", 1), herbs - 1);
    for (int k = 0; k < herbs; ++k) send("shop/trade", "i=101");
    EXPECT_EQ(send("shop/trade", "i=101").ret(), "TRADE_NG"); // no herb left
}

// Even levels succeed, odd ones fail unless the hammer is sent and held; both spend the cost.
TEST_F(ShopStateTest, EnhancementSucceedsByItsRuleAndIsLogged) {
    for (int k = 0; k < 4; ++k) send("shop/trade", "i=102"); // ore for the material
    const Answer terms = send("shop/equip", "i=1");
    ASSERT_EQ(terms.ret(), "EQUIP_OK");
    EXPECT_EQ(terms.root()["ehn"].getInt("m"), 100);
    const struct {
        const char* form;
        const char* ret;
        int level;
    } steps[] = {{"i=1", "ENHAN_OK", 1}, {"i=1", "ENHAN_NG", 1}, {"i=1&s2=1", "ENHAN_NG", 1}};
    for (const auto& s : steps) {
        const Answer a = send("shop/enhan", s.form);
        EXPECT_EQ(a.ret(), s.ret) << s.form;
        EXPECT_EQ(a.root()["get"].getInt("l"), s.level) << s.form;
    }
    const Answer log = send("shop/e_log");
    ASSERT_EQ(log.root()["lst"].size(), 3u);
    EXPECT_EQ(log.root()["lst"][2].getInt("r"), 1); // oldest last
    EXPECT_EQ(send("shop/enhan", "i=999").ret(), "NO_PIECE");
}

TEST_F(ShopStateTest, PointPurchasesKeepTheLimitAndTheBalance) {
    EXPECT_EQ(send("zpt/get").root()["usr"].getInt("p"), 50);
    const struct {
        const char* form;
        const char* ret;
        int points;
    } steps[] = {
        {"i=61&c=1", "BUY_NG", 50}, // 100 points each
        {"i=50&c=2", "BUY_OK", 10},
        {"i=99&c=1", "BUY_NG", 10}, // not on sale
    };
    for (const auto& s : steps) {
        const Answer a = send("zpt/buy", s.form);
        EXPECT_EQ(a.ret(), s.ret) << s.form;
        EXPECT_EQ(acc().points, s.points) << s.form;
    }
    kept.shops.credit(acc(), 0);
    EXPECT_EQ(acc().points, 1010);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(send("zpt/buy", "i=61&c=1").ret(), "BUY_OK");
    EXPECT_EQ(send("zpt/buy", "i=61&c=1").ret(), "BUY_NG2");
    const Answer list = send("zpt/get");
    EXPECT_EQ(list.root()["lst"][1].getInt("so"), 1);
    EXPECT_EQ(send("zpt/p_log").root()["lst"][0].getString("l"), "1,000Zpt");
    EXPECT_EQ(send("zpt/purch").root()["lst"][0].getString("ti"), "qv.zpt.1000");
}

} // namespace
