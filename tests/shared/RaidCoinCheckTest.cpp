// The raid-coin check every coin-spending action passes: its decision table, the one refresh per
// tap, the answers to the refresh and the item use, the double-tap guard, and a wait flag that
// falls on every answer.
#include "shared/RaidCoinCheck.h"

#include <gtest/gtest.h>

#include "core/AlertView.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "eng/RecordingAudio.h"
#include "raid/RaidTestKit.h"
#include "shared/EcoinView.h"
#include "support/AnswerKind.h"
#include "support/PostedForm.h"
#include "support/ReplyTestKit.h"

namespace {

using namespace raidtest;

// A plain layer on the hub plays the calling screen. RaidFixture starts with five coins, so a test
// that needs the refresh or an item offer sets the coin to 0 first.
class RaidCoinCheckTest : public ::testing::Test, protected RaidFixture {
  protected:
    void SetUp() override {
        start();
        owner = eng::Layer::create();
        hub->addChild(owner.get(), 1);
        makeCheck(true);
    }
    // Replaces any earlier check with a new one for the current owner. failureOk is copied into
    // the Caller here, so a later change to it takes effect only after another makeCheck, while
    // guardOpen and actions are reached through this and are current at each call.
    void makeCheck(bool refresh) {
        check = std::make_unique<RaidCoinCheck>(owner.get(),
                                                RaidCoinCheck::Caller{.text = "参加しますか？",
                                                                      .guard = [this] { return guardOpen; },
                                                                      .action = [this] { ++actions; },
                                                                      .refresh = refresh,
                                                                      .onFailureOk = failureOk});
        check->setHost(hub);
    }
    size_t requestsTo(std::string_view path) {
        size_t n = 0;
        for (const auto& r : h.http().requests())
            if (r.url.find(path) != std::string::npos) ++n;
        return n;
    }
    // dialogs lists the newest last, so back() is the latest one. No dialog gives an empty string,
    // which the decision table uses for rows that expect none.
    std::string newestMessage() const {
        const auto d = dialogs(hub);
        return d.empty() ? "" : d.back()->message();
    }

    eng::Ptr<eng::Layer> owner;
    std::unique_ptr<RaidCoinCheck> check;
    bool guardOpen = true;
    int actions = 0;
    std::function<void()> failureOk;
};

// A coin leads to the confirmation, whatever items are held. Without one, a permitted refresh goes
// first and nothing is offered yet; otherwise item 802 is offered if any is held, then 808, and
// last comes the no-coin message. With one 802 and two 808 the offer is 802, so the larger count
// doesn't decide. A count of 0 and a missing record come out alike, and a coin value of -3 is
// treated as no coin.
TEST_F(RaidCoinCheckTest, TheDecisionTable) {
    const std::string offer802 = QV::formatCs(RaidCoinCheck::kMsgUseItem, "討伐コイン");
    const std::string offer808 = QV::formatCs(RaidCoinCheck::kMsgUseItem, "討伐コイン(M)");
    struct Case {
        int coins;
        bool refresh;
        int c802, c808; // -1: no record
        bool confirmation;
        bool refreshSent;
        std::string message; // the dialog shown without a confirmation
    };
    const Case cases[] = {
        {5, true, 1, 1, true, false, ""},
        {1, false, -1, -1, true, false, ""},
        {0, true, 1, 0, false, true, ""},
        {0, false, 1, 2, false, false, offer802},
        {0, false, 0, 2, false, false, offer808},
        {0, false, -1, 1, false, false, offer808},
        {-3, false, 0, 0, false, false, RaidCoinCheck::kMsgNoCoin},
        {0, false, -1, -1, false, false, RaidCoinCheck::kMsgNoCoin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.coins) + (c.refresh ? " refresh " : " ") + std::to_string(c.c802) +
                     "/" + std::to_string(c.c808));
        // Popups of the row before must be gone, or they would be taken for this row's outcome.
        // The refresh row, for one, gets a dialog only after its reply.
        for (AlertView* d : dialogs(hub)) d->removeFromParent();
        if (EcoinView* v = childOf<EcoinView>(hub)) v->removeFromParent();
        QVDM::sharedDM()->coin = c.coins;
        holdCoinItems(c.c802, c.c808);
        // Requests of earlier rows stay in the list, so each row looks at the difference.
        const size_t before = requestsTo("/enemy/coin");
        check->check(c.refresh);
        // The wait flag goes up on each path, whether it ends in a popup or a request, and must
        // have fallen by the end of the row.
        EXPECT_TRUE(check->isWaiting());
        EXPECT_EQ(childOf<EcoinView>(hub) != nullptr, c.confirmation);
        EXPECT_EQ(requestsTo("/enemy/coin") - before, c.refreshSent ? 1u : 0u);
        EXPECT_EQ(newestMessage(), c.message);
        if (c.refreshSent) {
            ASSERT_TRUE(answer("/enemy/coin", okBody("\"ret\":\"COIN_OK\"," + coinFields(0))));
        }
        h.advance(0.25f);
        EXPECT_FALSE(check->isWaiting());
    }
    EXPECT_EQ(actions, 0);
}

TEST_F(RaidCoinCheckTest, ConfirmationShowsOneCoinEachAndItsOkRunsTheActionOnce) {
    for (int coins : {1, 5}) {
        QVDM::sharedDM()->coin = coins;
        check->start();
        EcoinView* view = childOf<EcoinView>(hub);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->text(), "参加しますか？");
        // Collects the x of the pictures that stand for coins: one coin gives 146, five give 146,
        // 207, 268, 329 and 390.
        std::vector<float> xs;
        for (eng::Node* child : view->frame()->getChildren())
            if (auto* s = dynamic_cast<eng::Sprite*>(child); s && s->shownPicture() == "emy.036.png")
                xs.push_back(s->getPosition().x);
        std::vector<float> expected;
        for (int i = 0; i < coins; ++i) expected.push_back(146.0f + 61.0f * static_cast<float>(i));
        EXPECT_EQ(xs, expected);
        h.advance(0.35f);
        // The second call comes before the popup has closed and must not run the action again, so
        // the two rounds add up to 2.
        view->setOK();
        view->setOK();
        h.advance(0.3f);
        EXPECT_FALSE(childOf<EcoinView>(hub));
    }
    EXPECT_EQ(actions, 2);
    // Cancel runs nothing and sends nothing; the coins stay.
    check->start();
    h.advance(0.35f);
    ASSERT_TRUE(h.tapPicture("sys.012.png"));
    h.advance(0.3f);
    EXPECT_EQ(actions, 2);
    EXPECT_EQ(QVDM::sharedDM()->coin, 5);
    EXPECT_TRUE(h.http().requests().empty() || requestsTo("/enemy/") == 0);
}

TEST_F(RaidCoinCheckTest, ASecondTapWithinTheWaitAndABusyHubOrAClosedGuardDoNothing) {
    check->start();
    check->start();
    h.advance(0.1f);
    check->start();
    // Three starts within 0.1 s leave one popup. The flag is down again at 0.1 + 0.15 = 0.25 s
    // after the first.
    int views = 0;
    for (eng::Node* child : hub->getChildren()) views += dynamic_cast<EcoinView*>(child) != nullptr;
    EXPECT_EQ(views, 1);
    h.advance(0.15f);
    EXPECT_FALSE(check->isWaiting());

    // Clears the first tap's sound, so that an empty list shows the refused starts were silent.
    // The busy hub and the closed guard are tried one at a time, because each must refuse alone.
    h.audio().clear();
    hub->setBusy(true);
    check->start();
    hub->setBusy(false);
    guardOpen = false;
    check->start();
    EXPECT_FALSE(check->isWaiting());
    EXPECT_TRUE(h.audio().files("playEffect").empty());
}

TEST_F(RaidCoinCheckTest, ACallerWithoutAHubPutsItsConfirmationOnItselfAtItsOwnDepth) {
    // The raid result: no host, the popup on the screen at 500 with tag 290.
    RaidCoinCheck onSelf(owner.get(),
                         RaidCoinCheck::Caller{.text = "受注しますか？", .depth = 500, .tag = 290});
    onSelf.start();
    eng::Node* view = owner->getChildByTag(290);
    ASSERT_TRUE(dynamic_cast<EcoinView*>(view));
    EXPECT_EQ(view->getZOrder(), 500);
}

// The answers to the item use go where the caller's popups go, with its tag (the guild raid room
// keeps its dialogs under tag 111).
TEST_F(RaidCoinCheckTest, TheItemUsesAnswersCarryTheCallersTag) {
    RaidCoinCheck tagged(owner.get(), RaidCoinCheck::Caller{.text = "参加しますか？", .tag = 111});
    tagged.setHost(hub);
    for (const char* ret : {"USE_OK", "USE_NG"}) {
        SCOPED_TRACE(ret);
        for (AlertView* d : dialogs(hub)) d->removeFromParent();
        // Uses the item directly, without the offer dialog, so the reply's dialog is the only one
        // on the hub.
        tagged.useCoinItem(RaidCoinCheck::kCoinItem);
        ASSERT_TRUE(answer("/item/used", okBody(std::string("\"ret\":\"") + ret + "\"," + coinFields(0))));
        ASSERT_EQ(dialogs(hub).size(), 1u);
        EXPECT_EQ(dialogs(hub).back()->getTag(), 111);
        EXPECT_EQ(dialogs(hub).back()->getZOrder(), AlertView::kDialogDepth);
        h.advance(0.25f);
    }
}

// A caller's own confirm step (the PIN pad of a locked room) stands in for the confirmation when
// it gives a popup; its start sound then plays only on the way to the confirmation. After a
// refresh the caller's own check runs.
TEST_F(RaidCoinCheckTest, ACallersOwnStepAndItsOwnCheckAfterTheRefresh) {
    bool locked = true;
    int rechecks = 0;
    // Declared empty first and filled afterwards, because recheck calls own through a reference.
    // By the time a reply runs the callback, own holds the check.
    std::unique_ptr<RaidCoinCheck> own;
    own = std::make_unique<RaidCoinCheck>(
        owner.get(), RaidCoinCheck::Caller{.text = "参加しますか？",
                                           .soundOnConfirmOnly = true,
                                           .confirmStep = [&]() -> std::optional<eng::Ptr<eng::Node>> {
                                               // An empty optional lets the check go on to its
                                               // confirmation, while a node is shown in place of
                                               // it.
                                               if (!locked) return std::nullopt;
                                               return eng::Ptr<eng::Node>(eng::Layer::create());
                                           },
                                           .recheck =
                                               [&] {
                                                   ++rechecks;
                                                   own->check(false);
                                               }});
    own->setHost(hub);
    auto se008 = [&] {
        size_t n = 0;
        for (const std::string& f : h.audio().files("playEffect")) n += f == QVSM::getPath("SE008.caf");
        return n;
    };
    h.audio().clear();
    own->start();
    EXPECT_FALSE(childOf<EcoinView>(hub));
    EXPECT_EQ(se008(), 0u);
    h.advance(0.25f);
    locked = false;
    own->start();
    EXPECT_TRUE(childOf<EcoinView>(hub));
    EXPECT_EQ(se008(), 1u);
    h.advance(0.25f);
    // Removed by hand, so that the popup found after the refresh can only be the one the recheck
    // opened.
    childOf<EcoinView>(hub)->removeFromParent();

    // No coin: the refresh, silent; its answer runs the caller's check, which finds the coin.
    QVDM::sharedDM()->coin = 0;
    h.audio().clear();
    own->start();
    EXPECT_EQ(se008(), 0u);
    // The reply brings one coin. The recheck calls check(false), which sends no second refresh and
    // finds the coin, and the sound held back during the request plays now.
    ASSERT_TRUE(answer("/enemy/coin", okBody("\"ret\":\"COIN_OK\"," + coinFields(1))));
    EXPECT_EQ(rechecks, 1);
    EXPECT_TRUE(childOf<EcoinView>(hub));
    EXPECT_EQ(se008(), 1u);
}

// The first reply still brings 0 coins and no items are held, so the tap ends in the no-coin
// message instead of another request. That limit belongs to a single tap: the next start sends the
// second request.
TEST_F(RaidCoinCheckTest, OneRefreshPerTapThenTheOfferWithoutAnotherRequest) {
    QVDM::sharedDM()->coin = 0;
    holdCoinItems(-1, -1);
    check->start();
    EXPECT_TRUE(hub->isBusy());
    check->start(); // inert until the answer
    ASSERT_TRUE(answer("/enemy/coin", okBody("\"ret\":\"COIN_OK\"," + coinFields(0))));
    EXPECT_EQ(requestsTo("/enemy/coin"), 1u);
    EXPECT_EQ(newestMessage(), RaidCoinCheck::kMsgNoCoin);
    h.advance(0.25f);
    // The next tap asks again; coins that arrive lead to the confirmation.
    check->start();
    ASSERT_TRUE(answer("/enemy/coin", okBody("\"ret\":\"COIN_OK\"," + coinFields(2))));
    EXPECT_EQ(requestsTo("/enemy/coin"), 2u);
    EXPECT_EQ(QVDM::sharedDM()->coin, 2);
    EXPECT_TRUE(childOf<EcoinView>(hub));
}

TEST_F(RaidCoinCheckTest, TheOfferUsesTheItemAndTheActionWaitsForTheNextTap) {
    QVDM::sharedDM()->coin = 0;
    // With none of 802 and two of 808, the offer is for 808. Switching the refresh off makes it
    // appear at once, with no request to answer first.
    holdCoinItems(0, 2);
    makeCheck(false);
    check->start();
    ASSERT_TRUE(confirm(h));
    const auto* used = pending("/item/used");
    ASSERT_TRUE(used);
    const testsupport::Form form = testsupport::formFields(used->body);
    EXPECT_EQ(testsupport::fieldValue(form, "i"), "808");
    EXPECT_EQ(testsupport::fieldValue(form, "token"), "tok");
    ASSERT_TRUE(answer("/item/used",
                       okBody("\"ret\":\"USE_OK\",\"item\":{\"t\":2,\"i\":808,\"c\":1}," + coinFields(5))));
    EXPECT_EQ(newestMessage(), RaidCoinCheck::kMsgUsed);
    EXPECT_EQ(QVDM::sharedDM()->getItemCount(2, 808), 1);
    EXPECT_EQ(QVDM::sharedDM()->coin, 5);
    // Five coins are there now, yet no confirmation opens by itself. The player has to tap again,
    // and even then the action waits for the popup's OK, so actions is still 0.
    EXPECT_FALSE(childOf<EcoinView>(hub));
    h.advance(0.25f);
    check->start();
    EXPECT_TRUE(childOf<EcoinView>(hub));
    EXPECT_EQ(actions, 0);

    // A refused use says so and the check answers again.
    h.advance(0.25f);
    QVDM::sharedDM()->coin = 0;
    check->useCoinItem(RaidCoinCheck::kCoinItem);
    ASSERT_TRUE(answer("/item/used", okBody("\"ret\":\"USE_NG\"")));
    EXPECT_EQ(newestMessage(), RaidCoinCheck::kMsgUseFailed);
    h.advance(0.25f);
    EXPECT_FALSE(check->isWaiting());
}

TEST_F(RaidCoinCheckTest, AFailedRefreshLeavesTheButtonWorking) {
    // The two arrays run in parallel: the null entry gives the connection message, the text that
    // isn't JSON the system message, and the well-formed reply with ret ERR the mismatch message.
    const char* failures[] = {nullptr, "garbage", R"({"sys":{"m":0,"va":1},"ret":"ERR"})"};
    const std::string expected[] = {QVHttp::kMsgConnection, QVHttp::kMsgSystem, QVHttp::kMsgMismatch};
    QVDM::sharedDM()->coin = 0;
    for (size_t k = 0; k < std::size(failures); ++k) {
        SCOPED_TRACE(k);
        check->start();
        const auto* r = pending("/enemy/coin");
        ASSERT_TRUE(r);
        testsupport::answerAs(h.http(), r->id, failures[k]);
        h.stepFrames(1);
        EXPECT_EQ(newestMessage(), expected[k]);
        // After a failure the flag is already down one frame later, without the 0.25 s the other
        // tests let pass, so the next round can start at once.
        EXPECT_FALSE(check->isWaiting());
        EXPECT_FALSE(hub->isBusy());
    }
    // A caller may route the failures' OK (the raid room returns to the title there).
    int oks = 0;
    failureOk = [&oks] { ++oks; };
    // The earlier check holds a copy of the empty failureOk, so it has to be built again for the
    // handler to count.
    makeCheck(true);
    for (size_t k = 0; k < std::size(failures); ++k) {
        SCOPED_TRACE(k);
        for (AlertView* d : dialogs(hub)) d->removeFromParent();
        check->start();
        testsupport::answerAs(h.http(), pending("/enemy/coin")->id, failures[k]);
        h.stepFrames(1);
        ASSERT_EQ(dialogs(hub).size(), 1u);
        EXPECT_EQ(newestMessage(), expected[k]);
        // These dialogs show their OK as sys.010.png, not as confirm's default sys.011.png.
        ASSERT_TRUE(confirm(h, "sys.010.png"));
        EXPECT_EQ(oks, static_cast<int>(k) + 1);
    }
}

// The layer leaves the hub, the check is destroyed and the fixture drops its reference before the
// reply arrives. One 802 is held and the reply brings no coin, so a check still at work would put
// up an offer; a hub without dialogs shows that it didn't.
TEST_F(RaidCoinCheckTest, AnAnswerAfterTheScreenHasGoneChangesNothing) {
    QVDM::sharedDM()->coin = 0;
    holdCoinItems(1, 0);
    check->start();
    owner->removeFromParent();
    check.reset();
    owner = nullptr;
    h.stepFrames(1);
    ASSERT_TRUE(answer("/enemy/coin", okBody("\"ret\":\"COIN_OK\"," + coinFields(0))));
    EXPECT_TRUE(dialogs(hub).empty());
}

// Here leaving only takes the layer off the hub and does not reset the check, unlike the test
// above. The reply carries 3 coins and the coin must still read 0, so not even the data of a late
// reply is taken over.
TEST_F(RaidCoinCheckTest, AReplyAfterItsScreenHasLeftChangesNothing) {
    replytest::expectNothingAfterLeaving(h, {.path = "/enemy/coin",
                                             .body = okBody("\"ret\":\"COIN_OK\"," + coinFields(3)),
                                             .send =
                                                 [&] {
                                                     // Clears the dialogs and the coin and builds a new
                                                     // layer and check, so that each sending starts from
                                                     // the same state.
                                                     for (AlertView* d : dialogs(hub)) d->removeFromParent();
                                                     QVDM::sharedDM()->coin = 0;
                                                     owner = eng::Layer::create();
                                                     hub->addChild(owner.get(), 1);
                                                     makeCheck(true);
                                                     check->start();
                                                 },
                                             .leave = [&] { owner->removeFromParent(); },
                                             .check =
                                                 [&] {
                                                     EXPECT_FALSE(childOf<EcoinView>(hub));
                                                     EXPECT_FALSE(hub->isBusy());
                                                     EXPECT_EQ(QVDM::sharedDM()->coin, 0);
                                                 }});
}

} // namespace
