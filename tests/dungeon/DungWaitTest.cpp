// The exploration wait on a running hub: the first answer builds it, the tick asks every 61st
// second and at 0, the server's time and the time away correct the countdown, each reply code
// has its effect, and the hourglasses go out with the result request.
#include "dungeon/DungWait.h"
#include "support/MomentTestKit.h"
#include "support/ReplyTestKit.h"
#include "support/ScreenTestKit.h"

#include <gtest/gtest.h>

#include "DungTestKit.h"
#include "core/QVHttp.h"
#include "dungeon/DungResult.h"
#include "dungeon/DungSettings.h"
#include "eng/Clock.h"
#include "eng/RecordingAudio.h"
#include "eng/UserDefault.h"
#include "eng/testing/AllocationCounter.h"
#include "items/ZptLayer.h"
#include "startup/AppDelegate.h"

namespace {

using namespace dungtest;

class DungWaitTest : public ::testing::Test, protected hubtest::HubFixture {
  protected:
    DungWaitTest() {
        addDungeonArt();
        setBeast(2, 1);
        QVDM::sharedDM()->token = "tok";
        DungSettings::store(2, 4, "森", 7);
        screentest::setTitle(&titleScene);
        titles = 0;
    }
    static eng::Ptr<eng::Scene> titleScene() {
        ++titles;
        return eng::Scene::create();
    }
    // A hub showing a wait opened from the dungeon button; its first request answered with `body`.
    DungWait* open(const std::string& body) {
        wait = DungWait::create();
        start(wait.get());
        EXPECT_TRUE(answer("/dung/result", body));
        return wait.get();
    }
    size_t resultRequests() {
        size_t n = 0;
        for (const auto& r : h.http().requests()) n += r.url.find("/dung/result") != std::string::npos;
        return n;
    }
    DungResult* result() const {
        for (eng::Node* c : hub->getChildren())
            if (auto* r = dynamic_cast<DungResult*>(c)) return r;
        return nullptr;
    }
    void away(double seconds) {
        app.applicationDidEnterBackground();
        h.clock().advance(seconds);
        app.applicationWillEnterForeground();
    }

    static inline int titles = 0;
    AppDelegate app;
    eng::Ptr<DungWait> wait; // held: the shop test switches it out
};

TEST_F(DungWaitTest, OpenedFromTheHubItAsksAtOnceAndBuildsFromTheFirstAnswer) {
    eng::Ptr<DungWait> w = DungWait::create();
    start(w.get());
    const auto* sent = pending("/dung/result");
    ASSERT_TRUE(sent);
    EXPECT_NE(sent->body.find("&token=tok&pi=7"), std::string::npos) << sent->body;
    EXPECT_EQ(sent->body.find("is="), std::string::npos);
    EXPECT_FALSE(w->isBuilt());
    EXPECT_EQ(w->remainingSeconds(), -1);
    ASSERT_TRUE(answer("/dung/result", waitBody(90)));
    EXPECT_TRUE(w->isBuilt());
    EXPECT_TRUE(w->isTicking());
    EXPECT_EQ(w->remainingSeconds(), 89);
    EXPECT_EQ(w->countdownLabel()->getString(), "あと 2分で探索終了");
    EXPECT_EQ(w->logSize(), 1u);
    h.advance(1.0f);
    EXPECT_EQ(w->remainingSeconds(), 88);
}

TEST_F(DungWaitTest, TheSixtyFirstTickAsksAndTheReplyResumesFromTheServersTime) {
    open(waitBody(1000));
    h.advance(60.0f);
    EXPECT_EQ(resultRequests(), 1u); // 60 ticks, no request
    EXPECT_EQ(wait->remainingSeconds(), 939);
    h.advance(1.0f);
    ASSERT_EQ(resultRequests(), 2u);
    EXPECT_EQ(wait->remainingSeconds(), 939);
    EXPECT_TRUE(answer("/dung/result", waitBody(925)));
    EXPECT_EQ(wait->remainingSeconds(), 925);
    h.advance(60.0f);
    EXPECT_EQ(resultRequests(), 2u);
    h.advance(1.0f);
    EXPECT_EQ(resultRequests(), 3u);
}

// The remaining seconds after the server's reply and after a trip to the background.
TEST_F(DungWaitTest, RemainingTimeAfterAReplyAndAfterTheBackground) {
    const struct {
        int wait;
        double away;
        int after;
    } cases[] = {
        {300, 0, 300},   {300, 50, 250}, {300, 299, 1}, {300, 5000, 1}, // never below 1
        {300, -30, 300},                                                // the clock went back
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.away);
        open(waitBody(100));
        h.advance(61.0f); // the minute's request
        ASSERT_TRUE(answer("/dung/result", waitBody(c.wait)));
        QV::checkDate();
        away(c.away);
        EXPECT_EQ(wait->remainingSeconds(), c.after);
    }
}

// Away before the first answer: the marker stays and the late answer still builds the screen.
TEST_F(DungWaitTest, BackgroundBeforeTheFirstAnswerKeepsNoDataYet) {
    eng::Ptr<DungWait> w = DungWait::create();
    start(w.get());
    QV::checkDate();
    away(120);
    EXPECT_EQ(w->remainingSeconds(), -1);
    EXPECT_FALSE(w->isBuilt());
    ASSERT_TRUE(answer("/dung/result", waitBody(300)));
    EXPECT_TRUE(w->isBuilt());
    EXPECT_EQ(w->remainingSeconds(), 299);
    EXPECT_TRUE(w->countdownLabel());
}

TEST_F(DungWaitTest, AtZeroTheResultIsAskedAndOpensAboveTheHub) {
    open(waitBody(2)); // shows 2 s; the first tick shows 1 s and reaches 0
    h.advance(1.0f);
    EXPECT_EQ(resultRequests(), 1u);
    EXPECT_EQ(wait->remainingSeconds(), 0);
    h.advance(1.0f); // the tick at 0
    ASSERT_EQ(resultRequests(), 2u);
    EXPECT_FALSE(wait->isTicking());
    EXPECT_EQ(wait->remainingSeconds(), 0);
    // A RES_WAIT answer to the request at zero restarts the countdown from the server's time.
    ASSERT_TRUE(answer("/dung/result", waitBody(30)));
    EXPECT_TRUE(wait->isTicking());
    EXPECT_EQ(wait->remainingSeconds(), 30);
    h.advance(31.0f);
    ASSERT_EQ(resultRequests(), 3u);
    ASSERT_TRUE(answer("/dung/result",
                       okBody("\"ret\":\"RES_BACK\",\"dun\":" + dun(0) +
                              ",\"item\":{\"t\":2,\"i\":50,\"c\":1},\"mob\":{\"x\":2,\"s\":0,\"l\":10}")));
    EXPECT_TRUE(result());
    EXPECT_FALSE(wait->isTicking());
    EXPECT_EQ(hub->getLayer(), wait.get()); // the wait stays below the result
    EXPECT_EQ(QVDM::sharedDM()->mob->s, 0);
}

TEST_F(DungWaitTest, ReplyCodeTable) {
    const struct {
        const char* name;
        std::string body; // empty: no body
        bool ticking, resultShown, titled;
        const char* message; // a dialog's text, or null for none
        int trialAfter;
    } cases[] = {
        {"goes on", waitBody(500), true, false, false, nullptr, 0},
        {"newer package goes on",
         "{\"sys\":{\"m\":0,\"va\":1,\"vr\":9,\"vbp\":0},\"ret\":\"RES_WAIT\",\"dun\":" + dun(500) + "}",
         true, false, false, nullptr, 0},
        {"ended", okBody("\"ret\":\"RES_BACK\",\"dun\":" + dun(0) + ",\"mob\":{\"x\":2,\"s\":0}"), false,
         true, false, nullptr, 0},
        {"unknown code", okBody("\"ret\":\"RES_NG\""), false, false, false, QVHttp::kMsgMismatch, 0},
        {"no body", "", false, false, false, QVHttp::kMsgConnection, 0},
        {"maintenance", "{\"sys\":{\"m\":1}}", false, false, true, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        titles = 0;
        open(waitBody(1));
        h.advance(2.0f); // the tick at 0 asks
        ASSERT_TRUE(pending("/dung/result"));
        if (c.body.empty())
            answerNoBody("/dung/result");
        else
            answer("/dung/result", c.body);
        EXPECT_EQ(wait->isTicking(), c.ticking);
        EXPECT_EQ(result() != nullptr, c.resultShown);
        EXPECT_FALSE(hub->isBusy());
        std::vector<AlertView*> shown = dialogs(hub);
        if (c.message) {
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.back()->message(), c.message);
        } else {
            EXPECT_TRUE(shown.empty());
        }
        h.advance(0.5f); // the hub is gone after a return to the title
        EXPECT_EQ(titles > 0, c.titled);
    }
}

TEST_F(DungWaitTest, AFirstAnswerWithoutADungeonIsAMismatchNotACrash) {
    open(okBody("\"ret\":\"RES_WAIT\""));
    EXPECT_FALSE(wait->isBuilt());
    ASSERT_FALSE(dialogs(hub).empty());
    EXPECT_EQ(dialogs(hub).back()->message(), QVHttp::kMsgMismatch);
}

// Both hourglasses go out with the result request, with the slot's departure id.
TEST_F(DungWaitTest, HourglassUseTable) {
    const struct {
        const char* button;
        const char* question;
        const char* field;
    } cases[] = {{"dun.014.png", DungWait::kMsgUseSandT1, "&pi=7&is=1"},
                 {"dun.015.png", DungWait::kMsgUseSandT2, "&pi=7&is=2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        setSpecialItems(R"([{"t":2,"i":50,"c":2},{"t":2,"i":51,"c":1}])");
        open(waitBody(600));
        ASSERT_TRUE(h.tapPicture("dun.016.png")); // to the hourglass panel
        ASSERT_TRUE(h.tapPicture(c.button));
        ASSERT_FALSE(dialogs(hub).empty());
        EXPECT_EQ(dialogs(hub).back()->message(), c.question);
        ASSERT_TRUE(confirm(h));
        const auto* sent = pending("/dung/result");
        ASSERT_TRUE(sent);
        EXPECT_NE(sent->body.find(c.field), std::string::npos) << sent->body;
        EXPECT_TRUE(wait->hourglassFlag());
        // A second tap while the first is out does nothing.
        const size_t before = h.http().requests().size();
        h.tapPicture(c.button);
        h.advance(0.4f);
        EXPECT_EQ(h.http().requests().size(), before);
        ASSERT_TRUE(answer("/dung/result", waitBody(200, "\"item\":{\"t\":2,\"i\":50,\"c\":1}")));
        EXPECT_FALSE(wait->hourglassFlag());
        EXPECT_EQ(wait->remainingSeconds(), 200);
        EXPECT_EQ(QVDM::sharedDM()->getItemCount(2, 50), 1);
        EXPECT_TRUE(h.hasText("あと 1個"));
    }
}

TEST_F(DungWaitTest, WithoutAnHourglassTheOfferOpensTheShop) {
    setSpecialItems(R"([{"t":2,"i":50,"c":0}])"); // an entry with a count of 0 is none
    open(waitBody(600));
    ASSERT_TRUE(h.tapPicture("dun.016.png"));
    ASSERT_TRUE(h.tapPicture("dun.014.png"));
    ASSERT_FALSE(dialogs(hub).empty());
    EXPECT_EQ(dialogs(hub).back()->message(), DungWait::kMsgNoSandT1);
    ASSERT_TRUE(confirm(h));
    h.advance(0.3f);
    EXPECT_EQ(resultRequests(), 1u);
    ASSERT_TRUE(hub->getLayer());
    EXPECT_STREQ(hub->getLayer()->kindName(), "ZptLayer");
    EXPECT_FALSE(wait->isTicking()); // the wait has left the hub
}

TEST_F(DungWaitTest, AnEmptyLogLeavesNoWayToTheHourglasses) {
    open(okBody("\"ret\":\"RES_WAIT\",\"dun\":" + dun(600) + ",\"dog\":[]"));
    EXPECT_FALSE(wait->getChildByTag(DungWait::kLogPanelTag));
    EXPECT_FALSE(h.findPicture("dun.016.png"));
}

TEST_F(DungWaitTest, TheTutorialMovesToTheResultStep) {
    QVDM::sharedDM()->setMyTrial(4);
    open(waitBody(600));
    EXPECT_TRUE(hub->getChildByTag(295)); // the talk of the first exploration
    hub->removeChildByTag(295);
    wait->goSandT1tuto();
    const auto* sent = pending("/dung/result");
    ASSERT_TRUE(sent);
    EXPECT_NE(sent->body.find("&token=tok&is=1&tuto=true"), std::string::npos) << sent->body;
    ASSERT_TRUE(
        answer("/dung/result", okBody("\"ret\":\"RES_BACK\",\"dun\":" + dun(0) + ",\"mob\":{\"x\":2}")));
    EXPECT_EQ(QVDM::sharedDM()->myTrial, 5);
    ASSERT_TRUE(result());
    h.advance(6.0f);
    EXPECT_TRUE(result()->getChildByTag(DungResult::kBackTag));
    EXPECT_FALSE(result()->getChildByTag(DungResult::kAgainTag));
}

// The guide fires its shortcut once: while the hub is busy it waits, and goes out by itself, once,
// as soon as the flag is free.
TEST_F(DungWaitTest, TheTutorialShortcutWaitsForABusyHub) {
    QVDM::sharedDM()->setMyTrial(4);
    open(waitBody(600));
    hub->removeChildByTag(295);
    const size_t before = resultRequests();
    hub->setBusy(true);
    wait->goSandT1tuto();
    h.advance(2.0f);
    EXPECT_EQ(resultRequests(), before);
    hub->setBusy(false);
    h.stepFrames(2);
    ASSERT_EQ(resultRequests(), before + 1);
    const auto* sent = pending("/dung/result");
    ASSERT_TRUE(sent);
    EXPECT_NE(sent->body.find("is=1&tuto=true"), std::string::npos) << sent->body;
    ASSERT_TRUE(
        answer("/dung/result", okBody("\"ret\":\"RES_BACK\",\"dun\":" + dun(0) + ",\"mob\":{\"x\":2}")));
    EXPECT_TRUE(result());
    h.advance(2.0f);
    EXPECT_EQ(resultRequests(), before + 1);
}

// An hourglass's Yes while the hub is busy: nothing goes, the hourglass buttons stay, and the same
// Yes works once the hub is free.
TEST_F(DungWaitTest, AnHourglassYesWhileBusyWorksOnceFree) {
    momenttest::expectBusyThenWorks(h, {"hourglass",
                                        [this] {
                                            setSpecialItems(R"([{"t":2,"i":50,"c":2}])");
                                            open(waitBody(600));
                                            ASSERT_TRUE(h.tapPicture("dun.016.png"));
                                            ASSERT_TRUE(h.tapPicture("dun.014.png"));
                                        },
                                        [this] {
                                            if (dialogs(hub).empty()) h.tapPicture("dun.014.png");
                                            confirm(h);
                                        },
                                        "/dung/result",
                                        [this] {
                                            EXPECT_TRUE(h.findPicture("dun.014.png"));
                                            EXPECT_FALSE(wait->hourglassFlag());
                                        }});
    EXPECT_TRUE(wait->hourglassFlag());
}

// A failed result request, with or without an hourglass: the standard message, the hub free, and
// the same hourglass can be used again on the same screen.
TEST_F(DungWaitTest, FailedRequestsLeaveTheHourglassesLive) {
    wait = nullptr;
    momenttest::expectFailureRecovers(h, {"hourglass", "/dung/result",
                                          [this] {
                                              if (!wait || !wait->isRunning()) {
                                                  setSpecialItems(R"([{"t":2,"i":50,"c":2}])");
                                                  open(waitBody(600));
                                                  ASSERT_TRUE(h.tapPicture("dun.016.png"));
                                              }
                                              ASSERT_TRUE(h.tapPicture("dun.014.png"));
                                              confirm(h);
                                          },
                                          [this] {
                                              EXPECT_FALSE(wait->hourglassFlag());
                                              EXPECT_TRUE(h.findPicture("dun.014.png"));
                                          }});
    momenttest::expectFailureRecovers(h, {"the first ask",
                                          "/dung/result",
                                          [this] {
                                              wait = DungWait::create();
                                              start(wait.get());
                                          },
                                          {}});
}

// The once-a-second redraw allocates nothing while its text stays the same.
TEST_F(DungWaitTest, TheTickAllocatesNothing) {
    open(waitBody(3000));
    h.advance(2.0f);
    eng::test::AllocationScope scope;
    for (int k = 0; k < 20; ++k) wait->checkTime();
    EXPECT_EQ(scope.count(), 0);
}

TEST_F(DungWaitTest, ReplyAfterTheHubHasLeft) {
    replytest::expectNothingAfterLeaving(
        h, {.path = "/dung/result",
            .body = okBody("\"ret\":\"RES_BACK\",\"dun\":" + dun(0) + ",\"mob\":{\"x\":2,\"s\":0}"),
            .send =
                [&] {
                    setBeast(2, 1);
                    wait = DungWait::create();
                    start(wait.get());
                },
            .leave = [&] { h.run(eng::Scene::create()); },
            .check =
                [&] {
                    EXPECT_EQ(QVDM::sharedDM()->mob->s, 1);
                    EXPECT_FALSE(wait->isBuilt());
                }});
}

// Opened while another request holds the hub: no ask until the hub is free, then exactly one.
TEST_F(DungWaitTest, OpenedWhileTheHubIsBusyItAsksOnceTheHubIsFree) {
    start(nullptr, false); // the home screen's mission request is still out
    ASSERT_TRUE(hub->isBusy());
    wait = DungWait::create();
    hub->changeLayerL(wait.get());
    h.advance(3.0f);
    EXPECT_EQ(resultRequests(), 0u);
    ASSERT_TRUE(answer("/Mission/get", okBody("\"ret\":\"OK\"")));
    ASSERT_FALSE(hub->isBusy());
    h.advance(1.0f);
    EXPECT_EQ(resultRequests(), 1u);
    ASSERT_TRUE(answer("/dung/result", waitBody(300)));
    EXPECT_TRUE(wait->isBuilt());
    h.advance(3.0f);
    EXPECT_EQ(resultRequests(), 1u); // the retry stopped with the first ask
}

// A tick that would ask while the hub is busy waits; the first tick after it is free asks once.
TEST_F(DungWaitTest, AnAskDueWhileTheHubIsBusyGoesOutOnceItIsFree) {
    const struct {
        const char* name;
        int wait;
        float untilDue; // seconds from the first answer to the ask
    } cases[] = {{"the minute's ask", 1000, 61.0f}, {"the result at zero", 2, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = resultRequests();
        open(waitBody(c.wait));
        hub->setBusy(true);
        h.advance(c.untilDue + 3.0f);
        EXPECT_EQ(resultRequests(), before + 1);
        hub->setBusy(false);
        h.advance(1.0f);
        EXPECT_EQ(resultRequests(), before + 2);
        h.advance(1.0f);
        EXPECT_EQ(resultRequests(), before + 2);
        ASSERT_TRUE(answer("/dung/result", waitBody(900))); // nothing left pending for the next case
    }
}

} // namespace
