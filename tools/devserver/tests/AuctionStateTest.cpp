// The development server's auction: the player's own lots end unsold and come back; a won bid
// brings the item; an outbid bid its money; what the own list shows between.
#include "AuctionState.h"

#include <gtest/gtest.h>

#include <string>

#include "StateTestKit.h"
#include "eng/Json.h"

namespace {

using statetest::Answer;

class AuctionStateTest : public ::testing::Test, protected statetest::Kept {
  protected:
    void putUp(const std::string& form) { ASSERT_EQ(send("auct/entry", form).ret(), "ENTRY_OK"); }
    int held(const char* key, int id) { return statetest::heldIn(send("item/get"), key, id); }
};

TEST_F(AuctionStateTest, OwnLotsEndUnsoldAndTheirItemsComeBack) {
    putUp("t=2&i=1&m=150");
    EXPECT_EQ(held("is", 1), 1);
    const Answer first = send("auct/my");
    EXPECT_EQ(first.ret(), "MY_OK");
    // The lot put up earlier, a transformation stone, and the box.
    ASSERT_EQ(first.root()["ae"].size(), 2u);
    EXPECT_EQ(first.root()["ae"][0].getInt("it"), 3);
    const eng::JsonValue box = first.root()["ae"][1];
    const std::string lot = "i=" + std::to_string(box.getInt("i"));
    EXPECT_GT(box.getInt("t"), 0);
    EXPECT_EQ(box.getInt("lm"), 150);
    EXPECT_EQ(box.getInt("bi", -1), 0);
    EXPECT_EQ(send("auct/bid", lot + "&m=200").ret(), "BID_OWNER_NG");
    EXPECT_EQ(send("auct/result", lot).ret(), "ERR"); // still running
    const Answer second = send("auct/my");
    EXPECT_EQ(second.root()["ae"][1].getInt("t", -1), 0);
    const Answer done = send("auct/result", lot);
    ASSERT_EQ(done.ret(), "RES_OK");
    EXPECT_EQ(done.root()["get"][0].getInt("c"), 2);
    EXPECT_EQ(held("is", 1), 2);
    EXPECT_EQ(send("auct/result", lot).ret(), "ERR"); // once only
    const Answer after = send("auct/my");
    EXPECT_EQ(after.ret(), "RES_OK");
    EXPECT_EQ(after.root()["ae"].size(), 1u);
    EXPECT_EQ(send("auct/my").ret(), "MY_OK");
}

TEST_F(AuctionStateTest, AWonBidBringsTheItemAndAnOutbidOneItsMoney) {
    const auto money = [&] { return kept.items.money(acc()); };
    const long long start = money();
    ASSERT_EQ(send("auct/bid", "i=1&m=100").ret(), "BID_OK");
    ASSERT_EQ(send("auct/bid", "i=3&m=100").ret(), "BID_OK");
    EXPECT_EQ(money(), start - 200000);
    EXPECT_EQ(send("auct/close", "i=1").ret(), "ERR"); // the highest bid of a running lot
    // The rival outbids on lot 1 at the next look; the player's bid stays with the lot.
    const Answer look = send("auct/disp", "i=1");
    EXPECT_EQ(look.root()["auct"].getInt("st", -1), 0);
    EXPECT_EQ(look.root()["auct"].getInt("bbm"), 100);
    ASSERT_EQ(send("auct/bid", "i=1&m=200").ret(), "BID_OK");
    EXPECT_EQ(money(), start - 300000); // only the difference was taken
    const Answer ended = send("auct/disp", "i=1");
    EXPECT_EQ(ended.root()["auct"].getInt("t", -1), 0);
    EXPECT_EQ(ended.root()["auct"].getInt("st"), 2);
    EXPECT_EQ(send("auct/my").root()["ab"].size(), 2u);
    const int boxes = held("is", 1);
    ASSERT_EQ(send("auct/close", "i=1").ret(), "CLOSE_OK");
    EXPECT_EQ(held("is", 1), boxes + 1);
    EXPECT_EQ(send("auct/close", "i=1").ret(), "ERR");
    // Lot 3: the rival answers, and the outbid player settles before the end.
    EXPECT_EQ(send("auct/disp", "i=3").root()["auct"].getInt("st", -1), 0);
    ASSERT_EQ(send("auct/close", "i=3").ret(), "CLOSE_OK");
    EXPECT_EQ(money(), start - 200000);
    const Answer my = send("auct/my");
    EXPECT_EQ(my.ret(), "RES_OK");
    EXPECT_EQ(my.root()["ab"].size(), 0u);
}

TEST_F(AuctionStateTest, UnknownLotsAndPlayersGetErrors) {
    EXPECT_EQ(send("auct/result", "i=99").ret(), "ERR");
    EXPECT_EQ(send("auct/close", "i=2").ret(), "ERR");  // never bid on
    EXPECT_EQ(send("auct/result", "i=2").ret(), "ERR"); // another player's lot
    acc().registered = false;
    EXPECT_EQ(send("auct/my").outcome, "error");
}

} // namespace
