// The raid-items popup: its list or its empty label, the chosen item kept through a No, the use
// and its two answers, and a close that leaves the raid room's own request alone.
#include "raid/EmusicView.h"

#include <gtest/gtest.h>

#include "RaidTestKit.h"
#include "raid/EnemyEntry.h"
#include "support/MomentTestKit.h"
#include "support/PostedForm.h"
#include "support/ReplyTestKit.h"
#include "support/RowTestKit.h"

namespace {

using namespace raidtest;

// The null between the two items must be dropped, which makes 太鼓 row 1 although it is the third
// element.
const std::string kItems = R"([{"t":2,"i":701,"n":"笛","c":2,"fa":1},null,{"t":2,"i":702,"n":"太鼓","c":1}])";

class EmusicViewTest : public ::testing::Test, protected RaidFixture {
  protected:
    void SetUp() override { start(); }
    // Adds the popup to the hub and answers its list request, so it returns with the list or the
    // empty label in place. The 5001 is the value that a later use sends as rx.
    EmusicView* open(const std::string& rom) {
        eng::Ptr<EmusicView> v = EmusicView::create(hub, 5001);
        view = v.get();
        hub->addChild(v.get(), MainScene::kDetailDepth);
        h.advance(0.3f);
        EXPECT_TRUE(answer("/enemy/music", okBody("\"ret\":\"MUSIC_OK\",\"rom\":" + rom)));
        return view;
    }
    // Returns void because ASSERT_TRUE needs it. A failed assertion leaves only this helper, and
    // the calling test goes on, so callers still check what the tap led to.
    void tapRow(int idx) {
        auto* table = dynamic_cast<eng::TableView*>(view->getChildByTag(EmusicView::kContentTag));
        ASSERT_TRUE(rowtest::tapRow(h, table, idx));
        h.stepFrames(2);
    }
    EmusicView* view = nullptr;
};

TEST_F(EmusicViewTest, AnEmptyOrMissingListShowsTheLabel) {
    // An object in place of the array and an array holding only null count as empty, just as []
    // does.
    for (const char* rom : {"[]", "{}", "[null]"}) {
        open(rom);
        EXPECT_TRUE(h.hasText("現在、使用できるアイテムは")) << rom;
        EXPECT_FALSE(dynamic_cast<eng::TableView*>(view->getChildByTag(EmusicView::kContentTag)));
        // Taken off before the next round, because hasText searches the screen and would find this
        // popup's label again.
        view->removeFromParent();
    }
}

TEST_F(EmusicViewTest, NoKeepsTheChoiceAndSendsNothingAndALaterYesSendsItsRow) {
    open(kItems);
    EXPECT_EQ(view->items().size(), 2u);
    tapRow(0);
    EXPECT_EQ(view->chosenId(), 701);
    // Given the other button's picture, confirm answers No. The dialog goes without a request, but
    // the chosen id stays, so goUse would still have something to send.
    ASSERT_TRUE(confirm(h, "sys.012.png"));
    EXPECT_FALSE(pending("/item/used"));
    EXPECT_EQ(view->chosenId(), 701);
    hub->setBusy(true);
    // A choice is still held from the No, so the busy flag is the only thing that stops this call.
    view->goUse();
    EXPECT_FALSE(pending("/item/used"));
    hub->setBusy(false);
    // The new tap replaces the kept choice: the request must carry 702 and not 701.
    tapRow(1);
    ASSERT_TRUE(confirm(h));
    const auto* used = pending("/item/used");
    ASSERT_TRUE(used);
    const testsupport::Form form = testsupport::formFields(used->body);
    // Compares the names in order as well as the set, so an extra, missing or moved field fails.
    EXPECT_EQ(testsupport::fieldNames(form), (std::vector<std::string>{"key", "token", "i", "rx"}));
    EXPECT_EQ(testsupport::fieldValue(form, "i"), "702");
    EXPECT_EQ(testsupport::fieldValue(form, "rx"), "5001");
}

TEST_F(EmusicViewTest, AUseThatWorkedOpensTheRoomAndLeavesItsRequestBusy) {
    open(kItems);
    tapRow(0);
    ASSERT_TRUE(confirm(h));
    ASSERT_TRUE(answer("/item/used", okBody(R"("ret":"USE_OK","get":{"t":2,"i":701,"c":1})")));
    // The room is opened as soon as the answer arrives, while the popup is still closing above it.
    EXPECT_TRUE(dynamic_cast<EnemyEntry*>(hub->getLayer()));
    ASSERT_FALSE(dialogs(hub).empty());
    // The reply has no info, and the dialog comes all the same, with an empty message.
    EXPECT_EQ(dialogs(hub).back()->message(), "");
    // The room's own request is out by the time the popup closes.
    hub->setBusy(true);
    // Long enough for the popup's close to finish. By then its own request has been answered, so
    // the close must not clear the flag, which now belongs to the room.
    h.advance(0.6f);
    EXPECT_FALSE(childOf<EmusicView>(hub));
    EXPECT_TRUE(hub->isBusy());
}

TEST_F(EmusicViewTest, ARefusedUseClosesWithoutSwitching) {
    open(kItems);
    // Kept to show that a refusal leaves the very same layer in the hub and doesn't build an equal
    // one.
    QVMainLayers* before = hub->getLayer();
    tapRow(0);
    ASSERT_TRUE(confirm(h));
    ASSERT_TRUE(answer("/item/used", okBody(R"("ret":"USE_NG")")));
    EXPECT_EQ(dialogs(hub).back()->message(), EmusicView::kMsgFailed);
    h.advance(0.6f);
    EXPECT_FALSE(childOf<EmusicView>(hub));
    EXPECT_EQ(hub->getLayer(), before);
}

TEST_F(EmusicViewTest, ClosingWhileItsRequestIsOutClearsTheBusyFlagAndALateAnswerChangesNothing) {
    // Built by hand and not with open(), which would answer the list request that has to stay out
    // here.
    eng::Ptr<EmusicView> v = EmusicView::create(hub, 5001);
    view = v.get();
    hub->addChild(v.get(), MainScene::kDetailDepth);
    h.advance(0.3f);
    ASSERT_TRUE(pending("/enemy/music"));
    EXPECT_TRUE(hub->isBusy());
    // The flag is still the popup's own at this moment, so closing gives it back at once, without
    // waiting for the reply.
    view->onClose();
    EXPECT_FALSE(hub->isBusy());
    h.advance(0.5f);
    // Another request holds the hub when the late answer comes: it keeps its flag.
    hub->setBusy(true);
    // A good answer with rows, so any handling left active would show; it may neither open a
    // dialog nor clear the flag that the other request now holds.
    ASSERT_TRUE(answer("/enemy/music", okBody("\"ret\":\"MUSIC_OK\",\"rom\":" + kItems)));
    EXPECT_TRUE(hub->isBusy());
    hub->setBusy(false);
    EXPECT_TRUE(dialogs(hub).empty());
    // Nothing to use without a choice, nor while the hub is busy.
    eng::Ptr<EmusicView> again = EmusicView::create(hub, 1);
    // This popup never went on the hub and the flag was cleared above, so the missing choice alone
    // keeps goUse from sending.
    again->goUse();
    EXPECT_FALSE(pending("/item/used"));
}

TEST_F(EmusicViewTest, AReplyAfterThePopupHasLeftChangesNothing) {
    // The popup is removed directly here, without its own closing. The reply is a success because
    // that is the answer that would switch the hub to the raid room.
    replytest::expectNothingAfterLeaving(
        h, {.path = "/item/used",
            .body = okBody(R"("ret":"USE_OK","info":"後")"),
            .send =
                [&] {
                    open(kItems);
                    tapRow(0);
                    ASSERT_TRUE(confirm(h));
                },
            .leave = [&] { view->removeFromParent(); },
            .check = [&] { EXPECT_FALSE(dynamic_cast<EnemyEntry*>(hub->getLayer())); }});
}

// The player closes the popup while a use is out and another request takes the hub meanwhile:
// the beast is in the raid all the same, so the item count and the user record take the reply,
// nothing is drawn for the closed popup and the other request keeps its flag.
TEST_F(EmusicViewTest, AUseAnsweredAfterTheCloseCountsAndFreesNoOtherFlag) {
    // Even a refused use may bring a new user record, and it is stored after the close, with m
    // becoming 66; only the failure dialog is left out. The successful case below uses 77, so a
    // value left from this one can't satisfy it.
    momenttest::expectAppliedAfterClose(
        h, {.name = "raid items, refused",
            .path = "/item/used",
            .body = okBody(R"("ret":"USE_NG","usr":{"n":"me","g":3,"m":66,"p":50})"),
            .send =
                [&] {
                    start();
                    open(kItems);
                    tapRow(0);
                    ASSERT_TRUE(confirm(h));
                },
            .close = [&] { view->goClose(); },
            .applied =
                [&] {
                    EXPECT_EQ(QVDM::sharedDM()->user->m, 66);
                    EXPECT_FALSE(h.hasText(EmusicView::kMsgFailed));
                }});
    momenttest::expectAppliedAfterClose(
        h, {.name = "raid items",
            .path = "/item/used",
            .body = okBody(R"("ret":"USE_OK","info":"入った","usr":{"n":"me","g":3,"m":77,"p":50},)"
                           R"("get":{"t":2,"i":701,"c":1})"),
            .send =
                [&] {
                    start();
                    raidtest::holdCoinItems(-1, -1);
                    open(kItems);
                    tapRow(0);
                    ASSERT_TRUE(confirm(h));
                },
            .close = [&] { view->goClose(); },
            .applied =
                [&] {
                    // Gives a late dialog or room time to appear before checking that there is
                    // none.
                    h.advance(0.5f);
                    // The count comes from the reply's get, where c is 1, and not from the popup's
                    // list, which said 2.
                    EXPECT_EQ(QVDM::sharedDM()->getItemCount(2, 701), 1);
                    EXPECT_EQ(QVDM::sharedDM()->user->m, 77);
                    EXPECT_FALSE(h.hasText("入った"));
                    EXPECT_TRUE(dialogs(hub).empty());
                    EXPECT_FALSE(childOf<EmusicView>(hub));
                }});
}

TEST_F(EmusicViewTest, TheMomentsOfAUse) {
    momenttest::expectFailureRecovers(h, {.name = "use",
                                          .path = "/item/used",
                                          .send =
                                              [&] {
                                                  // Opens the popup only when none is there, so a
                                                  // repeated call uses the one that outlived the
                                                  // failure and taps its row again.
                                                  if (!childOf<EmusicView>(hub)) open(kItems);
                                                  tapRow(0);
                                                  ASSERT_TRUE(confirm(h));
                                              },
                                          .live = [&] { EXPECT_TRUE(h.hasText("笛")); }});
    momenttest::expectBusyThenWorks(h, {.name = "use",
                                        .ready =
                                            [&] {
                                                start();
                                                open(kItems);
                                            },
                                        .act =
                                            [&] {
                                                // Nothing is asserted in these two steps, so a tap
                                                // that brings up no dialog isn't a failure by
                                                // itself; what counts is whether a request goes out
                                                // on the path.
                                                tapRow(0);
                                                confirm(h);
                                            },
                                        .path = "/item/used",
                                        .wayOut = [&] { EXPECT_TRUE(h.hasText("太鼓")); }});
    // A reply that sends the player to the title gives the popup's flag back before it goes.
    start();
    open(kItems);
    tapRow(0);
    ASSERT_TRUE(confirm(h));
    // Holds the hub through the change to the title, which could otherwise free it before its flag
    // is read below.
    eng::Ptr<MainScene> keep(hub);
    // The body is written out whole instead of through okBody, because its own sys member is what
    // sends the player to the title.
    ASSERT_TRUE(h.http().answer(momenttest::pendingId(h, "/item/used"), R"({"sys":{"m":1},"ret":"USE_OK"})"));
    h.stepFrames(1);
    EXPECT_FALSE(keep->isBusy());
}

} // namespace
