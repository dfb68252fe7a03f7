// The base detail and its attack: the next defender, the attack's path by the guards, the beast's
// state tested after the coin confirmation, the answers, and the presentation that ends once.
#include "guild/GvgDetail.h"

#include <gtest/gtest.h>

#include "GvgTestKit.h"
#include "core/QVHttp.h"
#include "eng/Json.h"
#include "guild/DirectAttack.h"
#include "guild/GvgAction.h"
#include "guild/GvgCommon.h"
#include "guild/GvgList.h"
#include "guild/QVGvgAct.h"
#include "raid/EnemyEntry.h"
#include "shared/EcoinView.h"
#include "support/MomentTestKit.h"
#include "support/ReplyTestKit.h"

namespace {

using namespace gvgtest;

// Wraps guard objects, already joined by commas but without brackets, into an OK reply for base
// "b7". An empty string gives an empty guard list, so the base has no defender and an attack goes
// straight at it.
std::string detail(const std::string& guards) {
    return ret("OK", "\"base\":" + baseObject() + ",\"gmob\":[" + guards + "]");
}

class GvgDetailTest : public ::testing::Test, protected GvgFixture {
  protected:
    // Puts the war's action screen on the hub, answers its area request, then opens base "b7" over
    // it and answers the detail request. The local Ptr ends with this call, so the returned raw
    // pointer is good only while the hub still holds the detail.
    GvgDetail* openDetail(const std::string& guards, int coins = 3) {
        showOnHub(GvgAction::create());
        answer("/gvg/area", ret("OK"));
        // The coins have to be there before the attack check runs. With 0 the check asks the
        // server for the count instead of showing the confirmation that attack() waits for.
        QVDM::sharedDM()->coin = coins;
        eng::Ptr<GvgDetail> d = GvgDetail::open(hub, "b7", 2);
        // One frame lets the detail's request go out, so that there is something to answer on the
        // next line.
        h.stepFrames(1);
        EXPECT_TRUE(answer("/gvg/detail", detail(guards)));
        h.advance(0.5f);
        return d.get();
    }
    // The attack button's check, through the coin confirmation's OK.
    void attack(GvgDetail* d) {
        d->checkMakeC();
        h.advance(0.5f);
        // A failed ASSERT leaves only this helper, and the calling test runs on. Callers need at
        // least one coin, or no confirmation is found here.
        ASSERT_TRUE(onHub<EcoinView>());
        onHub<EcoinView>()->setOK();
        h.advance(0.5f);
    }
};

// A guard stands when its "st" is 0, and the answer is the highest such index: {5,0,0} gives 2,
// {0,9} gives 0. With nobody standing, or no guards at all, it is -1.
TEST(GvgDetailRule, TheNextDefenderIsTheLastStandingGuard) {
    const struct {
        const char* guards;
        int next;
    } cases[] = {{"[{\"st\":5},{\"st\":0},{\"st\":0}]", 2},
                 {"[{\"st\":0},{\"st\":9}]", 0},
                 {"[{\"st\":3},{\"st\":1}]", -1},
                 {"[]", -1}};
    for (const auto& c : cases) {
        eng::JsonDocument doc;
        ASSERT_TRUE(doc.parse(c.guards));
        EXPECT_EQ(GvgDetail::nextDefender(GvgCommon::makeAll<QVGvgAct>(doc.root())), c.next) << c.guards;
    }
}

TEST_F(GvgDetailTest, AStandingGuardMakesABattleRoom) {
    // Guard 0 has "st" 60 and is down, beaten by the guild named in its "gn". Guards 1 and 2
    // stand, so the next defender is index 2 and the attack has to ask for a battle room.
    GvgDetail* d = openDetail(guardObject(8, 2, 60, "白の盾") + "," + guardObject(9, 4, 0) + "," +
                              guardObject(10, 5, 0));
    // The two pictures exclude each other: 158 shows while a guard stands, 150 when none does, as
    // the next test checks from the other side.
    EXPECT_TRUE(h.findPicture("gvg/158.png"));
    EXPECT_FALSE(h.findPicture("gvg/150.png"));
    // The child with tag 0 belongs to the first guard in the list, and the message takes its guild
    // name from that guard.
    d->checkDown(d->getChildByTag(0));
    EXPECT_EQ(lastMessage(), "\n\n「白の盾」ギルドに\n倒されました。");
    h.advance(0.3f);
    attack(d);
    // The request path proves the branch: a standing guard sends the attack to /enemy/make with
    // the base id, not to /gvg/attack.
    EXPECT_NE(form("/enemy/make").find("&token=tok&b=b7"), std::string::npos);
    ASSERT_TRUE(answer(
        "/enemy/make",
        ret("MAKE_OK", "\"coin\":2,\"mob\":{\"x\":1,\"s\":5},\"rom\":{\"x\":5001,\"ex\":3},\"act\":[]")));
    h.advance(0.5f);
    // The count comes from the reply's "coin", replacing the 3 that openDetail set.
    EXPECT_EQ(QVDM::sharedDM()->coin, 2);
    EXPECT_STREQ(showing()->kindName(), "EnemyEntry");
    EXPECT_EQ(hub->getLayerID(), QVMainLayers::kGvgDefenseId);
    EXPECT_TRUE(h.hasText(EnemyEntry::kGvgTitle));
    EXPECT_EQ(posts("/enemy/entry"), 0u) << "the room is the reply's, not asked again";
    EXPECT_FALSE(onHub<GvgDetail>());
}

TEST_F(GvgDetailTest, NoStandingGuardHitsTheBaseAndThePresentationEndsOnce) {
    for (const char* code : {"ATTACK_OK", "DOWN_OK"}) {
        SCOPED_TRACE(code);
        GvgDetail* d = openDetail(guardObject(8, 2, 60));
        EXPECT_TRUE(h.findPicture("gvg/150.png"));
        // Counted after the detail has opened, so the difference at the end holds only requests
        // made once the attack is over.
        const size_t details = posts("/gvg/detail");
        attack(d);
        ASSERT_TRUE(answer("/gvg/attack",
                           ret(code, "\"act\":1234,\"usr\":{\"x\":5,\"gx\":77},\"mob\":{\"x\":1,\"s\":0}")));
        EXPECT_EQ(d->damage(), 1234);
        ASSERT_TRUE(onHub<DirectAttack>());
        // The clock runs 0.5 + 0.5 + 1.7 = 2.7 s with the presentation still up, and the last 0.3
        // s carries it past its end at about 3.0 s. Changing one step means adjusting the others.
        h.advance(0.5f);
        // This is the attack button under the presentation. If the touch got through, a second
        // coin confirmation would be up by the check below.
        h.tapPicture("gvg/160.png"); // the presentation takes every touch
        h.advance(0.5f);
        EXPECT_FALSE(onHub<EcoinView>());
        h.advance(1.7f);
        EXPECT_TRUE(onHub<DirectAttack>()); // still playing
        h.advance(0.3f);
        EXPECT_FALSE(onHub<DirectAttack>());
        h.advance(0.5f);
        // A base that fell leads back to the list, with no detail left. A base that only took
        // damage is opened again as a new detail for the same id, to show its new figures.
        if (std::string(code) == "DOWN_OK") {
            EXPECT_EQ(lastMessage(), GvgDetail::kMsgTaken);
            EXPECT_STREQ(showing()->kindName(), "GvgList");
            EXPECT_FALSE(onHub<GvgDetail>());
        } else {
            GvgDetail* fresh = onHub<GvgDetail>();
            ASSERT_TRUE(fresh);
            EXPECT_NE(fresh, d);
            EXPECT_EQ(fresh->baseId, "b7");
        }
        // Exactly one new detail request after ATTACK_OK shows that the ending ran once; a second
        // run would ask twice. After DOWN_OK nothing is asked.
        EXPECT_EQ(posts("/gvg/detail") - details, std::string(code) == "DOWN_OK" ? 0u : 1u);
    }
}

// Another request holds the hub when the direct attack's presentation ends: the flag it did not
// set stays set, and the fresh detail asks for the base once the flag is free, with back live.
TEST_F(GvgDetailTest, ABusyFlagSetElsewhereSurvivesTheDirectAttack) {
    momenttest::expectBusyThenWorks(
        h, {.name = "the direct attack ends",
            .ready =
                [&] {
                    GvgDetail* d = openDetail(guardObject(8, 2, 60));
                    attack(d);
                    ASSERT_TRUE(
                        answer("/gvg/attack",
                               ret("ATTACK_OK", R"("act":50,"usr":{"x":5,"gx":77},"mob":{"x":1,"s":0})")));
                    // Stops 0.3 s short of the presentation's end, so that the end falls inside
                    // the act step, while the flag is held by the other request.
                    h.advance(2.7f);
                    ASSERT_TRUE(onHub<DirectAttack>());
                },
            .act = [&] { h.advance(0.3f); },
            .path = "/gvg/detail",
            .wayOut =
                [&] {
                    EXPECT_FALSE(onHub<DirectAttack>());
                    EXPECT_TRUE(momenttest::hubBusy()) << "the presentation freed a flag it did not set";
                    ASSERT_TRUE(onHub<GvgDetail>());
                    EXPECT_TRUE(h.findPicture("sys.007.png"));
                }});
    // The fresh detail's request is out by now. Answering it draws the base, and 150 appears
    // because the only guard is down.
    ASSERT_TRUE(answer("/gvg/detail", detail(guardObject(8, 2, 60))));
    h.advance(0.5f);
    EXPECT_TRUE(h.findPicture("gvg/150.png"));
}

TEST_F(GvgDetailTest, TheBeastsStateIsTestedAfterTheConfirmation) {
    const struct {
        int state;
        const char* message;
    } cases[] = {{4, GvgDetail::kMsgGuarding}, {1, GvgDetail::kMsgAway}};
    for (const auto& c : cases) {
        // Set before the detail opens. The base has no guards, so a beast fit to fight would send
        // /gvg/attack; here the beast's state alone must stop it.
        setBeast(c.state);
        GvgDetail* d = openDetail("");
        // attack() asserts that the confirmation appears, so this also shows that the state does
        // not block the button earlier on.
        attack(d);
        EXPECT_EQ(lastMessage(), c.message);
        EXPECT_FALSE(pending("/gvg/attack"));
        // A refusal after the confirmation costs nothing: the count is still the 3 that openDetail
        // set.
        EXPECT_EQ(QVDM::sharedDM()->coin, 3);
    }
}

TEST_F(GvgDetailTest, TheAnswersToAnAttack) {
    const struct {
        const char* code;
        const char* message;
        const char* next; // the hub screen after, and whether a fresh detail shows
        bool freshDetail;
    } cases[] = {
        {"MAKE_NG", GvgDetail::kMsgBeaten, "GvgAction", true},
        {"NG", GvgDetail::kMsgRecovered, "GvgAction", true},
        {"STATUS_NG", GvgDetail::kMsgTaken, "GvgList", false},
        {"STATUS_NG_2", GvgDetail::kMsgRoundOver, "HomeLayer", false},
        {"HUH", QVHttp::kMsgMismatch, "GvgAction", true},
    };
    // No base here has guards, so each attack goes to /gvg/attack. Codes about this base leave the
    // action screen with a detail on it; a lost base leads to the list, and a finished round to
    // the home screen.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        GvgDetail* d = openDetail("");
        attack(d);
        ASSERT_TRUE(answer("/gvg/attack", ret(c.code)));
        EXPECT_EQ(lastMessage(), c.message);
        h.advance(0.5f);
        EXPECT_STREQ(showing()->kindName(), c.next);
        EXPECT_EQ(onHub<GvgDetail>() != nullptr, c.freshDetail);
        // An unknown code leaves the open detail in place, which is why d may still be read here.
        // Its wait guard has to be released, or the button would stay dead.
        if (std::string(c.code) == "HUH") {
            EXPECT_FALSE(d->isWaiting()); // the attack button works again
        }
    }
}

TEST_F(GvgDetailTest, WithoutCoinsTheFirstTapAsksTheServer) {
    GvgDetail* d = openDetail("", 0);
    // Called directly, since attack() expects the confirmation at once. With 0 coins it appears
    // only after the server has reported a coin.
    d->checkMakeC();
    ASSERT_TRUE(pending("/enemy/coin"));
    ASSERT_TRUE(answer("/enemy/coin", ret("COIN_OK", "\"coin\":1")));
    h.advance(0.5f);
    EXPECT_TRUE(onHub<EcoinView>());
}

TEST_F(GvgDetailTest, TheDetailAfterItHasGone) {
    replytest::expectNothingAfterLeaving(h, {.path = "/gvg/detail",
                                             .body = detail(""),
                                             .send =
                                                 [&] {
                                                     // Repeats the start of openDetail instead of calling
                                                     // it, because openDetail answers the detail request
                                                     // and here the request must still be out when the
                                                     // detail leaves.
                                                     showOnHub(GvgAction::create());
                                                     answer("/gvg/area", ret("OK"));
                                                     GvgDetail::open(hub, "b7", 2);
                                                     h.stepFrames(1);
                                                 },
                                             .leave =
                                                 [&] {
                                                     if (GvgDetail* d = onHub<GvgDetail>())
                                                         d->removeFromParent();
                                                 },
                                             .check = [&] { EXPECT_FALSE(h.findPicture("gvg/160.png")); }});
}

} // namespace
