/*
 * Drives the inn screen through a harness of fake replies, from the room list to renting,
 * swapping, the guide's talk and leaving. A test normally calls open() to fill the data manager
 * and show the inn on a hub, then rooms() to answer the list request that opening sends, and after
 * that taps rows and buttons or calls the layer directly. Checks read the layer's state, the
 * dialogs on the hub and the requests still pending. A room's slot is its row plus 4, because the
 * party holds slots 1 to 3.
 */
#include "startup/InnLayer.h"

#include <gtest/gtest.h>

#include "BeastTestKit.h"
#include "core/QVHttp.h"
#include "core/TutorialLayer.h"
#include "eng/UserDefault.h"
#include "support/MomentTestKit.h"
#include "support/ReplyTestKit.h"
#include "support/RowTestKit.h"

namespace {

using beasttest::beast;
using beasttest::reply;

// The "mob" member of a reply: the party of three, then `guests` guests in slots 4 on.
std::string mobs(int guests, const std::string& firstExtra = {}) {
    // Gives a bare member without a leading comma, so a caller that puts it after another member
    // adds the comma. mobs(2) lists slots 1 to 5, and `firstExtra` goes into the beast of slot 1
    // alone.
    std::string out = "\"mob\":[";
    for (int x = 1; x <= 3 + guests; ++x)
        out += (x > 1 ? "," : "") + beast(x, x == 1 ? firstExtra : std::string());
    return out + "]";
}

// Counts the notices of a changed zpt, so that a test can tell one notice from none or from
// several.
class Listener : public ZptUpdateDelegate {
  public:
    void zptUpdateEvent() override { ++told; }
    int told = 0;
};

// Holds what the inn tests share: the harness and hub come from the beast fixture, and `inn`
// points to the screen opened last. The helpers that use ASSERT return only from themselves on a
// failure, so the test body runs on after them.
class InnLayerTest : public ::testing::Test, protected beasttest::BeastFixture {
  protected:
    InnLayerTest() {
        QVDM::sharedDM()->isTall = true;
        // The guide's talk would take the taps; the tests of the talk clear this.
        eng::UserDefault::getInstance().setBoolForKey(InnLayer::kEnteredKey, true);
    }

    // The inn on a hub for a player with `held` beasts (at least the party of three) and `zpt`.
    InnLayer* open(int held, int zpt = 0) {
        // The beasts and the user record go into the data manager before the layer is created, so
        // the inn starts with the right party and balance. `held` counts the party too: open(5)
        // means three party beasts and two guests.
        std::vector<std::string> all;
        for (int x = 1; x <= held; ++x) all.push_back(beast(x));
        beasttest::setBeasts(all);
        eng::JsonDocument usr;
        usr.parse("{\"p\":" + std::to_string(zpt) + "}");
        QVDM::sharedDM()->setUser(usr.root());
        eng::Ptr<InnLayer> layer = InnLayer::create();
        // The raw pointer outlives the local owner, so it is good only while the hub keeps the
        // screen. Another open() replaces it, and a pointer kept from before must not be used
        // after that.
        inn = layer.get();
        start(layer.get());
        return inn;
    }
    // Answers the room list: `rows` rows and `guests` guests.
    void rooms(int rows, int guests) {
        // "ms" is the number of all rows and not of the free ones: rooms(5, 2) gives two guests,
        // one room to rent and two closed rooms. The list request must still be pending, or the
        // answer fails.
        ASSERT_TRUE(
            answer("/inn/get", reply("INN_OK", "\"ms\":" + std::to_string(rows) + "," + mobs(guests))));
        h.advance(0.3f);
    }
    void tapRow(int row) {
        ASSERT_TRUE(rowtest::tapRow(h, inn->table(), row));
        h.stepFrames(2);
    }
    TutorialLayer* talk() const {
        for (eng::Node* child : hub->getChildren())
            if (auto* t = dynamic_cast<TutorialLayer*>(child)) return t;
        return nullptr;
    }
    MlistView* picker() const { return dynamic_cast<MlistView*>(hub->getChildByTag(MlistView::kTag)); }
    // Chooses the party beast of `slot` in the open picker and presses OK.
    void choose(int slot) {
        // Picks by slot and not by position. The time advanced first lets the picker come up
        // before its table is read.
        h.advance(0.6f);
        MlistView* p = picker();
        ASSERT_NE(p, nullptr);
        auto* table = dynamic_cast<eng::TableView*>(p->getChildByTag(MlistView::kTableTag));
        ASSERT_NE(table, nullptr);
        // The picker's rows and its table cells share one index, so the k of the matching beast is
        // the cell to tap. If no row has the slot nothing is tapped, yet OK is still pressed.
        for (size_t k = 0; k < p->rows().size(); ++k)
            if (p->rows()[k]->x == slot)
                h.tap(eng::test::Harness::worldCenter(
                    table->cellAtIndex(static_cast<int>(k))->getChildByTag(MlistView::kFrameTag)));
        h.stepFrames(2);
        h.tapPicture("sys/123.png");
        h.stepFrames(3);
    }

    InnLayer* inn = nullptr;
};

TEST_F(InnLayerTest, RowsAreGuestsThenTheRoomToRentThenClosedRooms) {
    open(5);
    EXPECT_EQ(hub->backgroundName(), InnLayer::kBackground);
    EXPECT_EQ(startuptest::fieldNames(startuptest::formFields(pending("/inn/get")->body)),
              (std::vector<std::string>{"key", "token"}));
    rooms(5, 2);
    EXPECT_EQ(inn->rowCount(), 5);
    EXPECT_EQ(inn->guestCount(), 2);
    using R = InnLayer::Row;
    // With two guests, rows 0 and 1 are theirs, row 2 (the first after the guests) is the one that
    // can be rented, and the rest up to "ms" are closed.
    const R expected[] = {R::Guest, R::Guest, R::ToRent, R::Closed, R::Closed};
    for (int row = 0; row < 5; ++row) EXPECT_EQ(inn->rowKind(row), expected[row]) << row;
    EXPECT_TRUE(h.hasText("beast4"));
    EXPECT_TRUE(h.hasText("beast5"));
    EXPECT_TRUE(h.hasText("開放する"));
}

TEST_F(InnLayerTest, ClosedRowsDoNothingAndGuestRowsSelect) {
    open(4);
    rooms(3, 1);
    // One guest and three rows make row 1 the room to rent and row 2 a closed one. The closed row
    // must neither select nor open the rental question.
    tapRow(2); // closed
    EXPECT_EQ(inn->selectedRow(), -1);
    EXPECT_TRUE(beasttest::dialogs(hub).empty());
    tapRow(0);
    EXPECT_EQ(inn->selectedRow(), 0);
    EXPECT_EQ(beasttest::effects(h, "SE009.caf"), 1u);
}

// Only the room to rent lights up while held; it goes back to its grey when let go.
TEST_F(InnLayerTest, OnlyTheRoomToRentShowsAPress) {
    open(4);
    rooms(3, 1);
    struct Case {
        int row;
        const char* held;
        eng::Color3B heldColour, releasedColour;
    };
    // Three rows with one guest give one row of each kind. The colours are tints: full for a
    // guest, 176 for the idle room to rent, which goes to full while held, and 64 for a closed
    // room, held or not.
    const Case cases[] = {
        {0, "itm.050.png", {255, 255, 255}, {255, 255, 255}},   // a guest
        {1, "itm.050_o.png", {255, 255, 255}, {176, 176, 176}}, // the room to rent
        {2, "itm.050.png", {64, 64, 64}, {64, 64, 64}},         // closed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        eng::Node* frame = inn->table()->cellAtIndex(c.row)->getChildByTag(InnLayer::kFrameTag);
        ASSERT_TRUE(frame);
        const eng::Vec2 at = eng::test::Harness::worldCenter(frame);
        h.touchDown(at);
        EXPECT_EQ(frame->shownPicture(), c.held);
        EXPECT_EQ(frame->getColor(), c.heldColour);
        h.touchMove(at + eng::Vec2{0, 60}); // dragged off: no tap
        h.touchUp(at + eng::Vec2{0, 60});
        EXPECT_EQ(frame->shownPicture(), "itm.050.png");
        EXPECT_EQ(frame->getColor(), c.releasedColour);
    }
    // The guest row was pressed as well, and a completed tap would have selected it. The -1 shows
    // that dragging off cancels the tap and not just the highlight.
    EXPECT_EQ(inn->selectedRow(), -1);
}

// The room of row r is slot r + 4; the party beast goes by its own slot.
TEST_F(InnLayerTest, SwapSendsThePartySlotAndTheRoomSlotThenClearsTheSelection) {
    open(5);
    rooms(4, 2);
    h.tapPicture("inn/003.png"); // nothing selected yet
    h.stepFrames(2);
    EXPECT_EQ(picker(), nullptr);
    tapRow(1);
    h.tapPicture("inn/003.png");
    h.stepFrames(2);
    choose(2);
    // The party beast chosen was slot 2, so "fmp" is 2. The guest stood in row 1, so "tmp" is 1 +
    // 4 = 5.
    const auto* request = pending("/inn/swap");
    ASSERT_NE(request, nullptr);
    startuptest::Form form = startuptest::formFields(request->body);
    EXPECT_EQ(startuptest::fieldValue(form, "fmp"), "2");
    EXPECT_EQ(startuptest::fieldValue(form, "tmp"), "5");

    ASSERT_TRUE(answer("/inn/swap", reply("SWAP_OK", "\"ms\":4," + mobs(2))));
    EXPECT_EQ(beasttest::lastMessage(hub), InnLayer::kMsgSwapped);
    EXPECT_EQ(inn->selectedRow(), -1);
    h.advance(0.5f);
    h.tapPicture("inn/003.png");
    h.stepFrames(2);
    EXPECT_EQ(picker(), nullptr);
}

TEST_F(InnLayerTest, SwapOutcomesWithoutRoomsOrRefusedShowOnlyTheirMessage) {
    struct Case {
        const char* body;
        const char* message;
    } cases[] = {
        {"SWAP_NG", InnLayer::kMsgSwapFailed},
        {"SWAP_OK", QVHttp::kMsgMismatch}, // no "mob": no success is claimed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        open(4);
        rooms(3, 1);
        tapRow(0);
        // Sends the swap directly, without the picker, since this test is about the replies. A row
        // has to be selected first, as in normal play.
        inn->mobSwap(-1);
        ASSERT_TRUE(answer("/inn/swap", reply(c.body)));
        // Exactly one dialog proves that the mismatch case does not show the success message as
        // well, although its code is SWAP_OK. The guest count must also be what it was before the
        // request.
        EXPECT_EQ(beasttest::dialogs(hub).size(), 1u);
        EXPECT_EQ(beasttest::lastMessage(hub), c.message);
        EXPECT_EQ(inn->guestCount(), 1);
    }
}

TEST_F(InnLayerTest, PickerRefusesABusyPartyBeastAgain) {
    open(4);
    rooms(3, 1);
    tapRow(0);
    // Set after rooms(), because that reply lists the party beasts again and could put back an
    // idle state.
    QVDM::sharedDM()->getMobWithPrio(3)->s = 1;
    h.tapPicture("inn/003.png");
    h.stepFrames(2);
    choose(3); // busy: cannot be selected, so OK does nothing
    EXPECT_EQ(pending("/inn/swap"), nullptr);
    EXPECT_NE(picker(), nullptr);
}

// The price is checked locally; one rental goes out however often Yes is answered.
TEST_F(InnLayerTest, RentalNeedsTheZptAndIsSentOnce) {
    // One zpt short of the 6000 a room costs, so the refusal has to come from the local check: no
    // request may go out.
    open(3, 5999);
    rooms(3, 0);
    tapRow(0);
    ASSERT_TRUE(confirm(true));
    EXPECT_EQ(beasttest::lastMessage(hub), InnLayer::kMsgNoZpt);
    EXPECT_EQ(posts("/inn/buyslot"), 0u);
    ASSERT_TRUE(confirm());

    // The balance changes under the open screen, without a new room list. The same tap now passes,
    // so the check reads the data manager at the moment of the answer.
    QVDM::sharedDM()->user->p = 6000;
    tapRow(0);
    ASSERT_TRUE(confirm(true));
    EXPECT_EQ(posts("/inn/buyslot"), 1u);
    // While it is out the room still opens the question, but a second Yes sends nothing.
    tapRow(0);
    ASSERT_TRUE(confirm(true));
    EXPECT_EQ(posts("/inn/buyslot"), 1u);
    EXPECT_EQ(startuptest::fieldValue(startuptest::formFields(pending("/inn/buyslot")->body), "p"), "6000");
}

// Renting and swapping while the hub is busy: nothing goes, the rooms stay, and the same tap
// works once the flag is free; every request of the inn recovers from a failure.
TEST_F(InnLayerTest, ActionsWaitForABusyHubAndRecoverFromFailures) {
    auto roomsShown = [this] { EXPECT_TRUE(inn->table() && inn->table()->cellAtIndex(0)); };
    // Taps the room only when no question is up, because the busy case below opens the question
    // beforehand. Then just the Yes is left to give.
    auto rent = [this] {
        if (beasttest::dialogs(hub).empty()) tapRow(0);
        confirm(true);
    };
    // The picker may stay shut while the hub is busy, so its absence is accepted here instead of
    // failing inside choose().
    auto swap = [this] {
        h.advance(0.5f);
        h.tapPicture("inn/003.png");
        h.stepFrames(2);
        if (picker()) choose(2);
    };
    auto openToRent = [this] {
        open(3, 7000);
        rooms(3, 0);
    };
    auto openToSwap = [this] {
        open(5);
        rooms(4, 2);
        tapRow(1);
    };
    const momenttest::BusyAction busy[] = {
        {"rent",
         [&] {
             openToRent();
             tapRow(0);
         },
         rent, "/inn/buyslot", roomsShown},
        {"swap", openToSwap, swap, "/inn/swap", roomsShown},
    };
    for (const momenttest::BusyAction& row : busy) {
        momenttest::expectBusyThenWorks(h, row);
        // The request that went out at the end of the busy check is still open. It is failed and
        // its dialog answered, so that nothing of it reaches into the next row.
        answerNoBody(row.path);
        momenttest::answerDialog(h);
    }
    openToRent();
    momenttest::expectFailureRecovers(h, {"rent", "/inn/buyslot", rent, roomsShown});
    openToSwap();
    // The swap needs a selected guest, so the row is tapped again if the selection has gone, and
    // left alone if it is still there.
    momenttest::expectFailureRecovers(h, {"swap", "/inn/swap",
                                          [&, this] {
                                              if (inn->selectedRow() < 0) tapRow(1);
                                              swap();
                                          },
                                          roomsShown});
    momenttest::expectFailureRecovers(h, {"the rooms", "/inn/get", [this] { open(3); }, {}});
}

TEST_F(InnLayerTest, NoRoomLeftToRentIsRefusedLocally) {
    // The one row belongs to the one guest, so there is no room to tap and the rental is called
    // directly. 9000 zpt is more than enough, which leaves the missing room as the reason for the
    // refusal.
    open(4, 9000);
    rooms(1, 1);
    inn->buySlot();
    EXPECT_EQ(beasttest::lastMessage(hub), InnLayer::kMsgNoRoom);
    EXPECT_EQ(posts("/inn/buyslot"), 0u);
}

// The first rental (four beasts after it) tells the whole story; later ones only congratulate.
TEST_F(InnLayerTest, RentalMessagesAndTheInnEnteredFlag) {
    struct Case {
        int held;
        std::vector<const char*> messages;
    } cases[] = {
        {3, {InnLayer::kMsgFirstRoom1, InnLayer::kMsgFirstRoom2, InnLayer::kMsgNewFriend}},
        {5, {InnLayer::kMsgNewFriend}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        eng::UserDefault::getInstance().setBoolForKey(InnLayer::kEnteredKey, true);
        open(c.held, 7000);
        Listener listener;
        // Must come after open(), because the inn registers itself as the listener when it is
        // shown and would replace this one.
        QVDM::sharedDM()->zptDelegate = &listener;
        rooms(3 + c.held, c.held - 3);
        inn->buySlot();
        // The reply holds one guest more than the room list did: from 3 beasts held to 4, or from
        // 5 to 6. The total of 4 is what marks the first rental.
        ASSERT_TRUE(answer("/inn/buyslot", reply("BUY_OK", "\"usr\":{\"p\":1000}," + mobs(c.held - 2))));
        EXPECT_EQ(QVDM::sharedDM()->user->p, 1000);
        EXPECT_EQ(listener.told, 1);
        // The default is true, so a missing key fails too: the rental has to store false. Together
        // with the reset at the top of the loop this shows the flag changing in both rounds.
        EXPECT_FALSE(eng::UserDefault::getInstance().getBoolForKey(InnLayer::kEnteredKey, true));
        for (const char* message : c.messages) {
            EXPECT_EQ(beasttest::lastMessage(hub), message);
            ASSERT_TRUE(confirm());
        }
        // An answered dialog may still be on the hub while it closes, so a disabled newest one
        // counts as gone.
        EXPECT_TRUE(beasttest::dialogs(hub).empty() || !beasttest::dialogs(hub).back()->isEnabled());
        // The listener lives in this round of the loop, so the data manager must let go of it
        // before it is destroyed.
        QVDM::sharedDM()->zptDelegate = nullptr;
    }
}

TEST_F(InnLayerTest, InnTalkShowsOnceForAPlayerWithThreeBeasts) {
    eng::UserDefault::getInstance().setBoolForKey(InnLayer::kEnteredKey, false);
    open(3);
    ASSERT_NE(talk(), nullptr);
    EXPECT_EQ(talk()->presetStep, InnLayer::kTalkPreset);
    // Showing the talk is enough to store the flag, before the player has tapped through it. That
    // is why the second open() shows none. The default of false makes a missing key fail.
    EXPECT_TRUE(eng::UserDefault::getInstance().getBoolForKey(InnLayer::kEnteredKey, false));
    open(3);
    EXPECT_EQ(talk(), nullptr);

    eng::UserDefault::getInstance().setBoolForKey(InnLayer::kEnteredKey, false);
    // The flag is clear again, so the fourth beast alone must keep the talk away.
    open(4);
    EXPECT_EQ(talk(), nullptr);
}

TEST_F(InnLayerTest, AReplyWithoutARowCountShowsNoRows) {
    open(3);
    // The reply is accepted and lists the party, but has no "ms". The row count must then be zero
    // and not a leftover or a guess from the beasts.
    ASSERT_TRUE(answer("/inn/get", reply("INN_OK", mobs(0))));
    EXPECT_EQ(inn->rowCount(), 0);
    EXPECT_EQ(inn->table()->numberOfCells(), 0);
}

TEST_F(InnLayerTest, BackIsIgnoredWhileBusyAndListenerIsClearedOnLeaving) {
    // The room list is left unanswered on purpose: that pending request is what makes the hub busy
    // for the first press of the back button.
    open(3);
    EXPECT_EQ(QVDM::sharedDM()->zptDelegate, static_cast<ZptUpdateDelegate*>(inn));
    h.tapPicture("inn/002.png");
    h.advance(0.3f);
    EXPECT_EQ(hub->getLayerID(), QVMainLayers::kInnId);
    rooms(3, 0);
    h.tapPicture("inn/002.png");
    h.advance(0.3f);
    EXPECT_EQ(hub->getLayerID(), QVMainLayers::kHomeId);
    // The data manager holds a plain pointer to its listener, which would dangle once the inn has
    // gone.
    EXPECT_EQ(QVDM::sharedDM()->zptDelegate, nullptr);
}

TEST_F(InnLayerTest, RoomListAnsweredAfterTheHubHasLeft) {
    // The body is a full room list, so a handler that still ran would have rows to build on a
    // screen that is no longer there.
    replytest::expectNothingAfterLeaving(h, {.path = "/inn/get",
                                             .body = reply("INN_OK", "\"ms\":2," + mobs(1)),
                                             .send = [&] { open(5); },
                                             .leave = [&] { h.run(eng::Scene::create()); },
                                             .check = {}});
}

} // namespace
