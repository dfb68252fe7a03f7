// The item box: the tab that opens first, the tab switches and their titles, the empty tabs, the
// wardrobe and its request, and the equipment rows' wearer marks.
#include "items/ItemLayer.h"

#include <gtest/gtest.h>

#include "ItemsTestKit.h"
#include "core/IconTable.h"
#include "core/ListCell.h"
#include "core/QVHttp.h"
#include "core/SpriteMenuAtlas.h"
#include "eng/TableView.h"
#include "items/ItemCLayer.h"
#include "items/ItemCosLayer.h"
#include "items/ItemELayer.h"
#include "support/MomentTestKit.h"
#include "support/ReplyTestKit.h"

namespace {

using namespace itemtest;

// Drives the item box inside a hub and checks what ends up on screen. A test opens the box, calls
// a tab method or taps a picture, lets the clock run so the change can settle, then reads the tab
// number, the title, the layer shown and its pictures. Held items live in the shared QVDM, so a
// test that needs its own list sets it before opening the box. The wardrobe hangs on a server
// reply, so its helper goes through the equipment tab and leaves each test to choose the answer.
class ItemLayerTest : public ::testing::Test, protected ItemFixture {
  protected:
    // Compares seven characters: "itm.002.png" is cut to "itm.002", so the button is found whether
    // it shows that frame or "itm.002_o.png". The depth of 100 is part of the match; null means
    // that no child fits.
    SpriteMenuAtlas* tabButton(const char* frame) const {
        for (eng::Node* c : box->getChildren())
            if (auto* b = dynamic_cast<SpriteMenuAtlas*>(c);
                b && c->getZOrder() == 100 && c->shownPicture().find(std::string(frame).substr(0, 7)) == 0)
                return b;
        return nullptr;
    }
    // Null when the current tab has no grid or its grid is no TableView, as on an empty tab or one
    // of icons.
    eng::TableView* equipmentTable() const {
        return dynamic_cast<eng::TableView*>(box->tabLayer()->getChildByTag(ItemChild::kGridTag));
    }
    // Passing null leaves the request pending, for tests that look at the box in between. A failed
    // ASSERT here ends this helper, not the test that called it.
    void openWardrobe(const char* answerBody) {
        box->goItemE();
        // The equipment tab needs time to arrive before its side button can be tapped.
        h.advance(0.3f);
        ASSERT_TRUE(h.tapPicture("itm/110.png"));
        h.stepFrames(2);
        ASSERT_TRUE(pending("/item/ebox"));
        if (answerBody) answer("/item/ebox", answerBody);
        h.advance(0.3f);
    }
};

TEST_F(ItemLayerTest, OpensOnTheSpecialTabUnderTheBoxTitle) {
    openBox();
    EXPECT_EQ(box->currentTab(), ItemLayer::kTabSpecial);
    EXPECT_EQ(hub->titleText(), "アイテム");
    EXPECT_STREQ(box->tabLayer()->kindName(), "ItemCLayer");
    EXPECT_FALSE(tabButton("itm.002.png")->isEnabled());
    EXPECT_TRUE(tabButton("itm.001.png")->isEnabled());
}

TEST_F(ItemLayerTest, EachTabShowsItsListUnderItsTitle) {
    // Fills the special list alone, which is why that case below is the one not marked empty.
    setItems("[]", R"([{"t":2,"i":21,"c":5}])", "[]", "[]");
    openBox();
    struct {
        void (ItemLayer::*go)(eng::Node*);
        int tab;
        const char* title;
        const char* layer;
        bool empty;
    } cases[] = {
        {&ItemLayer::goItemC, 1, "アイテム・収集", "ItemCLayer", true},
        {&ItemLayer::goItemT, 3, "アイテム・変化", "ItemCLayer", true},
        {&ItemLayer::goItemE, 4, "アイテム・装備", "ItemELayer", true},
        {&ItemLayer::goItemS, 2, "アイテム・特殊", "ItemCLayer", false},
    };
    // The special tab comes last on purpose: the box opens on it, so it is reached here by a real
    // switch, and the check after the loop still finds it on screen.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        (box->*c.go)(nullptr);
        h.advance(0.3f);
        EXPECT_EQ(box->currentTab(), c.tab);
        EXPECT_EQ(hub->titleText(), c.title);
        ItemChild* tab = box->tabLayer();
        ASSERT_TRUE(tab);
        EXPECT_STREQ(tab->kindName(), c.layer);
        // An empty tab carries the notice and no grid, a filled one the grid and no notice, so the
        // two checks are opposites.
        EXPECT_EQ(tab->getChildByTag(ItemChild::kEmptyTag) != nullptr, c.empty);
        EXPECT_EQ(tab->getChildByTag(ItemChild::kGridTag) != nullptr, !c.empty);
        EXPECT_FALSE(box->getChildByTag(ItemLayer::kLeavingTag)); // the old tab has gone
    }
    EXPECT_TRUE(h.hasText("アイテムを持っていません。") == false); // the special tab holds one item
}

TEST_F(ItemLayerTest, TabButtonsWaitForTheHub) {
    openBox();
    hub->setBusy(true);
    box->goItemC();
    EXPECT_EQ(box->currentTab(), ItemLayer::kTabSpecial);
    hub->setBusy(false);
    // The call is made again because the one during the busy spell is expected to have no effect.
    box->goItemC();
    EXPECT_EQ(box->currentTab(), ItemLayer::kTabCollection);
}

TEST_F(ItemLayerTest, TheWardrobeListsWhatTheServerKeeps) {
    openBox();
    openWardrobe(
        okBody(R"("ret":"EBOX_OK","ie":[{"x":7,"i":9,"n":"着ぐるみ","mi":3},{"x":8,"mi":0}])").c_str());
    EXPECT_EQ(hub->titleText(), ItemLayer::kWardrobeTitle);
    EXPECT_STREQ(box->tabLayer()->kindName(), "ItemCosLayer");
    ASSERT_TRUE(box->wardrobe());
    ASSERT_EQ(box->wardrobe()->size(), 2u);
    EXPECT_EQ(box->wardrobe()->at(0)->mi, 3);
    // The second record carries no r, yet r must read 1.
    EXPECT_EQ(box->wardrobe()->at(1)->r, 1);
    EXPECT_TRUE(h.findPicture("shpv3.053.png"));
    // Back to the equipment list through the side button.
    ASSERT_TRUE(h.tapPicture("shpv3.053.png"));
    h.advance(0.3f);
    EXPECT_EQ(box->currentTab(), ItemLayer::kTabEquipment);
    EXPECT_TRUE(h.findPicture("itm/110.png"));
}

TEST_F(ItemLayerTest, AnEmptyWardrobeSaysSo) {
    openBox();
    // The reply succeeds but has no "ie" list at all, which must count as an empty wardrobe and
    // not as a failure.
    openWardrobe(okBody(R"("ret":"EBOX_OK")").c_str());
    EXPECT_TRUE(h.hasText(ItemCosLayer::kMsgEmpty));
}

TEST_F(ItemLayerTest, RowsAreDeadWhileTheWardrobeRequestIsOutAndAfterItFails) {
    openBox();
    openWardrobe(nullptr);
    // The tab number changes as soon as the request goes out, while the equipment layer stays on
    // screen. The rows therefore look usable and must be held back by the number.
    EXPECT_EQ(box->currentTab(), ItemLayer::kTabWardrobe);
    hub->setBusy(false); // even once the hub is free again, the rows wait for the equipment tab
    eng::TableView* table = equipmentTable();
    ASSERT_TRUE(table);
    h.tap(eng::test::Harness::worldCenter(table->cellAtIndex(0)));
    h.stepFrames(2);
    EXPECT_FALSE(detail());
    // Puts back the busy state of a request under way before its reply arrives.
    hub->setBusy(true);
    // The transfer itself works, but "NG" is not the expected "EBOX_OK", so the mismatch message
    // is due.
    answer("/item/ebox", okBody(R"("ret":"NG")"));
    EXPECT_EQ(lastMessage(hub), QVHttp::kMsgMismatch);
    EXPECT_STREQ(box->tabLayer()->kindName(), "ItemELayer");
    EXPECT_EQ(box->currentTab(), ItemLayer::kTabWardrobe);
    EXPECT_FALSE(tabButton("itm.004.png")->isEnabled());
    box->goItemC(); // another tab brings the box back
    EXPECT_EQ(box->currentTab(), ItemLayer::kTabCollection);
}

// A failed wardrobe request: the standard message, the hub free, the other tabs live; through
// another tab the wardrobe can be asked for again.
TEST_F(ItemLayerTest, AFailedWardrobeRequestRecoversThroughAnotherTab) {
    openBox();
    momenttest::expectFailureRecovers(h, {"the wardrobe", "/item/ebox",
                                          [this] {
                                              // After a failure the box still counts as being on
                                              // the wardrobe tab, so a repeated run first leaves
                                              // through the collection tab. A first run starts on
                                              // the special tab and skips this.
                                              if (box->currentTab() == ItemLayer::kTabWardrobe)
                                                  box->goItemC();
                                              box->goItemE();
                                              h.advance(0.3f);
                                              ASSERT_TRUE(h.tapPicture("itm/110.png"));
                                              h.stepFrames(2);
                                          },
                                          [this] {
                                              // The equipment button is not asked about, since it
                                              // stays disabled after a failure until another tab
                                              // is chosen.
                                              EXPECT_TRUE(tabButton("itm.001.png")->isEnabled());
                                              EXPECT_TRUE(tabButton("itm.002.png")->isEnabled());
                                          }});
}

TEST_F(ItemLayerTest, EquipmentRowsNameTheWearer) {
    // Piece 501 (s 3, et 1) is worn by the beast of order 2; 503 by the current beast (order 1).
    setItems(
        "[]", "[]", "[]",
        R"([{"x":501,"i":41,"n":"剣","et":1,"l":12,"ma":3,"s":3,"v":250},)"
        R"({"x":503,"i":43,"n":"鎧","et":2,"s":2,"a":4,"fa":1},{"x":504,"i":44,"n":"指輪","et":3,"ma":3}])");
    openBox();
    box->goItemE();
    h.advance(0.3f);
    // The s of a worn piece is one more than its wearer's order: s 3 on piece 501 gives beast 2,
    // who is named. Piece 503 has s 2, which gives beast 1, the current one, and no such line may
    // appear for it.
    EXPECT_TRUE(h.hasText("幻獣2 が装備中"));
    EXPECT_FALSE(h.hasText("幻獣1 が装備中"));
    EXPECT_TRUE(h.findPicture("ite.002.png"));
    // Comes from l 12 of piece 501.
    EXPECT_TRUE(h.hasText("+12"));
    // The 3 is ma of piece 501, a piece of type 1; the 4 in the next picture is a of piece 503, of
    // type 2.
    EXPECT_TRUE(h.findPicture("skb/a.3.png"));
    EXPECT_TRUE(h.findPicture("skb/d.4.png"));
    EXPECT_EQ(equipmentTable()->numberOfCells(), 3);
    // The ring of type 3 shows no badge although its skill picture exists for type 1.
    eng::TableViewCell* ring = equipmentTable()->cellAtIndex(2);
    ASSERT_TRUE(ring);
    for (eng::Node* c : ring->getChildren()) EXPECT_NE(c->shownPicture(), "skb/a.3.png");
}

TEST_F(ItemLayerTest, AHeldRowShowsThePressedFrameAndAWornPieceGetsItsOwnBack) {
    // One worn piece, with s 3, and one without s, so both kinds of row back are on screen.
    setItems("[]", "[]", "[]",
             R"([{"x":501,"i":41,"n":"剣","et":1,"s":3},{"x":504,"i":44,"n":"指輪","et":3}])");
    openBox();
    box->goItemE();
    h.advance(0.3f);
    hub->setBusy(true); // the release opens no detail over the rows
    int worn = 0;
    for (int idx : {0, 1}) {
        eng::TableViewCell* row = equipmentTable()->cellAtIndex(idx);
        ASSERT_TRUE(row);
        eng::Node* frame = row->getChildByTag(ListCell::kFrameTag);
        ASSERT_TRUE(frame);
        // Taken before the touch, so the release can be checked against the row's own back,
        // whichever it was.
        const std::string own(frame->shownPicture());
        // Counted over both rows, so the test does not depend on which of them comes first.
        worn += own == "itm.050_oo.png" ? 1 : 0;
        const eng::Vec2 at = eng::test::Harness::worldCenter(row);
        h.touchDown(at);
        EXPECT_EQ(frame->shownPicture(), "itm.050_o.png") << idx;
        h.touchUp(at);
        EXPECT_EQ(frame->shownPicture(), own) << idx;
    }
    EXPECT_EQ(worn, 1);
}

TEST_F(ItemLayerTest, IconsAndRowsOpenTheDetailOnlyWhileTheHubIsFree) {
    openBox();
    auto* grid = dynamic_cast<IconTable*>(box->tabLayer()->getChildByTag(ItemChild::kGridTag));
    ASSERT_TRUE(grid);
    hub->setBusy(true);
    // Calls the table's callback directly, so the hub's busy state is what is tested and not
    // whether a touch gets through. The cast holds because the box opens on the special tab, an
    // ItemCLayer.
    static_cast<ItemCLayer*>(box->tabLayer())->tableIconTouched(grid, 0);
    EXPECT_FALSE(detail());
    hub->setBusy(false);
    static_cast<ItemCLayer*>(box->tabLayer())->tableIconTouched(grid, 0);
    ASSERT_TRUE(detail());
    EXPECT_EQ(detail()->getZOrder(), MainScene::kDetailDepth);
    // Read from the request still pending, which opening the detail has sent; no answer is needed.
    const testsupport::Form f = form("/item/data");
    EXPECT_EQ(testsupport::fieldValue(f, "t"), "2");
    EXPECT_EQ(testsupport::fieldValue(f, "i"), "70"); // the first icon: ids descending
}

} // namespace

namespace {

using namespace itemtest;

// Checks a wardrobe reply that arrives once the box has been taken off the hub.
class ItemLayerLeavingTest : public ::testing::Test, protected ItemFixture {};

TEST_F(ItemLayerLeavingTest, AWardrobeReplyAfterTheBoxHasGoneChangesNothing) {
    // Holds the layer after removeFromParent, so the final check can still read its wardrobe.
    eng::Ptr<ItemLayer> keep;
    replytest::expectNothingAfterLeaving(h, {.path = "/item/ebox",
                                             .body = okBody(R"("ret":"EBOX_OK","ie":[{"x":7,"mi":3}])"),
                                             .send =
                                                 [&] {
                                                     // With hub null, openBox starts a fresh one, so each
                                                     // send begins from a newly opened box.
                                                     hub = nullptr;
                                                     keep = openBox();
                                                     box->goItemE();
                                                     box->goItemCostume();
                                                 },
                                             .leave = [&] { box->removeFromParent(); },
                                             .check = [&] { EXPECT_FALSE(box->wardrobe()); }});
}

} // namespace
