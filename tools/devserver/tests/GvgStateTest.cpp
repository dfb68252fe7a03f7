// The development server's guild war, asked directly: the entry and its own base, guards placed
// once and taken off, a base without standing guards hit until it is taken, a defended base
// opening a battle room, the score's reward claimed once, and a forced code for one reply.
#include "GvgState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "StateTestKit.h"
#include "eng/Json.h"

namespace {

using Answer = statetest::Coded;

class GvgStateTest : public ::testing::Test {
  protected:
    GvgStateTest() {
        acc.code = "m";
        acc.playerId = 1001;
        acc.registered = true;
        acc.nickname = "あるじ";
    }
    Answer ask(std::string_view path, const std::string& form = "") {
        const qvdev::GameReply reply = war.handle(path, qvdev::Form(form), &acc, 1000, 7);
        return Answer::of(reply, "guild");
    }
    qvdev::GvgState war;
    qvdev::Account acc;
};

TEST_F(GvgStateTest, TheEntryGuardsAndTheAttackOfABase) {
    EXPECT_EQ(ask("gvg/status").ret, "NO_ENTRY");
    EXPECT_EQ(ask("gvg/area").ret, "STATUS_NG");
    EXPECT_EQ(ask("gvg/entry", "i=3").ret, "STATUS_NG"); // an area is chosen only before the war
    EXPECT_EQ(ask("gvg/entry").ret, "ENTRY_OK");
    EXPECT_EQ(ask("gvg/status").ret, "OK");
    EXPECT_EQ(ask("gvg/score").ret, "OK");

    const Answer own = ask("gvg/mybase");
    ASSERT_EQ(own["base"].size(), 1u);
    const std::string bx = own["base"][0].getString("bx");
    EXPECT_EQ(ask("gvg/set_guard", "b=" + bx)["mob"].getInt("s"), 4);
    EXPECT_EQ(ask("gvg/set_guard", "b=" + bx).ret, "NG"); // one beast per player
    EXPECT_EQ(ask("gvg/detail", "b=" + bx)["gmob"].size(), 3u);
    EXPECT_EQ(ask("gvg/cxl_guard")["mob"].getInt("s"), 0);
    EXPECT_EQ(ask("gvg/cxl_guard").ret, "STATUS_NG");

    // r21 has no standing guard: two blows of 300 take its 500.
    EXPECT_EQ(ask("gvg/attack", "b=r22").ret, "NG");
    const Answer first = ask("gvg/attack", "b=r21");
    EXPECT_EQ(first.ret, "ATTACK_OK");
    EXPECT_EQ(first["act"].asInt(), 300);
    EXPECT_EQ(first["coin"].asInt(), 4);
    EXPECT_EQ(ask("gvg/attack", "b=r21").ret, "DOWN_OK");
    EXPECT_EQ(ask("gvg/attack", "b=r21").ret, "STATUS_NG"); // it is the guild's now
    EXPECT_EQ(ask("gvg/mybase")["base"].size(), 2u);

    const Answer score = ask("gvg/score");
    EXPECT_EQ(score.ret, "REWARD_OK");
    EXPECT_EQ(score["base"]["a"].getInt("2"), 1);
    EXPECT_EQ(ask("gvg/reward").ret, "GET_OK");
    EXPECT_EQ(ask("gvg/reward").ret, "NG");
    EXPECT_EQ(ask("gvg/score").ret, "REWARD_NG");
}

TEST_F(GvgStateTest, ADefendedBaseOpensABattleRoom) {
    ask("gvg/entry");
    EXPECT_EQ(ask("enemy/make", "b=r21").ret, "MAKE_NG");
    const qvdev::GameReply room = war.handle("enemy/make", qvdev::Form("b=r22"), &acc, 1000, 7);
    ASSERT_EQ(room.outcome, "war");
    EXPECT_EQ(room.vars.at("base_id"), "r22");
    EXPECT_EQ(room.vars.at("mob_state"), "5");
    EXPECT_EQ(room.vars.at("position"), "2");
}

TEST_F(GvgStateTest, ABeastLeftOnGuardComesHomeAndAForcedCodeAnswersOnce) {
    war.setGuarded(true);
    qvdev::Fixtures::Vars vars;
    war.login(acc, vars);
    EXPECT_EQ(vars.at("login_mob_state"), "4");
    EXPECT_EQ(vars.at("login_gx"), "700");
    const Answer home = ask("gvg/detail");
    EXPECT_EQ(home.ret, "STATUS_NG_2");
    EXPECT_EQ(home["mob"].getInt("s"), 0);
    war.force("gvg/status", "STATUS_NG");
    EXPECT_EQ(ask("gvg/status").ret, "STATUS_NG");
    EXPECT_EQ(ask("gvg/status").ret, "NO_ENTRY");
}

} // namespace
