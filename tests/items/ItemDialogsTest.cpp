// The count and price dialogs and the use picker: their pickers' limits, the market's two panels,
// the confirmations' texts, the friend picker round of the present, and what each Yes posts.
#include <gtest/gtest.h>

#include "ItemsTestKit.h"
#include "core/FriendViewDelegate.h"
#include "core/QVOther.h"
#include "hub/Navigator.h"
#include "items/ItemAuction.h"
#include "items/ItemMarket.h"
#include "items/ItemSell.h"
#include "items/ItemSend.h"
#include "items/ItemUse.h"
#include "support/MomentTestKit.h"

namespace {

using namespace itemtest;
using testsupport::fieldValue;

// A dialog is a child of the detail, its pickers sit in panels inside it, and the questions it
// asks are AlertViews on the hub. The helpers follow that chain: raise a digit, tap OK, then the
// test confirms the question and reads the posted form.
class ItemDialogsTest : public ::testing::Test, protected ItemFixture {
  protected:
    // A stand-in friend picker: a plain layer, its receiver kept.
    void standInPicker(int& opened, FriendViewDelegate*& receiver, eng::Ptr<eng::Node>& picker) {
        // The overlay registered for FriendView is what opens when the present asks for a friend.
        // The lambda holds references to the caller's three variables, so these must outlive the
        // last opening.
        Navigator::addOverlay<FriendViewDelegate*>(ScreenId::FriendView,
                                                   [&](FriendViewDelegate* const& r) {
                                                       ++opened;
                                                       receiver = r;
                                                       // The node is kept in a Ptr so that isRunning() can
                                                       // still be asked after the picker has been taken
                                                       // down.
                                                       picker = eng::Layer::create();
                                                       return picker;
                                                   },
                                                   {.depth = 125});
    }
    // The detail of special item 21 holding `held`, its reply "item" with `extra` members.
    ItemDetail* openSpecial(int held, const std::string& extra = "") {
        // The hammer, item 70, is put in the list as well, because an auction is refused without
        // one.
        QVDM::sharedDM()->setItemS(
            parsed(R"([{"t":2,"i":70,"c":1},{"t":2,"i":21,"c":)" + std::to_string(held) + "}]").root());
        openBox();
        // `extra` is pasted directly behind the count, so it must be empty or begin with a comma,
        // as the "ef" member of the use tests does.
        return openDetail(QVDM::sharedDM()->itemS->find(21), R"({"t":2,"i":21,"n":"札","st":2,"m":30,"c":)" +
                                                                 std::to_string(held) + extra + "}");
    }
    // Null when the detail has no such dialog and also when the detail itself has closed, so an
    // EXPECT_FALSE on it accepts both.
    template <class T> T* dialog() const { return detail() ? childOf<T>(detail()) : nullptr; }
    // The picker of `d`'s current panel.
    static CounterObject* counterOf(eng::Node* d) {
        // Panels without a counter are passed over. The market goes from one panel to the next, so
        // its counter must be fetched again after the change.
        for (eng::Node* c : d->getChildren())
            if (auto* p = dynamic_cast<ItemCountPanel*>(c); p && p->counter()) return p->counter();
        return nullptr;
    }
    // Selects editable digit `digit` of the picker and presses its up key `times` times.
    void raise(CounterObject* counter, int digit, int times) {
        // Digit 0 is the lowest editable one. In a price with two fixed zeros it counts hundreds,
        // so raising digit 1 once turns 100 into 1,100. A failed assert leaves only this helper,
        // and the test goes on.
        ASSERT_TRUE(counter);
        ASSERT_LT(static_cast<size_t>(digit), counter->cells().size());
        h.tap(eng::test::Harness::worldCenter(counter->cells()[static_cast<size_t>(digit)]->label()));
        for (int k = 0; k < times; ++k) counter->up();
    }
    void tapOk() {
        // The sale, the present, the use, the auction and both market panels share this OK
        // picture, so one helper serves them.
        ASSERT_TRUE(h.tapPicture("sys.026.png"));
        h.stepFrames(2);
    }
    // The request of a row failed and its dialog answered: the detail has closed, the hub is free.
    void settle(const std::string& path) {
        answerNoBody(path);
        momenttest::answerDialog(h);
        // A detail that is still open is removed too, so that the next row does not work on the
        // old one.
        if (ItemDetail* d = detail()) d->removeFromParent();
        h.stepFrames(2);
    }
};

TEST_F(ItemDialogsTest, EachPickerKeepsItsLimits) {
    // `make` returns a plain Node so that five dialog types fit one table; counterOf() then finds
    // the picker in whichever was made.
    struct Case {
        const char* name;
        eng::Ptr<eng::Node> (*make)(ItemDetail*);
        size_t digits;
        int zeros, min, max, unit, start;
    };
    // With 12 held, the count pickers have two digits and run from 1 to 12. The auction has four
    // digits before two fixed zeros: 9999 times 100 gives its top of 999,900, and it starts at its
    // lowest price, 100.
    const Case cases[] = {
        {"market count",
         [](ItemDetail* d) -> eng::Ptr<eng::Node> { return ItemMarket::create(d, d->listRecord()); }, 2, 0, 1,
         12, 2, 1},
        {"sale",
         [](ItemDetail* d) -> eng::Ptr<eng::Node> { return ItemSell::create(d, d->listRecord(), 30); }, 2, 0,
         1, 12, 2, 1},
        {"present", [](ItemDetail* d) -> eng::Ptr<eng::Node> { return ItemSend::create(d, d->listRecord()); },
         2, 0, 1, 12, 2, 1},
        {"use", [](ItemDetail* d) -> eng::Ptr<eng::Node> { return ItemUse::create(d, d->listRecord()); }, 2,
         0, 1, 12, 2, 1},
        {"auction", [](ItemDetail* d) -> eng::Ptr<eng::Node> { return ItemAuction::create(d, 2); }, 4, 2, 100,
         999900, 3, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemDetail* d = openSpecial(12);
        eng::Ptr<eng::Node> made = c.make(d);
        d->addChild(made.get(), ItemDetail::kDialogDepth);
        h.stepFrames(1);
        CounterObject* counter = counterOf(made.get());
        ASSERT_TRUE(counter);
        EXPECT_EQ(counter->cells().size(), c.digits);
        EXPECT_EQ(counter->fixedZeros, c.zeros);
        EXPECT_EQ(counter->minCount, c.min);
        EXPECT_EQ(counter->maxCount, c.max);
        EXPECT_EQ(counter->unitType, c.unit);
        EXPECT_EQ(counter->touchPriority, -131);
        EXPECT_EQ(counter->getCount(), c.start);
        // Thirty presses run three times through the ten values of a digit, enough to pass the
        // limit of the count pickers. What a picker does there is left open; it must only not
        // exceed its maximum.
        raise(counter, 0, 30);
        EXPECT_LE(counter->getCount(), c.max);
        d->removeFromParent();
        h.stepFrames(1);
    }
}

TEST_F(ItemDialogsTest, TheMarketAsksTheCountThenThePriceAndPreviewsTheFee) {
    // Three at 1,000 are 3,000; 5% of that is 150, and 2,850 remain.
    EXPECT_EQ(ItemMarket::preview(1000, 3), "下記の内容で出品しますか？\n価格 1,000qv\n出品数 "
                                            "3個\n▽完売した場合▽\n手数料(5%) 150qv\n売上 2,850qv");
    ItemDetail* d = openSpecial(3);
    ASSERT_TRUE(h.tapPicture("itm.011.png"));
    h.stepFrames(2);
    ASSERT_TRUE(h.tapPicture("auc/010.png")); // the market, from the chooser
    h.stepFrames(2);
    auto* market = dialog<ItemMarket>();
    ASSERT_TRUE(market);
    // The detail's menu is gone while the dialog stands over it.
    EXPECT_FALSE(d->getChildByTag(ItemDetail::kMenuTag));
    raise(counterOf(market), 0, 9);
    EXPECT_EQ(counterOf(market)->getCount(), 3); // no more than held
    tapOk();
    tapOk(); // while the count panel folds: nothing
    // A second OK that got through would have put the final question on the hub before a price was
    // chosen.
    EXPECT_TRUE(dialogs(hub).empty());
    h.advance(0.2f);
    EXPECT_TRUE(h.hasText("出品個数 3個"));
    // The price panel has its own counter, so it is fetched anew. It starts at 100, and its second
    // digit counts thousands.
    raise(counterOf(market), 1, 1); // 1,100 qv
    tapOk();
    // The question joins the values of both panels: 3 at 1,100 are 3,300, so the fee is 165 and
    // the proceeds 3,135.
    EXPECT_EQ(lastMessage(hub), ItemMarket::preview(1100, 3));
    ASSERT_TRUE(confirm(h));
    const testsupport::Form f = form("/market/put");
    EXPECT_EQ(fieldValue(f, "m"), "1100");
    EXPECT_EQ(fieldValue(f, "c"), "3");
    EXPECT_FALSE(dialog<ItemMarket>());
}

TEST_F(ItemDialogsTest, TheMarketOfAPieceSkipsTheCountAndHasNoBackButton) {
    openBox();
    box->goItemE();
    h.advance(0.3f);
    ItemDetail* d = openDetail(QVDM::sharedDM()->itemE->findSerial(502), R"({"t":4,"x":502,"et":2,"v":100})");
    // Created directly and not through the chooser, so the test sees this dialog's first panel
    // alone.
    eng::Ptr<ItemMarket> market = ItemMarket::create(d, d->listRecord());
    d->addChild(market.get(), ItemDetail::kDialogDepth);
    h.stepFrames(1);
    // For a piece the price panel comes first. Its count is fixed at 1, so there is no earlier
    // panel to go back to, and the untouched price is the lowest, 100.
    EXPECT_TRUE(h.hasText("価格(単価)"));
    EXPECT_FALSE(h.hasText("出品個数"));
    EXPECT_FALSE(h.findPicture("sys.008.png"));
    tapOk();
    EXPECT_EQ(lastMessage(hub), ItemMarket::preview(100, 1));
}

TEST_F(ItemDialogsTest, TheSaleConfirmsItsTotal) {
    ItemDetail* d = openSpecial(5);
    d->showSell();
    auto* sell = dialog<ItemSell>();
    ASSERT_TRUE(sell);
    h.stepFrames(1);
    EXPECT_TRUE(h.hasText("売却価格　30qv"));
    // From 1, four presses give 5, and 5 at the reply's "m" of 30 make the 150 of the question.
    raise(counterOf(sell), 0, 4);
    tapOk();
    EXPECT_EQ(lastMessage(hub), "\n売却金額\n150qv\n\n売却してよろしいですか？");
    ASSERT_TRUE(confirm(h));
    EXPECT_EQ(fieldValue(form("/item/sell"), "c"), "5");
}

TEST_F(ItemDialogsTest, ThePresentPicksAFriendAgainAfterADecline) {
    int opened = 0;
    FriendViewDelegate* receiver = nullptr;
    eng::Ptr<eng::Node> picker;
    standInPicker(opened, receiver, picker);
    ItemDetail* d = openSpecial(4);
    d->showSend();
    auto* send = dialog<ItemSend>();
    ASSERT_TRUE(send);
    h.stepFrames(1);
    raise(counterOf(send), 0, 1);
    tapOk();
    ASSERT_EQ(opened, 1);
    // The cast picks the FriendViewDelegate part of the dialog, whose address can differ from the
    // dialog's own; this is the object a choice is reported to.
    ASSERT_EQ(receiver, static_cast<FriendViewDelegate*>(send));
    EXPECT_TRUE(picker->isRunning());
    eng::Ptr<QVOther> row = QVOther::make(parsed(R"({"x":77,"n":"はなこ"})").root());
    // The choice is reported with a null first argument, so the dialog must take the picker down
    // without being told which one it was.
    receiver->friendSelected(nullptr, row.get());
    EXPECT_FALSE(picker->isRunning()); // the picker goes
    EXPECT_EQ(lastMessage(hub), "\nはなこ\nさんに 2個 \nプレゼントします。");
    // No gives up the friend but keeps the dialog and its count: the second round does not raise
    // the digit again and still posts 2.
    ASSERT_TRUE(confirm(h, "sys.012.png")); // No: the dialog stays
    ASSERT_TRUE(dialog<ItemSend>());
    tapOk();
    EXPECT_EQ(opened, 2);
    receiver->friendSelected(nullptr, row.get());
    ASSERT_TRUE(confirm(h));
    const testsupport::Form f = form("/pbox/send");
    EXPECT_EQ(fieldValue(f, "to"), "77");
    EXPECT_EQ(fieldValue(f, "c"), "2");
}

TEST_F(ItemDialogsTest, ClosingThePickerWithoutAFriendRemovesItAndBringsTheMenuBack) {
    int opened = 0;
    FriendViewDelegate* receiver = nullptr;
    eng::Ptr<eng::Node> picker;
    standInPicker(opened, receiver, picker);
    ItemDetail* d = openSpecial(4);
    d->showSend();
    h.stepFrames(1);
    tapOk();
    ASSERT_TRUE(receiver);
    // A null row means that no friend was chosen. The dialog goes together with the picker, and
    // the detail is usable again.
    receiver->friendSelected(nullptr, nullptr);
    EXPECT_FALSE(picker->isRunning());
    EXPECT_FALSE(dialog<ItemSend>());
    EXPECT_TRUE(d->getChildByTag(ItemDetail::kMenuTag));
}

TEST_F(ItemDialogsTest, TheAuctionNamesBothAmountsAndChecksTheHammerAgain) {
    ItemDetail* d = openSpecial(2);
    d->showAuction();
    auto* auction = dialog<ItemAuction>();
    ASSERT_TRUE(auction);
    h.stepFrames(1);
    tapOk();
    // The picker's number is in thousands: the starting 100 is named as 100k and again in full as
    // 100,000.
    EXPECT_EQ(lastMessage(hub), "最低入札価格\n100kqv\n(100,000qv)"
                                "\n\n「オークションの槌」を\n1個消費します。\n出品してよろしいですか？");
    // The count is changed behind the open question. One hammer was held when the dialog opened,
    // so only a new check at the Yes can stop the request.
    QVDM::sharedDM()->itemS->find(70)->c = 0; // the hammer went meanwhile
    ASSERT_TRUE(confirm(h));
    EXPECT_FALSE(pending("/auct/entry"));
    EXPECT_EQ(lastMessage(hub), ItemActionRules::kMsgNoHammer);
    // Refused: the dialog stays, and its back brings the menu back.
    ASSERT_TRUE(momenttest::answerDialog(h));
    ASSERT_TRUE(dialog<ItemAuction>());
    ASSERT_TRUE(h.tapPicture("sys.008.png"));
    h.stepFrames(2);
    EXPECT_FALSE(dialog<ItemAuction>());
    EXPECT_TRUE(h.findPicture("sys.007.png"));
    EXPECT_TRUE(h.findPicture("itm.013.png"));
}

// A Yes that the detail refuses because the hub is busy leaves the dialog that asked, with its
// back button, and the same Yes sends once the hub is free.
TEST_F(ItemDialogsTest, AYesWhileTheHubIsBusyKeepsItsDialogAndWorksOnceFree) {
    int opened = 0;
    FriendViewDelegate* receiver = nullptr;
    eng::Ptr<eng::Node> picker;
    standInPicker(opened, receiver, picker);
    // friendSelected() gets a bare pointer, so the row is held here for as long as the actions
    // run.
    eng::Ptr<QVOther> friendRow = QVOther::make(parsed(R"({"x":77,"n":"はなこ"})").root());
    // A refused Yes uses up its question, so the action begins again at the dialog's OK, which
    // must therefore still be there.
    auto okThenYes = [this] {
        tapOk();
        confirm(h);
    };
    auto dialogWithBack = [this] {
        EXPECT_TRUE(h.findPicture("sys.008.png")) << "no back button";
        EXPECT_TRUE(h.findPicture("sys.026.png")) << "no OK button";
        EXPECT_TRUE(detail());
    };
    const momenttest::BusyAction rows[] = {
        {"sale",
         [this] {
             openSpecial(5)->showSell();
             h.stepFrames(1);
         },
         okThenYes, "/item/sell", dialogWithBack},
        {"use",
         [this] {
             // "-mu" is needed: without it checkUse() asks on the hub and opens no picker, and
             // there would be no OK to tap.
             openSpecial(12, R"(,"ef":"-mu")")->checkUse();
             h.stepFrames(1);
         },
         okThenYes, "/item/used", dialogWithBack},
        {"auction",
         [this] {
             openSpecial(2)->showAuction();
             h.stepFrames(1);
         },
         okThenYes, "/auct/entry", dialogWithBack},
        {"market",
         [this] {
             openSpecial(3);
             ASSERT_TRUE(h.tapPicture("itm.011.png"));
             h.stepFrames(2);
             ASSERT_TRUE(h.tapPicture("auc/010.png"));
             h.stepFrames(2);
             tapOk(); // the count, then the price panel
             h.advance(0.3f);
         },
         okThenYes, "/market/put", dialogWithBack},
        {"present",
         [this] {
             openSpecial(4)->showSend();
             h.stepFrames(1);
         },
         [&, this] {
             tapOk();
             // `receiver` is null until the picker has opened for the first time, so an OK that
             // did nothing fails the row without a call through null.
             if (receiver) receiver->friendSelected(nullptr, friendRow.get());
             confirm(h);
         },
         "/pbox/send", dialogWithBack},
    };
    for (const momenttest::BusyAction& row : rows) {
        momenttest::expectBusyThenWorks(h, row);
        settle(row.path);
    }
}

// The questions that stand on the hub (a piece's sale, a single use) leave the detail's menu.
TEST_F(ItemDialogsTest, AHubQuestionRefusedWhileBusyLeavesTheDetailsMenu) {
    // No dialog stands on the detail here. Once its question is used up, the detail's own use
    // button is the way to ask again, so the refusal must leave that button drawn.
    const momenttest::BusyAction rows[] = {
        {"single use", [this] { openSpecial(3)->checkUse(); },
         [this] {
             if (dialogs(hub).empty()) { // refused: the use button asks again
                 h.tapPicture("itm.013.png");
                 h.stepFrames(1);
             }
             confirm(h);
         },
         "/item/used",
         [this] {
             EXPECT_TRUE(h.findPicture("sys.007.png"));
             EXPECT_TRUE(h.findPicture("itm.013.png"));
         }},
    };
    for (const momenttest::BusyAction& row : rows) {
        momenttest::expectBusyThenWorks(h, row);
        settle(row.path);
    }
}

TEST_F(ItemDialogsTest, TheUsePickerSendsItsCountAndItsBackKeepsTheMenu) {
    ItemDetail* d = openSpecial(12, R"(,"ef":"-mu")");
    d->checkUse();
    auto* use = dialog<ItemUse>();
    ASSERT_TRUE(use);
    h.stepFrames(1);
    ASSERT_TRUE(h.tapPicture("sys.008.png"));
    h.stepFrames(2);
    EXPECT_FALSE(dialog<ItemUse>());
    EXPECT_TRUE(d->getChildByTag(ItemDetail::kMenuTag));
    d->checkUse();
    // Fetched again, because the back button removed the first picker and `use` still points to
    // it.
    use = dialog<ItemUse>();
    h.stepFrames(1);
    // From 1, four presses give the 5 that the question names and the form posts.
    raise(counterOf(use), 0, 4);
    tapOk();
    EXPECT_EQ(lastMessage(hub), "\n「札」を\n5個使用します。\n\nよろしいですか？");
    ASSERT_TRUE(confirm(h));
    EXPECT_EQ(fieldValue(form("/item/used"), "c"), "5");
    EXPECT_FALSE(dialog<ItemUse>());
}

} // namespace
