/*
 * Checks how callbacks delivered by name through eng::JavaNatives travel through QVDelegate to the
 * running hub, and what is dropped or kept when no hub can take them. The fixture registers the
 * callbacks and runs a FakeHub, whose recorded calls the tests compare as text. The registered
 * callbacks, the shared delegate and the scene kind in QVDM are global state, so registration has
 * to come before any delivery. Purchase failures arrive after a delay, so those tests must advance
 * the harness first.
 */
#include "core/QVDelegate.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/QVDM.h"
#include "core/QVNatives.h"
#include "eng/Director.h"
#include "eng/JavaNatives.h"
#include "eng/Transition.h"
#include "eng/UserDefault.h"
#include "eng/testing/Harness.h"
#include "support/FakeHub.h"

namespace {

class QVDelegateTest : public ::testing::Test {
  protected:
    // Clearing comes first, so registrations left by an earlier test do not mix with the ones made
    // here.
    QVDelegateTest() {
        eng::JavaNatives::clear();
        QVNatives::registerAll();
        h.run(FakeHub::scene(&hub_));
    }
    ~QVDelegateTest() override { eng::JavaNatives::clear(); }
    static bool deliver(const char* name, std::vector<std::string> args = {}) {
        return eng::JavaNatives::deliver(name, args);
    }
    eng::test::Harness h;
    // Built in place before the constructor body runs. Being optional, it can be destroyed early
    // by a test, and as it is declared after the harness it is destroyed before it.
    std::optional<QVDelegate> delegate_{std::in_place};
    FakeHub* hub_ = nullptr;
};

TEST_F(QVDelegateTest, SingletonKeepsTheFirstInstance) {
    EXPECT_EQ(QVDelegate::sharedDelegate(), &*delegate_);
    {
        // Neither creating nor destroying a second delegate may replace or clear the registered
        // first one.
        QVDelegate second;
        EXPECT_EQ(QVDelegate::sharedDelegate(), &*delegate_);
    }
    EXPECT_EQ(QVDelegate::sharedDelegate(), &*delegate_);
}

TEST_F(QVDelegateTest, CallbacksReachTheRunningHub) {
    // The & and + would change under URL encoding, so they show that receipt and signature arrive
    // as sent.
    ASSERT_TRUE(deliver(QVNatives::kPurchaseSuccess, {"r&1", "s+2"}));
    deliver(QVNatives::kNotification, {"push"});
    EXPECT_EQ(hub_->calls, (std::vector<std::string>{"finishPurchaseSuccess r&1 s+2", "setPushInfo push"}));

    hub_->calls.clear();
    deliver(QVNatives::kPurchaseFailed);
    EXPECT_TRUE(hub_->calls.empty()); // 0.1 s later
    h.advance(0.12f);
    EXPECT_EQ(hub_->calls, std::vector<std::string>{"finishPurchaseFailed"});

    hub_->calls.clear();
    deliver(QVNatives::kPurchaseFailedWithMessage, {"カードが拒否されました"});
    // An empty message falls back to the plain failure call. Both failures wait out the delay and
    // arrive in the order delivered.
    deliver(QVNatives::kPurchaseFailedWithMessage, {""});
    h.advance(0.12f);
    EXPECT_EQ(hub_->calls, (std::vector<std::string>{"finishPurchaseFailedWithMessage カードが拒否されました",
                                                     "finishPurchaseFailed"}));
}

TEST_F(QVDelegateTest, ChatLinkRoomId) {
    // Leading digits count up to the first other character, a sign is kept, and text without
    // digits or a number out of range gives 0.
    struct {
        const char* text;
        int id;
    } cases[] = {{"1234", 1234}, {"56abc", 56}, {"abc", 0}, {"", 0}, {"99999999999999999999", 0}, {"-3", -3}};
    for (auto& c : cases) {
        deliver(QVNatives::kLobiRoom, {c.text});
        EXPECT_EQ(hub_->pendingRoomId, c.id) << c.text;
    }
}

// Outside the hub the callbacks are dropped, except the device token and a paid purchase,
// which waits for the next hub.
TEST_F(QVDelegateTest, OutsideTheHub) {
    // The FakeHub is still the scene on stage; only the scene kind says otherwise, and that alone
    // must hold the callbacks back.
    QVDM::sharedDM()->sceneKind = QVDM::kSceneBattle;
    deliver(QVNatives::kLobiRoom, {"77"});
    deliver(QVNatives::kPurchaseFailed);
    deliver(QVNatives::kNotification, {"push"});
    deliver(QVNatives::kDeviceToken, {"device-1"});
    deliver(QVNatives::kPurchaseSuccess, {"receipt", "sig"});
    // Longer than the 0.1 s delay, so a failure call that was merely late would show up in the
    // check below.
    h.advance(0.2f);
    EXPECT_TRUE(hub_->calls.empty());
    EXPECT_EQ(hub_->pendingRoomId, -1);
    EXPECT_EQ(eng::UserDefault::getInstance().getStringForKey(QVDelegate::kDeviceTokenKey), "device-1");
    EXPECT_TRUE(delegate_->hasKeptPurchase());

    // A transition to a new hub: still not running until the transition is over.
    FakeHub* next = nullptr;
    eng::director().replaceScene(eng::TransitionCrossFade::create(0.3f, FakeHub::scene(&next)));
    h.stepFrames(1);
    // Handing over in the middle of the 0.3 s transition must deliver nothing and leave the
    // purchase kept for the later attempt.
    QVDelegate::handKeptPurchase();
    EXPECT_TRUE(next->calls.empty());
    h.advance(0.4f);
    QVDelegate::handKeptPurchase();
    EXPECT_EQ(next->calls, std::vector<std::string>{"finishPurchaseSuccess receipt sig"});
    EXPECT_FALSE(delegate_->hasKeptPurchase());
    // The purchase was given up on delivery, so a further attempt must not report it twice.
    QVDelegate::handKeptPurchase();
    EXPECT_EQ(next->calls.size(), 1u);
}

TEST_F(QVDelegateTest, NoDelegateMeansNothingHappens) {
    delegate_.reset();
    EXPECT_EQ(QVDelegate::sharedDelegate(), nullptr);
    // The delivery still answers true with no delegate to take it, so its result does not tell
    // whether anything was stored.
    EXPECT_TRUE(deliver(QVNatives::kDeviceToken, {"device-2"}));
    EXPECT_FALSE(eng::UserDefault::getInstance().hasKey(QVDelegate::kDeviceTokenKey));
}

} // namespace
