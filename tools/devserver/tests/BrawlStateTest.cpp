// The development server's brawl raid, asked directly: the boss that each attack wears down for one
// coin, the repel and its result once, the rankings, and every code the client knows reachable.
#include "BrawlState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "StateTestKit.h"
#include "eng/Json.h"

namespace {

using Answer = statetest::Coded;

// Asks a BrawlState directly, with no HTTP, token or signature between; the boss and the player
// carry over from one ask to the next within a test.
class BrawlStateTest : public ::testing::Test {
  protected:
    BrawlStateTest() {
        player.code = "p";
        player.playerId = 1001;
        player.registered = true;
        player.nickname = "じぶん";
    }
    Answer ask(std::string_view path, const std::string& form = "i=1") {
        // The time is 5000 on every request, so nothing that hangs on elapsed time changes between
        // two of them.
        const qvdev::GameReply reply = brawl.handle(path, qvdev::Form(form), &player, 5000);
        return Answer::of(reply, "brawl");
    }
    qvdev::BrawlState brawl;
    qvdev::Account player;
};

// Follows one boss to its end: two blows of kDamage use up kStartStamina, and the first is seen to
// take one of the player's five coins.
TEST_F(BrawlStateTest, AttacksWearTheBossDownUntilItIsRepelled) {
    EXPECT_EQ(ask("boss/get").ret, "BOSS_OK");
    EXPECT_EQ(ask("boss/result").ret, ""); // not before the boss is down
    const Answer first = ask("boss/atk");
    ASSERT_EQ(first.ret, "ATK_OK");
    EXPECT_EQ(player.raidCoins, 4);
    EXPECT_EQ(first["coin"].asInt(), 4);
    EXPECT_EQ(first["bos"].getInt("st"), qvdev::BrawlState::kStartStamina - qvdev::BrawlState::kDamage);
    EXPECT_EQ(first["atk"].getInt("d"), qvdev::BrawlState::kDamage);
    EXPECT_EQ(first["log"][0].getString("n"), "じぶん");
    const Answer second = ask("boss/atk");
    EXPECT_EQ(second["bos"].getInt("st"), 0);
    // With the stamina at 0 but the result not yet taken, an attack gets ATK_NG; once the result
    // is taken, it gets ATK_NG2.
    EXPECT_EQ(ask("boss/atk").ret, "ATK_NG");
    EXPECT_EQ(ask("boss/get")["bos"].getInt("st"), 0);

    const Answer result = ask("boss/result");
    ASSERT_EQ(result.ret, "RES_OK");
    EXPECT_EQ(result["res"]["1"].getInt("x"), 1001);          // the most damage
    EXPECT_EQ(result["res"]["2"].getString("n"), "ライバル"); // the most attacks
    EXPECT_EQ(result["res"]["3"].getInt("x"), 1001);          // the last blow
    EXPECT_EQ(result["get"][0].getInt("c"), 2);
    EXPECT_EQ(ask("boss/result").ret, "");
    EXPECT_EQ(ask("boss/atk").ret, "ATK_NG2");
    const Answer list = ask("boss/get");
    EXPECT_EQ(list.ret, "OK");
    EXPECT_EQ(list["lst"].size(), 2u);
}

TEST_F(BrawlStateTest, AnAttackWithoutACoinIsRefused) {
    player.raidCoins = 0;
    EXPECT_EQ(ask("boss/atk").ret, "");
    // The refused blow must leave the boss's stamina as it was, too.
    EXPECT_EQ(ask("boss/get")["bos"].getInt("st"), qvdev::BrawlState::kStartStamina);
}

TEST_F(BrawlStateTest, TheRankingsAndThePrizes) {
    // One blow gives the player 600 damage and a count of one, so the rival leads both rankings.
    ask("boss/atk");
    const Answer damage = ask("boss/rank", "i=1&t=1");
    EXPECT_EQ(damage.ret, "RANK_OK1");
    EXPECT_EQ(damage["lst"][0].getString("n"), "ライバル"); // 900 before the player's 600
    EXPECT_EQ(damage["lst"].size(), 3u);
    const Answer count = ask("boss/rank", "i=1&t=2");
    EXPECT_EQ(count.ret, "RANK_OK2");
    EXPECT_EQ(count["lst"][0].getString("n"), "ライバル");
    EXPECT_EQ(count["lst"][0].getInt("c"), 5);
    const Answer prizes = ask("boss/item");
    EXPECT_EQ(prizes.ret, "ITEM_OK");
    EXPECT_EQ(prizes["lst"][0].getInt("i"), 802);
}

TEST_F(BrawlStateTest, AForcedCodeAnswersOnceWithTheBoss) {
    brawl.force("boss/atk", "ATK_NG2");
    const Answer forced = ask("boss/atk");
    EXPECT_EQ(forced.ret, "ATK_NG2");
    EXPECT_TRUE(forced["bos"].isObject());
    // Still five coins: the forced reply costs nothing. One request uses it up, so the next attack
    // is a real one.
    EXPECT_EQ(player.raidCoins, 5);
    EXPECT_EQ(ask("boss/atk").ret, "ATK_OK");
}

} // namespace
