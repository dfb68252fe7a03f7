/*
 * Checks a popup that lists the player's beasts and lets one be chosen. The fixture fills the
 * party, opens the popup on the hub and taps rows by their frames. The popup keeps the selected
 * index, and OK hands control to a receiver, which reads the chosen beast back from the popup.
 * Busy beasts can't be selected, and without a selection OK does nothing.
 */
#include "shared/MlistView.h"

#include <gtest/gtest.h>

#include "eng/DrawNode.h"
#include "eng/TableView.h"
#include "startup/BeastTestKit.h"

namespace {

using beasttest::beast;

// Plays the screen that opened the popup. The callback carries no argument, so the receiver asks
// the picker for its selected beast; -1 records that there was none.
class Receiver : public eng::Node, public MlistViewDelegate {
  public:
    void onViewAction() override {
        ++told;
        chosenSlot = picker && picker->selectedMob() ? picker->selectedMob()->x : -1;
    }
    MlistView* picker = nullptr;
    int told = 0;
    int chosenSlot = -1;
};

class MlistViewTest : public ::testing::Test, protected beasttest::BeastFixture {
  protected:
    // The party is set before the hub starts, and owner, receiver and title are set before the
    // popup joins the hub. The title is given even without an owner, so the test without a
    // receiver can tell that the default title is shown instead.
    MlistView* open(const std::vector<std::string>& party, bool withOwner = true) {
        beasttest::setBeasts(party);
        start();
        receiver = eng::makeRef<Receiver>();
        eng::Ptr<MlistView> view = MlistView::create();
        if (withOwner) {
            view->owner = receiver.get();
            view->receiver = receiver.get();
        }
        view->titleText = "どの幻獣と入れ替えますか？";
        hub->addChild(view.get(), MlistView::kDepth, MlistView::kTag);
        receiver->picker = view.get();
        picker = view.get();
        h.advance(0.6f); // the list after 0.3 s, the buttons after the opening
        return picker;
    }
    eng::TableView* table() const {
        return dynamic_cast<eng::TableView*>(picker->getChildByTag(MlistView::kTableTag));
    }
    // A failed assertion here leaves only this helper, not the test that called it.
    void tapRow(int row) {
        eng::TableViewCell* cell = table()->cellAtIndex(row);
        ASSERT_NE(cell, nullptr);
        h.tap(eng::test::Harness::worldCenter(cell->getChildByTag(MlistView::kFrameTag)));
        h.stepFrames(2);
    }
    // A row counts as marked when its holder has the dot as a child. A missing cell or holder also
    // reads as unmarked.
    bool marked(int row) const {
        eng::TableViewCell* cell = table()->cellAtIndex(row);
        eng::Node* holder = cell ? cell->getChildByTag(MlistView::kHolderTag) : nullptr;
        return holder && holder->getChildByTag(MlistView::kDotTag);
    }
    eng::Color3B frameColour(int row) const {
        return table()->cellAtIndex(row)->getChildByTag(MlistView::kFrameTag)->getColor();
    }
    void tapOk() {
        h.tapPicture("sys/123.png");
        h.stepFrames(2);
    }

    eng::Ptr<Receiver> receiver;
    MlistView* picker = nullptr;
};

// Free beasts come first in party order, the busy ones after them, greyed.
TEST_F(MlistViewTest, FreeBeastsComeFirstAndBusyOnesAreGreyed) {
    // The party 1, 2, 3 is listed as 2, 1, 3: beast 2 is the only one without a state, and beasts
    // 1 and 3 keep their order behind it.
    open({beast(1, ",\"s\":1"), beast(2), beast(3, ",\"s\":4")});
    ASSERT_EQ(picker->rows().size(), 3u);
    EXPECT_EQ(picker->rows()[0]->x, 2);
    EXPECT_EQ(picker->rows()[1]->x, 1);
    EXPECT_EQ(picker->rows()[2]->x, 3);
    EXPECT_TRUE(h.hasText("ダンジョン探索中"));
    EXPECT_TRUE(h.hasText("beast3")); // state 4 shows its name and level
    EXPECT_TRUE(h.hasText("どの幻獣と入れ替えますか？"));
    EXPECT_EQ(frameColour(0), eng::colors::kWhite);
    EXPECT_EQ(frameColour(1), eng::Color3B(160, 160, 160));
    EXPECT_EQ(frameColour(2), eng::Color3B(160, 160, 160));

    tapRow(1);
    tapRow(2);
    EXPECT_EQ(picker->selectedIndex(), -1);
    tapOk();
    EXPECT_EQ(receiver->told, 0);
    EXPECT_EQ(picker->realParent(), hub); // still open
}

// Only the last tapped row stays marked; OK tells the receiver once and closes.
TEST_F(MlistViewTest, OkTellsTheReceiverOnceWithTheSelectedRow) {
    open({beast(1), beast(2), beast(3)});
    tapOk(); // nothing selected yet
    EXPECT_EQ(receiver->told, 0);
    tapRow(0);
    tapRow(1);
    EXPECT_FALSE(marked(0));
    EXPECT_TRUE(marked(1));
    EXPECT_EQ(frameColour(1), eng::Color3B(255, 215, 140));
    tapRow(1);
    EXPECT_EQ(picker->selectedIndex(), 1);
    // Two taps with no frame stepped in between: the second must not tell the receiver again.
    h.tapPicture("sys/123.png");
    h.tapPicture("sys/123.png");
    h.stepFrames(2);
    EXPECT_EQ(receiver->told, 1);
    // The value is the beast's x, not the row: row 1 holds beast 2.
    EXPECT_EQ(receiver->chosenSlot, 2);
    h.advance(0.5f);
    EXPECT_EQ(hub->getChildByTag(MlistView::kTag), nullptr);
}

TEST_F(MlistViewTest, CloseButtonClosesWithoutTellingTheReceiver) {
    open({beast(1), beast(2)});
    tapRow(0);
    h.tapPicture("sys/122.png");
    h.advance(0.5f);
    EXPECT_EQ(receiver->told, 0);
    EXPECT_EQ(hub->getChildByTag(MlistView::kTag), nullptr);
}

TEST_F(MlistViewTest, WithoutAReceiverThePopupStaysEmpty) {
    open({beast(1), beast(2)}, false);
    EXPECT_EQ(table(), nullptr);
    EXPECT_TRUE(picker->rows().empty());
    EXPECT_TRUE(h.hasText(MlistView::kDefaultTitle));
}

// States 1, 2 and 3 each bar the selection, as state 4 does in the first test.
TEST_F(MlistViewTest, EveryBeastBusyLeavesNothingToChoose) {
    open({beast(1, ",\"s\":1"), beast(2, ",\"s\":2"), beast(3, ",\"s\":3")});
    for (int row = 0; row < 3; ++row) tapRow(row);
    EXPECT_EQ(picker->selectedIndex(), -1);
    EXPECT_TRUE(h.hasText("幻獣討伐参加中"));
    EXPECT_TRUE(h.hasText("闘技場参加中"));
}

} // namespace
