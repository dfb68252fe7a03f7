// The player's own listings: the table of every kind, a listing's counts, the settle refusal
// for full equipment, the settlement message and what it sends, and the buyers.
#include <gtest/gtest.h>

#include "../items/ItemsTestKit.h"
#include "market/MarketMyitem.h"
#include "market/MarketMylist.h"
#include "market/MarketMylog.h"
#include "market/SettlementPanel.h"
#include "support/ReplyTestKit.h"

namespace {

using namespace itemtest;
using testsupport::fieldValue;
using testsupport::formFields;

// Checks the settlement rules and record reading directly on small JSON values, then drives the
// own-listing screens through a fixture. Each screen test puts a layer on the hub, steps one
// frame, answers the request it made with a handwritten reply, and lets time pass before reading
// texts, pictures or dialogs. Settling takes two steps, a question and then a request, and the
// reply to that request supplies both the message and the new item count. The fixture's raw
// pointers serve the steps that follow the opening, so a screen must be opened before they are
// used.
TEST(MarketSettlement, RefusesOnlyUnsoldEquipmentWithAFullList) {
    struct Case {
        int kind, left;
        size_t held;
        bool refused;
    };
    // The limit is reached at 120 held, so 119 passes. With 0 left nothing has to come back, so
    // even 120 passes, and kind 2 passes with 500 held because the limit concerns kind 4 only.
    for (const Case& c :
         std::vector<Case>{{4, 1, 119, false}, {4, 1, 120, true}, {4, 0, 120, false}, {2, 3, 500, false}}) {
        SCOPED_TRACE(c.held);
        EXPECT_EQ(MarketMyitem::refusesClose(c.kind, c.left, c.held), c.refused);
    }
}

TEST(MarketSettlement, SalesTextAndMessage) {
    // Three shapes a sales figure can arrive in: a number, ready text, and a number above the
    // 32-bit limit of 2147483647. Text keeps its comma, a number gets none added, and a missing
    // member reads as "0".
    const eng::JsonDocument d = parsed(R"({"n":1234567,"s":"1,234","big":30000000000})");
    EXPECT_EQ(MarketMyitem::salesText(d.root()["n"]), "1234567");
    EXPECT_EQ(MarketMyitem::salesText(d.root()["s"]), "1,234");
    EXPECT_EQ(MarketMyitem::salesText(d.root()["big"]), "30000000000");
    EXPECT_EQ(MarketMyitem::salesText(d.root()["none"]), "0");
    EXPECT_EQ(SettlementPanel::message({SettlementPanel::Variant::MarketSales, 2, "950", "", ""}),
              "\n清算が完了しました！\n\n販売数　2個\n売上げ　950qv");
}

// The kind passed to create decides how the counts are read. For kind 4 the first record's "mc" of
// 3 becomes 1, and its "c" of 0 becomes 1 because "d" is 0.
TEST(MarketSettlement, ListingRecords) {
    const eng::JsonDocument d =
        parsed(R"([{"x":"9","i":5,"m":"1200","c":0,"mc":3,"d":0},{"x":9,"c":7,"mc":4,"d":1}])");
    eng::Ptr<QVMylist> a = QVMylist::create(d.root()[0], 4);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->x, 9);
    EXPECT_EQ(a->m, 1200);
    EXPECT_EQ(a->mc, 1); // equipment: one piece listed
    EXPECT_EQ(a->c, 1);  // and one left while "d" is 0
    // The id counts only as text, so the number 9 gives 0. With "d" at 1 the sent "c" of 7 is
    // kept.
    eng::Ptr<QVMylist> b = QVMylist::create(d.root()[1], 4);
    EXPECT_EQ(b->x, 0);
    EXPECT_EQ(b->c, 7);
    // The same first record read as kind 2 keeps its own 0 left of 3 listed.
    eng::Ptr<QVMylist> c = QVMylist::create(d.root()[0], 2);
    EXPECT_EQ(c->c, 0);
    EXPECT_EQ(c->mc, 3);
    // Index 5 lies past the two records; create then returns a null pointer, not a listing full of
    // zeros.
    EXPECT_FALSE(QVMylist::create(d.root()[5], 2));
}

class MarketOwnTest : public ::testing::Test, protected ItemFixture {
  protected:
    MarketOwnTest() {
        for (const char* f : {"shp.040.png", "shp.040_o.png", "shp.041.png", "shp.041_o.png", "shp.043.png",
                              "shp.043_o.png", "shp.091.png", "shp.091_o.png"})
            addFrame(f, 100, 80);
        addPicture("res/010.2.png", 40, 40);
    }
    // The members are spliced in straight after "ret", so a non-empty string must begin with a
    // comma. An empty one gives a successful reply with no listings.
    MarketMylist* openList(const std::string& members) {
        start();
        eng::Ptr<MarketMylist> l = MarketMylist::create();
        list = l.get();
        hub->changeLayerL(l.get());
        // The request must be out within one frame of the layer change, or the answer below finds
        // nothing to reply to.
        h.stepFrames(1);
        EXPECT_TRUE(answer("/market/my", okBody(R"("ret":"MY_OK")" + members)));
        h.advance(0.3f);
        return list;
    }
    // Opens one listing by kind and listing id. With empty members no answer is given, which suits
    // a screen that is expected to send nothing; otherwise the string must begin with a comma, as
    // in openList.
    MarketMyitem* openItem(int kind, int id, const std::string& members) {
        if (!hub) start();
        eng::Ptr<MarketMyitem> m = MarketMyitem::create({kind, id});
        item = m.get();
        hub->changeLayerL(m.get());
        h.stepFrames(1);
        if (!members.empty()) {
            EXPECT_TRUE(answer("/market/myitem", okBody(R"("ret":"MYITEM_OK")" + members)));
            h.advance(0.5f);
        }
        return item;
    }
    MarketMylist* list = nullptr;
    MarketMyitem* item = nullptr;
};

TEST_F(MarketOwnTest, TableListsKindsInOrderAndSoldOutInCrimson) {
    openList(
        R"(,"me":[{"x":"4","i":41,"n":"剣","m":10,"c":0,"d":1}],"mc":[{"x":"1","i":11,"n":"草","m":1000,"c":2,"mc":3}],)"
        R"("ms":[{"x":"2","i":21,"n":"箱","m":20,"c":0,"mc":1}])");
    ASSERT_EQ(list->listings().size(), 3u);
    // The reply names the groups in the order me, mc, ms, and its records carry no kind. The kind
    // comes from the group (mc 1, ms 2, me 4), and the sorting by kind is what puts 草 first.
    EXPECT_EQ(list->listings()[0]->t, 1);
    EXPECT_EQ(list->listings()[1]->t, 2);
    EXPECT_EQ(list->listings()[2]->t, 4);
    EXPECT_TRUE(h.hasText("1,000qv"));
    auto* table = dynamic_cast<eng::TableView*>(list->getChildByTag(MarketMylist::kTableTag));
    ASSERT_TRUE(table);
    // Top-down: the kinds in order, each row's pieces left grey while some remain, crimson at 0.
    const eng::Color3B grey{80, 80, 80}, crimson{155, 61, 77};
    const struct {
        const char* name;
        const char* badge;
        const char* left;
        eng::Color3B colour;
    } rows[] = {{"草", "res/010.1.png", "2", grey},
                {"箱", "res/010.2.png", "0", crimson},
                {"剣", "res/010.4.png", "0", crimson}};
    // Starts above any real row so that the first comparison passes; each later row must then lie
    // strictly lower.
    float above = 1e9f;
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(rows[k].name);
        eng::TableViewCell* cell = table->cellAtIndex(k);
        ASSERT_TRUE(cell);
        const float y = cell->convertToWorldSpace({0, 0}).y;
        EXPECT_LT(y, above) << "the rows run top-down";
        above = y;
        // The labels are found by their text. The pieces left differ from the pieces listed in
        // each row (2 of 3, 0 of 1, 0 of 1), so a label with the listed count cannot be taken for
        // the one wanted.
        const eng::LabelTTF* name = nullptr;
        const eng::LabelTTF* left = nullptr;
        bool badge = false;
        for (eng::Node* child : cell->getChildren()) {
            badge = badge || child->shownPicture() == rows[k].badge;
            if (auto* label = dynamic_cast<eng::LabelTTF*>(child)) {
                if (label->getString() == rows[k].name) name = label;
                if (label->getString() == rows[k].left) left = label;
            }
        }
        EXPECT_TRUE(name);
        EXPECT_TRUE(badge);
        ASSERT_TRUE(left);
        const eng::Color3B c = left->getColor();
        EXPECT_TRUE(c.r == rows[k].colour.r && c.g == rows[k].colour.g && c.b == rows[k].colour.b)
            << "pieces left drawn in (" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
        EXPECT_TRUE(eng::test::Harness::isShown(left));
    }
}

// A reply without any of the group members counts as an empty list, not as an error.
TEST_F(MarketOwnTest, EmptyListSaysSo) {
    openList("");
    EXPECT_TRUE(h.hasText(MarketMylist::kMsgEmpty));
}

TEST_F(MarketOwnTest, SettlingSendsTheListingAndReportsTheSales) {
    openItem(2, 9,
             R"(,"mkt":{"x":"9","i":21,"m":500,"c":1,"mc":3},"item":{"t":2,"i":21,"n":"宝箱","r":2},)"
             R"("log":[{"x":2001,"n":"はなこ","c":2,"t":120}])");
    ASSERT_TRUE(item->listing());
    EXPECT_TRUE(h.hasText("3個"));
    EXPECT_TRUE(h.hasText("1個"));
    // This only asks; the request goes out once the question is confirmed.
    item->checkClose();
    EXPECT_EQ(lastMessage(hub), MarketMyitem::kMsgAsk);
    ASSERT_TRUE(confirm(h));
    const auto* r = pending("/market/close");
    ASSERT_TRUE(r);
    const testsupport::Form f = formFields(r->body);
    EXPECT_EQ(fieldValue(f, "t"), "2");
    // The id sent is the listing's 9, not the item's 21.
    EXPECT_EQ(fieldValue(f, "i"), "9");
    // The sales of 950 differ on purpose from 2 sold at 500 each, which would be 1000: the message
    // must show the figure from "cls", not one worked out from the price.
    ASSERT_TRUE(
        answer("/market/close", okBody(R"("ret":"CLOSE_OK","usr":{"m":1450},"get":[{"t":2,"i":21,"c":6}],)"
                                       R"("cls":{"c":2,"m":950})")));
    EXPECT_EQ(lastMessage(hub), "\n清算が完了しました！\n\n販売数　2個\n売上げ　950qv");
    // The "c" in "get" is the new total held, so it replaces the old count and is not added to it.
    EXPECT_EQ(QVDM::sharedDM()->getItemCount(2, 21), 6);
}

TEST_F(MarketOwnTest, AnItemWithoutItsKindTakesTheScreensKind) {
    // The item record has no "t". Read as it stands it would give kind 0, which is why the picture
    // ending in .0 must be absent.
    openItem(2, 9,
             R"(,"mkt":{"x":"9","i":21,"m":500,"c":1,"mc":3},"item":{"i":21,"n":"宝箱","r":2},"log":[])");
    EXPECT_TRUE(h.findPicture("itm.007.2.png"));
    EXPECT_FALSE(h.findPicture("itm.007.0.png"));
}

// The item alone is not enough to settle: without "mkt" there is no listing, the settle picture is
// not drawn, and calling checkClose directly opens no dialog either.
TEST_F(MarketOwnTest, WithoutTheListingOnlyTheBackButtonShows) {
    openItem(2, 9, R"(,"item":{"t":2,"i":21,"n":"宝箱"})");
    EXPECT_FALSE(item->listing());
    item->checkClose();
    EXPECT_TRUE(dialogs(hub).empty());
    EXPECT_FALSE(h.findPicture("shp.040.png"));
}

TEST_F(MarketOwnTest, AListingIdOfZeroSendsNothing) {
    openItem(2, 0, "");
    EXPECT_EQ(pending("/market/myitem"), nullptr);
}

TEST_F(MarketOwnTest, BuyersPopupListsOrSaysNone) {
    openItem(2, 9, R"(,"mkt":{"x":"9","i":21,"m":500,"c":1,"mc":3},"item":{"t":2,"i":21},"log":[])");
    // The reply's "log" is an empty array, so the pop-up has to show its message in place of rows.
    item->goLog();
    h.advance(0.5f);
    EXPECT_TRUE(h.hasText(MarketMylog::kMsgNone));
}

TEST_F(MarketOwnTest, RepliesAfterLeavingChangeNothing) {
    replytest::expectNothingAfterLeaving(
        h, {.path = "/market/my",
            .body = okBody(R"("ret":"MY_OK","mc":[{"x":"1","i":11,"n":"草なし","m":1,"c":1,"mc":1}])"),
            .send =
                [&] {
                    // Opens the list by hand because openList would answer the request, and here
                    // it must still be waiting when the screen is removed.
                    start();
                    eng::Ptr<MarketMylist> l = MarketMylist::create();
                    list = l.get();
                    hub->changeLayerL(l.get());
                    h.stepFrames(1);
                },
            .leave = [&] { list->removeFromParent(); },
            .check = [&] { EXPECT_FALSE(h.hasText("草なし")); }});
}

} // namespace
