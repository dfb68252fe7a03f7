// The development server's guilds, asked directly: the founding's name check and its one key,
// the stand-in applicant accepted within the capacity and kicked, powers that refuse what they
// may not do, the armoury both ways and full, the shops paid from the funds and the purse, and
// a forced code for one reply.
#include "GuildState.h"

#include <gtest/gtest.h>

#include <string>

#include "StateTestKit.h"
#include "eng/Json.h"

namespace {

using Answer = statetest::Coded;

class GuildStateTest : public ::testing::Test {
  protected:
    GuildStateTest() {
        master.code = "m";
        master.playerId = 1001;
        master.registered = true;
        master.nickname = "あるじ";
        other = master;
        other.code = "o";
        other.playerId = 1002;
        other.nickname = "たびびと";
    }
    Answer ask(qvdev::Account& acc, std::string_view path, const std::string& form = "") {
        const qvdev::GameReply reply = guilds.handle(path, qvdev::Form(form), &acc, 1000);
        return Answer::of(reply, "guild");
    }
    // Founds a guild for the master and returns its id.
    int found() {
        const Answer made = ask(master, "guild/make", "n=竜の牙団");
        EXPECT_EQ(made.ret, "MAKE_OK");
        return made["usr"].getInt("gx");
    }
    qvdev::GuildState guilds;
    qvdev::Account master, other;
};

TEST_F(GuildStateTest, FoundingChecksTheNameAndSpendsTheOneKey) {
    const struct {
        const char* name;
        const char* ret;
    } refused[] = {{"ab", "MAKE_NG"},
                   {"1234567890123", "MAKE_NG"},
                   {"蒼の旅団", "MAKE_NG"},
                   {"a\x01"
                    "bc",
                    "MAKE_NG"}};
    for (const auto& c : refused)
        EXPECT_EQ(ask(master, "guild/make", std::string("n=") + c.name).ret, c.ret) << c.name;
    const Answer made = ask(master, "guild/make", "n=竜の牙団");
    ASSERT_EQ(made.ret, "MAKE_OK");
    EXPECT_EQ(made["item"].getInt("c"), 0);
    const int id = made["usr"].getInt("gx");
    EXPECT_GT(id, 0);
    const Answer got = ask(master, "guild/get");
    EXPECT_EQ(got.ret, "OK");
    EXPECT_EQ(got["gld"].getInt("pw"), 9);
    EXPECT_EQ(got["lst"].size(), 2u);
    // Without a guild, the news says so; a second guild needs a second key.
    EXPECT_EQ(ask(other, "guild/get").ret, "NG");
    EXPECT_EQ(ask(other, "guild/make", "n=竜の爪団").ret, "MAKE_OK");
    EXPECT_EQ(ask(master, "guild/leave").ret, "LEAVE_OK");
    EXPECT_EQ(ask(master, "guild/make", "n=三つ目の団").ret, "MAKE_NG");
}

TEST_F(GuildStateTest, TheApplicantIsAcceptedWithinTheCapacityAndKicked) {
    found();
    const Answer members = ask(master, "guild/memb");
    ASSERT_EQ(members["lst"].size(), 2u);
    EXPECT_EQ(members["lst"][1].getInt("p"), 1);
    const int rival = qvdev::GuildState::kRivalId;
    EXPECT_EQ(ask(master, "guild/chpow", "i=" + std::to_string(rival) + "&p=7").ret, ""); // no such power
    EXPECT_EQ(ask(master, "guild/chpow", "i=1001&p=5").ret, "");                          // not the own row
    const Answer promoted = ask(master, "guild/chpow", "i=" + std::to_string(rival) + "&p=5");
    ASSERT_EQ(promoted.ret, "CHPOW_OK");
    EXPECT_EQ(promoted["lst"][1].getInt("p"), 5);
    EXPECT_EQ(promoted["gld"].getInt("m"), 2);
    const Answer kicked = ask(master, "guild/chpow", "i=" + std::to_string(rival) + "&p=0");
    ASSERT_EQ(kicked.ret, "CHPOW_OK");
    EXPECT_EQ(kicked["lst"].size(), 1u);
}

TEST_F(GuildStateTest, AJoinRequestMakesAnApplicantWhoCannotRunTheGuild) {
    found();
    const Answer req = ask(other, "guild/req", "i=501");
    ASSERT_EQ(req.ret, "REQ_OK");
    EXPECT_EQ(req["usr"].getInt("gx"), 501);
    EXPECT_EQ(ask(other, "guild/get")["gld"].getInt("pw"), 1);
    EXPECT_EQ(ask(other, "guildex/elist").ret, "");
    EXPECT_EQ(ask(other, "guild/invest", "m=100").ret, "");
    EXPECT_EQ(ask(other, "guild/leave").ret, "LEAVE_OK");
}

TEST_F(GuildStateTest, TheArmouryBothWaysAndFull) {
    found();
    EXPECT_EQ(ask(master, "guildex/elist")["gld"].getInt("q"), 2);
    const Answer in = ask(master, "guildex/ein", "i=1");
    ASSERT_EQ(in.ret, "EIN_OK");
    EXPECT_EQ(in["get"].getInt("del"), 1);
    EXPECT_EQ(in["lst"][0].getString("n"), "木の剣");
    EXPECT_EQ(ask(master, "guildex/ein", "i=1").ret, "EIN_NG"); // already stored
    EXPECT_EQ(ask(master, "guildex/ein", "i=7").ret, "EIN_OK");
    EXPECT_EQ(ask(master, "guildex/ein", "i=8").ret, "EIN_NG"); // full
    const Answer out = ask(master, "guildex/eout", "i=1");
    ASSERT_EQ(out.ret, "EOUT_OK");
    EXPECT_EQ(out["get"].getInt("x"), 1);
    EXPECT_EQ(out["lst"].size(), 1u);
    EXPECT_EQ(ask(master, "guildex/eout", "i=1").ret, "EOUT_NG");
}

TEST_F(GuildStateTest, TheShopsPayFromTheFundsAndThePurse) {
    found();
    EXPECT_EQ(ask(master, "guildex/sbuy", "i=1").ret, "SBUY_NG");
    EXPECT_EQ(ask(master, "guild/invest", "m=99").ret, "");
    const Answer invested = ask(master, "guild/invest", "m=1000");
    ASSERT_EQ(invested.ret, "INVEST_OK");
    EXPECT_EQ(invested["usr"].getInt("m"), qvdev::GuildState::kStartMoney - 1000);
    EXPECT_EQ(invested["lvup"].asInt(), 1);
    EXPECT_EQ(invested["gld"].getIntText("pm"), 1000);
    const Answer bought = ask(master, "guildex/sbuy", "i=1");
    ASSERT_EQ(bought.ret, "SBUY_OK");
    EXPECT_EQ(bought["gld"].getInt("q"), 7);
    EXPECT_EQ(bought["lst"].size(), 1u);
    // The trade shop's second hourglass comes with the unlock.
    EXPECT_EQ(ask(master, "guildex/trade")["is"].size(), 1u);
    ASSERT_EQ(ask(master, "guildex/sbuy", "i=2").ret, "SBUY_OK");
    EXPECT_EQ(ask(master, "guildex/trade")["is"].size(), 2u);
    // Three herbs: the first hourglass twice, then the herbs run short for the second.
    const int sandBefore = master.sandT1;
    for (int k = 0; k < 2; ++k) EXPECT_EQ(ask(master, "shop/trade", "i=801").ret, "TRADE_OK");
    EXPECT_EQ(master.sandT1, sandBefore + 2);
    EXPECT_EQ(ask(master, "shop/trade", "i=802").ret, "TRADE_NG");
    EXPECT_EQ(ask(master, "shop/disp", "i=802")["trd"][0].getInt("c"), 2);
}

TEST_F(GuildStateTest, AForcedCodeAnswersOneReplyOnly) {
    found();
    guilds.force("guild/leave", "NOW_GVG");
    EXPECT_EQ(ask(master, "guild/leave").ret, "NOW_GVG");
    EXPECT_EQ(ask(master, "guild/get").ret, "OK");
    EXPECT_EQ(ask(master, "guild/leave").ret, "LEAVE_OK");
}

} // namespace
