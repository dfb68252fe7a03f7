// The development server's guild raid, asked directly: an entry spends a coin and is refused
// twice, an attack takes its bite and moves the count on at 0 stamina, the cool-down, the point
// shop's unlock, and a forced code for one reply.
#include "GuildRaidState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "StateTestKit.h"
#include "eng/Json.h"

namespace {

using qvdev::GuildRaidState;

using Answer = statetest::Coded;

class GuildRaidStateTest : public ::testing::Test {
  protected:
    GuildRaidStateTest() {
        player.code = "p";
        player.playerId = 1001;
        player.registered = true;
    }
    Answer ask(std::string_view path, const std::string& form = "ei=12", int64_t now = 1000) {
        const qvdev::GameReply reply = raid.handle(path, qvdev::Form(form), &player, now);
        return Answer::of(reply, "guild");
    }
    GuildRaidState raid;
    qvdev::Account player;
};

TEST_F(GuildRaidStateTest, AnEntrySpendsACoinAndAnAttackMovesTheBossOn) {
    EXPECT_EQ(ask("guild/check", "ei=3").ret, ""); // another boss
    Answer check = ask("guild/check");
    EXPECT_EQ(check["ent"].asInt(-1), 0);
    EXPECT_EQ(check["boss"]["count"].asInt(), GuildRaidState::kStartCount);
    EXPECT_EQ(ask("guild/attack").ret, ""); // not taking part

    EXPECT_EQ(ask("guild/entry").ret, "ENTRY_OK");
    EXPECT_EQ(player.raidCoins, 4);
    EXPECT_EQ(ask("guild/entry").ret, "ENTRY_NG");
    EXPECT_EQ(ask("guild/check")["act"].size(), 2u);

    const Answer hit = ask("guild/attack");
    ASSERT_EQ(hit.ret, "ATTACK_OK");
    EXPECT_EQ(hit["damage"].asInt(), GuildRaidState::kDamage);
    check = ask("guild/check", "ei=12", 1001);
    EXPECT_EQ(check["boss"]["count"].asInt(), GuildRaidState::kStartCount + 1);
    EXPECT_EQ(check["boss"]["t_stm"].asInt(), GuildRaidState::kMaxStamina);
    EXPECT_EQ(check["ent"].asInt(), 2);
    EXPECT_EQ(check["cd"].asInt(), 0);
    // The cool-down: the next attack only once it has passed.
    EXPECT_EQ(ask("guild/attack", "ei=12", 1001).ret, "");
    EXPECT_EQ(ask("guild/check", "ei=12", 1000 + GuildRaidState::kCoolDown)["cd"].asInt(), 1);
    EXPECT_EQ(ask("guild/attack", "ei=12", 1000 + GuildRaidState::kCoolDown).ret, "ATTACK_OK");
    EXPECT_EQ(ask("guild/boss")["p"].asInt(), GuildRaidState::kStartPoints + 2 * GuildRaidState::kDamage);

    EXPECT_EQ(ask("guild/cancel").ret, "CANCEL_OK");
    EXPECT_EQ(ask("guild/cancel").ret, "CANCEL_NG");
    EXPECT_EQ(player.raidCoins, 4); // not given back
}

TEST_F(GuildRaidStateTest, TheShopTradesOnlyWhatThePointsUnlock) {
    const Answer list = ask("guild/b_shop");
    ASSERT_EQ(list["lst"].size(), 2u);
    EXPECT_TRUE(GuildRaidState::sells(qvdev::Form("i=9101")));
    EXPECT_FALSE(GuildRaidState::sells(qvdev::Form("i=801")));
    EXPECT_EQ(ask("shop/disp", "i=9101").ret, "DISP_OK");
    EXPECT_EQ(ask("shop/trade", "i=9101").ret, ""); // without "l"
    const int before = player.sandT1;
    EXPECT_EQ(ask("shop/trade", "i=9101&l=1").ret, "TRADE_OK");
    EXPECT_EQ(player.sandT1, before + 1);
    EXPECT_EQ(ask("shop/trade", "i=9102&l=1").ret, "TRADE_NG");
}

TEST_F(GuildRaidStateTest, AForcedCodeAnswersOnce) {
    raid.force("guild/boss", "END_EVENT");
    EXPECT_EQ(ask("guild/boss").ret, "END_EVENT");
    EXPECT_EQ(ask("guild/boss").ret, "BOSS_OK");
}

} // namespace
