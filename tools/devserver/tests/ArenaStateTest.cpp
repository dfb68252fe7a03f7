// The development server's arena, asked directly: joining spends a raid coin and is refused
// without one, the lobby pairs at once with a match the client can play, the result books the
// win once, the weekly report comes on the first visit only, the ranking places the player by
// points, the shop lists goods the trade shops trade, and a forced code answers one reply.
#include "ArenaState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "StateTestKit.h"
#include "eng/Json.h"

namespace {

using Answer = statetest::Coded;

class ArenaStateTest : public ::testing::Test {
  protected:
    ArenaStateTest() {
        acc.code = "a";
        acc.playerId = 1001;
        acc.registered = true;
        acc.nickname = "わたし";
        acc.raidCoins = 2;
    }
    Answer ask(std::string_view path) {
        const qvdev::GameReply reply = arena.handle(path, qvdev::Form(""), &acc, items, 1000, "たま", 3);
        return Answer::ofBody(reply);
    }
    qvdev::ArenaState arena;
    qvdev::ItemState items;
    qvdev::Account acc;
};

TEST_F(ArenaStateTest, JoinMatchAndResult) {
    EXPECT_EQ(ask("pvp/check").ret, "CHECK_NG"); // not in the lobby
    const Answer joined = ask("pvp/start");
    ASSERT_EQ(joined.ret, "START_OK");
    EXPECT_EQ(joined["mob"].getInt("s"), 3);
    EXPECT_EQ(acc.raidCoins, 1);
    const Answer go = ask("pvp/check");
    ASSERT_EQ(go.ret, "CHECK_GO");
    const eng::JsonValue rom = go["rom"];
    EXPECT_EQ(rom["p1"].getInt("me"), 1);
    EXPECT_EQ(rom["p2"].getString("n"), "じろう");
    const eng::JsonValue act = go["act"];
    ASSERT_GE(act.size(), 1u);
    for (size_t k = 0; k < act.size(); ++k) EXPECT_EQ(act[k].size(), 2u);
    EXPECT_EQ(act[act.size() - 1][0].getInt("v"), 0); // the rival ends at 0
    EXPECT_EQ(ask("pvp/start").ret, "START_NG");      // a match still to book
    const Answer result = ask("pvp/result");
    ASSERT_EQ(result.ret, "RESULT_OK");
    EXPECT_EQ(result["rom"].getInt("p"), qvdev::ArenaState::kWinPoints);
    EXPECT_EQ(result["mob"].getInt("s"), 0);
    EXPECT_EQ(ask("pvp/result").ret, "RESULT_NG");
    EXPECT_EQ(ask("pvp/mypage")["pvp"].getInt("p"),
              qvdev::ArenaState::kStartPoints + qvdev::ArenaState::kWinPoints);
    acc.raidCoins = 0;
    EXPECT_EQ(ask("pvp/start").ret, "START_NG");
}

TEST_F(ArenaStateTest, WeeklyReportOnceWithItsBonus) {
    const int held = acc.coinItem;
    const Answer first = ask("pvp/mypage");
    EXPECT_EQ(first.ret, "OK");
    EXPECT_TRUE(first["get"].isObject());
    EXPECT_EQ(acc.coinItem, held + 1);
    EXPECT_FALSE(ask("pvp/mypage")["get"].isObject());
}

TEST_F(ArenaStateTest, RanksBoundTheStanding) {
    for (const int points : {0, 999, 1000, 1299, 3999, 4000, 90000}) {
        const qvdev::ArenaState::Rank r = qvdev::ArenaState::rankOf(points);
        EXPECT_LE(r.from, points) << points;
        if (r.index < 8) {
            EXPECT_LT(points, r.to) << points;
        }
    }
    const Answer rank = ask("pvp/rank");
    const eng::JsonValue lst = rank["lst"];
    ASSERT_GE(lst.size(), 2u);
    for (size_t k = 1; k < lst.size(); ++k) EXPECT_GE(lst[k - 1].getInt("p"), lst[k].getInt("p"));
}

TEST_F(ArenaStateTest, ShopAndForcedCode) {
    const Answer shop = ask("pvp/trade");
    ASSERT_EQ(shop.ret, "TRADE_OK");
    ASSERT_GE(shop["lst"].size(), 1u);
    EXPECT_GT(shop["lst"][0].getInt("x"), 0);
    EXPECT_GT(shop["lst"][0].getInt("m"), 0);
    arena.force("pvp/start", "START_MAKE");
    EXPECT_EQ(ask("pvp/start").ret, "START_MAKE");
    EXPECT_EQ(ask("pvp/check").ret, "CHECK_NG"); // forced: nothing changed
}

} // namespace
