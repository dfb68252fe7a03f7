/*
 * Drives the status screen on a hub: a party is built from JSON fragments, pictures are tapped,
 * and the visible texts, the pending allocation, the posted form and the beast in QVDM are
 * checked. A test calls open() first, because plus() and the checks work on the screen it puts up.
 * An allocation runs from plus taps through the confirm button and the dialog's Yes to a request
 * for /mob/status, which the test then answers or leaves pending. Each open() makes a new home and
 * a new screen, so table tests can call it once per case.
 */
#include "startup/StatusLayer.h"

#include <gtest/gtest.h>

#include "BeastTestKit.h"
#include "core/QVHttp.h"
#include "hub/QVMainLayers.h"
#include "support/MomentTestKit.h"
#include "support/ReplyTestKit.h"

namespace {

using beasttest::beast;
using beasttest::reply;

// The home screen as the status screen sees it: a hub screen that records the scene starts.
class FakeHome : public QVMainLayers, public StatusLayerOwner {
  public:
    void startTrans() override { starts.push_back("trans"); }
    void startUnlimit() override { starts.push_back("unlimit"); }
    std::vector<std::string> starts;
};

class StatusLayerTest : public ::testing::Test, protected beasttest::BeastFixture {
  protected:
    // A hub with the home stand-in and the status screen of a party of the given beasts.
    StatusLayer* open(const std::vector<std::string>& beasts, int step = 0) {
        // The step and the party are in QVDM before the screen is created, so that it is built
        // from them.
        QVDM::sharedDM()->myTrial = step;
        beasttest::setBeasts(beasts);
        home = eng::makeRef<FakeHome>();
        home->init();
        start(home.get());
        // One FakeHome fills both arguments, so the starts this screen asks for end up in
        // home->starts.
        eng::Ptr<StatusLayer> layer = StatusLayer::create(home.get(), home.get());
        hub->addChild(layer.get(), StatusLayer::kDepth);
        status = layer.get();
        keep = layer; // the tests look at it after it has closed
        h.advance(0.5f);
        return status;
    }
    // The plus button of a stat row, 0 stamina to 3 luck (rows stand top to bottom).
    void plus(int row) {
        // The search gives the buttons in no promised order, so they are sorted by height, highest
        // first: plus(0) taps the top row and plus(3) the lowest. The count check protects the
        // index below, but a failed ASSERT leaves only this helper and not the test that called
        // it.
        std::vector<eng::Node*> buttons = beasttest::pictures(h, "sts.010.png");
        ASSERT_EQ(buttons.size(), 4u);
        std::sort(buttons.begin(), buttons.end(),
                  [](eng::Node* a, eng::Node* b) { return a->getPositionY() > b->getPositionY(); });
        h.tap(eng::test::Harness::worldCenter(buttons[static_cast<size_t>(row)]));
        h.stepFrames(2);
    }
    std::vector<std::string> shown() { return h.visibleTexts(); }
    // Compares whole texts, so "5" is not found inside "52". It looks at the entire screen and
    // does not tell which row a value stands in.
    bool shows(const std::string& text) {
        for (const std::string& t : shown())
            if (t == text) return true;
        return false;
    }

    eng::Ptr<FakeHome> home;
    // Borrowed from keep, which holds the reference. A second open() replaces both, so a pointer
    // copied from here earlier may no longer be valid.
    StatusLayer* status = nullptr;
    eng::Ptr<StatusLayer> keep;
};

// Classes run from 1 to 9, and the numbers on either side give "?". The first argument of
// effective() is a percentage and the fraction is dropped: 150 percent of 33 is 49.5 and gives 49,
// 125 percent of 42 is 52.5 and gives 52.
TEST(StatusLayerRules, ClassLettersAndRoundedEffectiveValues) {
    EXPECT_STREQ(getClass(1), "F");
    EXPECT_STREQ(getClass(7), "S");
    EXPECT_STREQ(getClass(9), "SS+");
    EXPECT_STREQ(getClass(0), "?");
    EXPECT_STREQ(getClass(10), "?");
    EXPECT_EQ(StatusLayer::effective(150, 33), 49);
    EXPECT_EQ(StatusLayer::effective(125, 42), 52);
}

// Each tap moves one point from the remainder to its stat; an empty remainder stops the taps.
TEST_F(StatusLayerTest, PlusTapsSpendPointsUntilNoneAreLeft) {
    // Attack starts at 40 with a rate of 125, so the screen shows 40 and the effective 50. Two
    // taps make it 42, whose effective value is 52.5, shown as 52.
    open({beast(1, ",\"p\":3,\"a\":40,\"pr\":{\"c\":3,\"a\":125,\"s\":100,\"d\":100,\"l\":100}")});
    EXPECT_TRUE(shows("3"));
    EXPECT_TRUE(shows("40"));
    EXPECT_TRUE(shows("50"));
    plus(1);
    EXPECT_EQ(status->pending().points, 2);
    EXPECT_TRUE(shows("41"));
    plus(1);
    EXPECT_TRUE(shows("42"));
    EXPECT_TRUE(shows("52"));
    plus(1);
    plus(1); // no point left
    EXPECT_EQ(status->pending().points, 0);
    EXPECT_EQ(status->pending().attack, 3);
    EXPECT_TRUE(shows("43"));
    // Four taps but three sounds: the tap with no point left is silent as well as without effect.
    EXPECT_EQ(beasttest::effects(h, "SE009.caf"), 3u);

    // Reset gives back all three points at once, and the shown attack falls from 43 to 40 again.
    h.tapPicture("sts.003.png"); // reset
    h.stepFrames(2);
    EXPECT_EQ(status->pending().points, 3);
    EXPECT_EQ(status->pending().attack, 0);
    EXPECT_TRUE(shows("40"));
}

TEST_F(StatusLayerTest, EquipmentBonusShowsBesideTheEffectiveValue) {
    open({beast(1, ",\"p\":2,\"a\":40,\"ea\":7,\"d\":20,\"ed\":0,\"pr\":{\"c\":3,\"a\":125,\"s\":100,\"d\":"
                   "100,\"l\":100}")});
    // Two points lift attack from 40 to 42, which at 125 percent shows as 52. The bonus of 7
    // stands beside it as it is, without being multiplied by the rate.
    plus(1);
    plus(1);
    EXPECT_TRUE(shows("52+7"));
    EXPECT_TRUE(shows("20")); // defence without a bonus shows no "+"
}

// Only the stats with points pending go into the form, after the token.
TEST_F(StatusLayerTest, ConfirmSendsOnlyTheStatsAboveZero) {
    open({beast(1, ",\"p\":4")});
    plus(1);
    plus(1);
    plus(1);
    plus(3);
    h.tapPicture("sts.004.png");
    ASSERT_TRUE(confirm(true));
    const auto* request = pending("/mob/status");
    ASSERT_NE(request, nullptr);
    startuptest::Form form = startuptest::formFields(request->body);
    // The whole list of names is compared, in order, so a field sent for stamina or defence with a
    // value of 0 would fail here.
    EXPECT_EQ(startuptest::fieldNames(form), (std::vector<std::string>{"key", "token", "a", "lk"}));
    EXPECT_EQ(startuptest::fieldValue(form, "a"), "3");
    EXPECT_EQ(startuptest::fieldValue(form, "lk"), "1");
    // The hub stays busy while the request is out; the STAT_OK test below sees it released after
    // the answer.
    EXPECT_TRUE(hub->isBusy());
}

// In the first case the tap finds no point to spend, so it ends in the same message as the second,
// where nothing was tapped. The third has a point pending and is refused because of the beast's s
// of 1.
TEST_F(StatusLayerTest, ConfirmRefusesNothingSpentThenAnAwayBeast) {
    struct Case {
        const char* beast;
        int taps;
        const char* message;
    } cases[] = {
        {",\"p\":0", 1, StatusLayer::kMsgNothingSpent},
        {",\"p\":2", 0, StatusLayer::kMsgNothingSpent},
        {",\"p\":2,\"s\":1", 1, StatusLayer::kMsgAwayPoints},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.beast);
        open({beast(1, c.beast)});
        for (int k = 0; k < c.taps; ++k) plus(0);
        h.tapPicture("sts.004.png");
        h.stepFrames(2);
        EXPECT_EQ(beasttest::lastMessage(hub), c.message);
        // The message is answered before the next case opens its own screen. No case may have
        // posted anything by then.
        ASSERT_TRUE(confirm());
        EXPECT_EQ(posts("/mob/status"), 0u);
    }
}

// The reply's beast replaces the current one; the remainder is the server's, not the local one.
TEST_F(StatusLayerTest, StatOkUpdatesTheCurrentBeastAndTakesTheServersPoints) {
    open({beast(1, ",\"p\":2"), beast(2)});
    // One of the two points is spent, which leaves 1 locally. The 5 expected below can therefore
    // come only from the reply.
    plus(2);
    h.tapPicture("sts.004.png");
    ASSERT_TRUE(confirm(true));
    ASSERT_TRUE(answer("/mob/status", reply("STAT_OK", "\"mob\":" + beast(1, ",\"p\":5,\"d\":11"))));
    QVMob* mob = QVDM::sharedDM()->mob.get();
    ASSERT_NE(mob, nullptr);
    EXPECT_EQ(mob->d, 11);
    EXPECT_EQ(status->pending().points, 5);
    EXPECT_EQ(status->pending().defense, 0);
    EXPECT_TRUE(shows("5"));
    EXPECT_TRUE(shows("11"));
    EXPECT_FALSE(hub->isBusy());
    EXPECT_EQ(beasttest::lastMessage(hub), StatusLayer::kMsgDone);
    EXPECT_EQ(beasttest::effects(h, "SE023.caf"), 1u);
}

TEST_F(StatusLayerTest, FailedRepliesKeepThePendingAllocation) {
    open({beast(1, ",\"p\":2")});
    plus(0);
    h.tapPicture("sts.004.png");
    ASSERT_TRUE(confirm(true));
    // This reply carries no beast. The point stays pending on the screen, and the beast in QVDM
    // keeps its stamina of 10, so nothing counts as spent until the server agrees.
    ASSERT_TRUE(answer("/mob/status", reply("STAT_NG")));
    EXPECT_EQ(beasttest::lastMessage(hub), QVHttp::kMsgMismatch);
    EXPECT_EQ(status->pending().stamina, 1);
    EXPECT_EQ(QVDM::sharedDM()->mob->st, 10);
}

// Closing is allowed while the request is out; the late reply still reaches the data manager.
TEST_F(StatusLayerTest, ReplyAfterTheScreenClosedIsStillApplied) {
    open({beast(1, ",\"p\":1")});
    plus(0);
    h.tapPicture("sts.004.png");
    ASSERT_TRUE(confirm(true));
    h.tapPicture("sys.007.png");
    h.stepFrames(2);
    // The missing confirm button proves that the screen is down before the answer arrives.
    ASSERT_TRUE(h.findPicture("sts.004.png") == nullptr);
    ASSERT_TRUE(answer("/mob/status", reply("STAT_OK", "\"mob\":" + beast(1, ",\"st\":11"))));
    EXPECT_EQ(QVDM::sharedDM()->mob->st, 11);
    EXPECT_EQ(beasttest::lastMessage(hub), StatusLayer::kMsgDone);
}

TEST_F(StatusLayerTest, ConfirmIsIgnoredWhileTheHubIsBusy) {
    open({beast(1, ",\"p\":1")});
    plus(0);
    // The hub turns busy after the point is spent, so the missing dialog is due to the busy hub
    // and not to an empty allocation.
    hub->setBusy(true);
    h.tapPicture("sts.004.png");
    h.stepFrames(2);
    EXPECT_TRUE(beasttest::dialogs(hub).empty());
}

// The allocation's Yes while the hub is busy, and a failed allocation: the screen keeps its
// confirm and close buttons and its pending points, and the same Yes sends again.
TEST_F(StatusLayerTest, TheAllocationWaitsForABusyHubAndRecoversFromAFailure) {
    // Opens the dialog only if none is up, so the same step works both on a dialog that is still
    // open and after it has closed.
    auto yes = [this] {
        if (beasttest::dialogs(hub).empty()) h.tapPicture("sts.004.png");
        h.stepFrames(2);
        confirm(true);
    };
    // What must hold after a Yes that did not go through: both buttons are there and the one
    // stamina point is still pending.
    auto live = [this] {
        EXPECT_TRUE(h.findPicture("sts.004.png"));
        EXPECT_TRUE(h.findPicture("sys.007.png"));
        EXPECT_EQ(status->pending().stamina, 1);
    };
    auto ready = [this] {
        open({beast(1, ",\"p\":2")});
        plus(0);
    };
    momenttest::expectBusyThenWorks(h, {"allocation",
                                        [&, this] {
                                            // The dialog is opened in this step, while the hub is
                                            // still free, because the confirm button opens none on
                                            // a busy hub.
                                            ready();
                                            h.tapPicture("sts.004.png");
                                            h.stepFrames(2);
                                        },
                                        yes, "/mob/status", live});
    // The request from the first half is ended and its dialog answered before ready() opens a
    // fresh screen for the failure half.
    answerNoBody("/mob/status");
    momenttest::answerDialog(h);
    ready();
    momenttest::expectFailureRecovers(h, {"allocation", "/mob/status", yes, live});
}

// With c 7 the change opens at t 20 and with c 6 at t 5; the waiting text gives the difference, so
// t 19 leaves 1. In the row with step 7 it is open even at t 0. Release needs both r 8 and l 200
// in the rows with u 0: r 7 or l 199 alone is enough to hide it. The row with u 50 shows the fox
// instead.
TEST_F(StatusLayerTest, ButtonsFollowTransformationAndCapRules) {
    struct Case {
        const char* beast;
        int step;
        bool trans, release, fox;
        const char* wait;
    } cases[] = {
        {",\"t\":19,\"pr\":{\"c\":7}", 0, false, false, false, "変化可能まで\nあと Lv.1"},
        {",\"t\":20,\"pr\":{\"c\":7}", 0, true, false, false, nullptr},
        {",\"t\":4,\"pr\":{\"c\":6}", 0, false, false, false, "変化可能まで\nあと Lv.1"},
        {",\"t\":5,\"pr\":{\"c\":6}", 0, true, false, false, nullptr},
        {",\"t\":0,\"pr\":{\"c\":2}", 7, true, false, false, nullptr},
        {",\"u\":50,\"r\":9,\"l\":250", 0, false, false, true, nullptr},
        {",\"u\":0,\"r\":8,\"l\":200", 0, false, true, false, nullptr},
        {",\"u\":0,\"r\":7,\"l\":200", 0, false, false, false, nullptr},
        {",\"u\":0,\"r\":8,\"l\":199", 0, false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.beast);
        open({beast(1, c.beast)}, c.step);
        EXPECT_EQ(h.findPicture("sts.011.png") != nullptr, c.trans);
        // The two pictures exclude each other: sts.013.png stands in whenever the change is not
        // open.
        EXPECT_EQ(h.findPicture("sts.013.png") != nullptr, !c.trans);
        EXPECT_EQ(h.findPicture("hom/010.png") != nullptr, c.release);
        EXPECT_EQ(h.findPicture("hom/012.png") != nullptr, c.fox);
        if (c.wait) {
            EXPECT_TRUE(h.hasText(c.wait));
        }
        // Takes the screen down so that its pictures cannot be found when the next case looks for
        // its own.
        status->removeFromParent();
    }
}

// Each part opens a new FakeHome, whose list of starts is empty again, so the starts of one part
// do not count in the next. A release takes the status screen down, an away beast gets a message
// instead of a start, and a busy hub makes the tap do nothing until it is free.
TEST_F(StatusLayerTest, TransformationAndReleaseStartThroughTheHomeScreen) {
    open({beast(1, ",\"t\":5,\"u\":0,\"r\":8,\"l\":200")});
    h.tapPicture("hom/010.png");
    h.stepFrames(2);
    EXPECT_EQ(home->starts, (std::vector<std::string>{"unlimit"}));
    EXPECT_EQ(status->realParent(), nullptr);

    open({beast(1, ",\"t\":5,\"s\":1")});
    h.tapPicture("sts.011.png");
    h.stepFrames(2);
    EXPECT_TRUE(home->starts.empty());
    EXPECT_EQ(beasttest::lastMessage(hub), StatusLayer::kMsgAwayTrans);

    open({beast(1, ",\"t\":5")});
    hub->setBusy(true);
    h.tapPicture("sts.011.png");
    h.stepFrames(2);
    EXPECT_TRUE(home->starts.empty());
    hub->setBusy(false);
    h.tapPicture("sts.011.png");
    h.stepFrames(2);
    EXPECT_EQ(home->starts, (std::vector<std::string>{"trans"}));
}

// The status screen outlives the home screen that starts the scenes: a tap then starts nothing.
TEST_F(StatusLayerTest, ATransformationTappedAfterTheHomeScreenHasGoneStartsNothing) {
    open({beast(1, ",\"t\":5")});
    // The home leaves the tree and the fixture drops its reference, so the screen must not count
    // on it being alive. Its list of starts cannot be read any more; what is checked is that the
    // tap lands and the screen stays up.
    home->removeFromParent();
    home.reset();
    ASSERT_TRUE(h.tapPicture("sts.011.png"));
    h.stepFrames(2);
    EXPECT_NE(status->realParent(), nullptr); // still showing
}

// Ten hops lift the fox 300 points; the eleventh sends it round to its place; the twelfth hops.
TEST_F(StatusLayerTest, FoxHopsTenTimesThenLeavesAndComesBack) {
    open({beast(1, ",\"u\":50")});
    eng::Node* fox = h.findPicture("hom/012.png");
    ASSERT_NE(fox, nullptr);
    const float startY = fox->getPositionY();
    for (int k = 0; k < StatusLayer::kFoxHops; ++k) {
        // The centre is worked out anew for each tap because the fox has moved up 30 points since
        // the last one. The 0.4 s let each hop finish first.
        h.tap(eng::test::Harness::worldCenter(fox));
        h.advance(0.4f);
    }
    EXPECT_NEAR(fox->getPositionY(), startY + 300, 0.5f);
    status->foxJump(nullptr);
    h.advance(0.8f);
    EXPECT_NEAR(fox->getPositionY(), startY, 0.5f);
    // The count is back at 0, which is why the next call is a plain hop of 30 points and not
    // another trip round.
    EXPECT_EQ(status->foxHops(), 0);
    status->foxJump(nullptr);
    h.advance(0.4f);
    EXPECT_NEAR(fox->getPositionY(), startY + 30, 0.5f);
}

TEST_F(StatusLayerTest, NoCurrentBeastLeavesOnlyTheCloseButton) {
    open({});
    EXPECT_EQ(h.findPicture("sts.004.png"), nullptr);
    // The handlers are called directly, since the confirm button is not there to tap. Without a
    // current beast they must return without touching one.
    status->setCheck(nullptr);
    status->upStm(nullptr);
    status->setTrans(nullptr);
    h.tapPicture("sys.007.png");
    h.stepFrames(2);
    EXPECT_EQ(status->realParent(), nullptr);
}

// Here the whole hub scene is replaced, not just the screen closed, and the outcome differs: the
// reply's p of 3 is not applied and the beast keeps its 4.
TEST_F(StatusLayerTest, ConfirmAnsweredAfterTheHubHasLeft) {
    replytest::expectNothingAfterLeaving(h,
                                         {.path = "/mob/status",
                                          .body = reply("STAT_OK", "\"mob\":" + beast(1, ",\"p\":3,\"a\":9")),
                                          .send =
                                              [&] {
                                                  open({beast(1, ",\"p\":4")});
                                                  plus(1);
                                                  h.tapPicture("sts.004.png");
                                                  ASSERT_TRUE(confirm(true));
                                              },
                                          .leave = [&] { h.run(eng::Scene::create()); },
                                          .check = [] { EXPECT_EQ(QVDM::sharedDM()->mob->p, 4); }});
}

} // namespace
