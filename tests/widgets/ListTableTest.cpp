// The table that is its own data source: rows drawn from its functions, taps handed the row,
// the held row drawn pressed, rows changed and reloaded.
#include "widgets/ListTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ListCell.h"
#include "core/PopupView.h"
#include "core/QV.h"
#include "eng/LabelTTF.h"
#include "eng/Scene.h"
#include "eng/testing/Harness.h"
#include "support/TestArt.h"

namespace {

// Runs each test on an empty scene with one harness. rowsOf makes the functions a table draws
// from, show puts such a table on the stage and loads it, and the rows' tap function notes the
// index of a tapped row in tapped, which the tests then compare.
class ListTableTest : public ::testing::Test {
  protected:
    ListTableTest() {
        // The rows name only the plain frame. The "_o" frame is its pressed look, which the table
        // finds from that name, so both have to be registered before a row is held.
        testsupport::addFrame("row.001.png", 640, 100);
        testsupport::addFrame("row.001_o.png", 640, 100);
        scene = eng::Scene::create();
        h.run(scene.get());
    }
    // Rows named by `names`, each a frame and its name.
    ListTable::Rows rowsOf(std::vector<std::string>* names) {
        // The functions capture the pointer, not the strings, so they read the vector as it is at
        // each call. A test can change its names and reload, but the vector has to live as long as
        // the table asks for rows.
        ListTable::Rows rows;
        rows.count = [names] { return static_cast<int>(names->size()); };
        rows.cellSize = {640, 100};
        rows.build = [names](eng::TableViewCell* cell, int idx) {
            // {320, 50} is the middle of a 640 by 100 cell; the frame and the name share it, so a
            // tap on the text lands on the row as well.
            ListCell::addFrame(cell, "row.001.png", {320, 50});
            eng::Ptr<eng::LabelTTF> name = eng::LabelTTF::create((*names)[static_cast<size_t>(idx)], "", 20);
            name->setPosition({320, 50});
            cell->addChild(name);
        };
        rows.tap = [this](int idx, eng::TableViewCell*) { tapped.push_back(idx); };
        rows.pressedFrame = "row.001.png";
        return rows;
    }
    // Takes the rows by value and moves them into the table. The single frame after the load lets
    // the stage settle before a test looks for texts or taps them.
    eng::Ptr<ListTable> show(ListTable::Rows rows) {
        eng::Ptr<ListTable> table = ListTable::create(std::move(rows), {640, 400}, {0, 0});
        scene->addChild(table);
        table->reloadData();
        h.stepFrames(1);
        return table;
    }
    eng::test::Harness h;
    eng::Ptr<eng::Scene> scene;
    std::vector<int> tapped;
};

TEST_F(ListTableTest, DrawsRowsFromTheTopAndHandsATapItsRow) {
    std::vector<std::string> names = {"first", "second", "third"};
    eng::Ptr<ListTable> table = show(rowsOf(&names));
    // Three rows of 100 fill 300 of the 400 high view, so each name can be seen and tapped without
    // scrolling.
    for (const std::string& n : names) EXPECT_TRUE(h.hasText(n)) << n;
    EXPECT_TRUE(h.tapText("first"));
    EXPECT_TRUE(h.tapText("third"));
    // The taps on "first" and "third" give indexes 0 and 2. The extra parentheses keep the macro
    // from splitting the braced list at its comma.
    EXPECT_EQ(tapped, (std::vector<int>{0, 2}));

    // The same vector is refilled, so the table needs no new functions; the reload makes it ask
    // for the count again, now 1.
    names = {"only"};
    table->reloadData();
    h.stepFrames(1);
    EXPECT_TRUE(h.hasText("only"));
    EXPECT_FALSE(h.hasText("second"));
}

TEST_F(ListTableTest, TheHeldRowShowsItsPressedFrameOrTheScreensOwnPress) {
    std::vector<std::string> names = {"row"};
    eng::Ptr<ListTable> table = show(rowsOf(&names));
    // The label's parent is the cell, so this is the row's middle in world space. It stays right
    // for the later tap, as the reloaded table again has one row at the same place.
    eng::Vec2 at = h.findText("row")->getParent()->convertToWorldSpace({320, 50});
    // Down and up are sent apart, because the pressed frame can be seen only while the touch is
    // held.
    h.touchDown(at);
    EXPECT_TRUE(h.findPicture("row.001_o.png"));
    h.touchUp(at);
    EXPECT_TRUE(h.findPicture("row.001.png"));
    EXPECT_FALSE(h.findPicture("row.001_o.png"));

    // Captured by reference in the press function, so it has to outlive the taps made on these
    // rows.
    std::vector<bool> presses;
    ListTable::Rows own = rowsOf(&names);
    own.press = [&presses](eng::TableViewCell*, bool pressed) { presses.push_back(pressed); };
    // The new rows still carry pressedFrame from rowsOf, so the row has both ways to show a press
    // and the function has to win. The reload builds the row anew from them.
    table->setRows(std::move(own));
    table->reloadData();
    h.stepFrames(1);
    h.tap(at);
    // One tap calls the function twice: true as the touch goes down, false as it is lifted.
    EXPECT_EQ(presses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(h.findPicture("row.001_o.png")) << "the screen's own press replaces the frame's";
}

// A screen with a cell class of its own makes each row; a row it cannot make is built as usual.
TEST_F(ListTableTest, RowsOfTheScreensOwnCellKind) {
    class OwnCell : public eng::TableViewCell {
      public:
        // The press function below reads this name to tell a row made by the screen from one the
        // table made itself.
        const char* kindName() const override { return "OwnCell"; }
    };
    std::vector<std::string> names = {"own", "built"};
    ListTable::Rows rows = rowsOf(&names);
    rows.make = [](int idx) -> eng::Ptr<eng::TableViewCell> {
        // Null means that the screen has no cell for this row, and the table then falls back to
        // its own cell and the build function. Here row 0 comes from make and row 1 from build.
        if (idx != 0) return nullptr;
        eng::Ptr<eng::TableViewCell> cell = eng::initialized(new OwnCell());
        eng::Ptr<eng::LabelTTF> name = eng::LabelTTF::create("made", "", 20);
        name->setPosition({320, 50});
        cell->addChild(name);
        return cell;
    };
    std::vector<std::string> pressedKinds;
    rows.press = [&pressedKinds](eng::TableViewCell* cell, bool pressed) {
        // Only the going down is noted, so each tap adds one name, not two.
        if (pressed) pressedKinds.push_back(cell->kindName());
    };
    eng::Ptr<ListTable> table = show(std::move(rows));
    EXPECT_TRUE(h.hasText("made"));
    // Row 0 came from make, so build was not run for it and its entry "own" is not drawn.
    EXPECT_FALSE(h.hasText("own"));
    EXPECT_TRUE(h.hasText("built"));
    EXPECT_TRUE(h.tapText("made"));
    EXPECT_TRUE(h.tapText("built"));
    EXPECT_EQ(tapped, (std::vector<int>{0, 1}));
    EXPECT_EQ(pressedKinds, (std::vector<std::string>{"OwnCell", "TableViewCell"}));
}

// Rows over a screen's list: the entry is handed on, never one the list does not hold, and a tap
// that changes the list still has its entry.
TEST_F(ListTableTest, RowsOverAListHandOnOnlyItsEntries) {
    // ListTable::over reads this vector where it stands: the tap below empties it, and the count
    // after the reload is 0 without new rows being set.
    std::vector<std::string> names = {"first", "second"};
    std::vector<std::string> drawn, chosen;
    ListTable::Rows rows = ListTable::over(
        names, {640, 100},
        [&drawn](eng::TableViewCell* cell, const std::string& name, int idx) {
            // Entry and index are noted together, so the check also proves that the two belong to
            // each other: "second@1", not "second@0".
            drawn.push_back(name + "@" + std::to_string(idx));
            eng::Ptr<eng::LabelTTF> label = eng::LabelTTF::create(name, "", 20);
            label->setPosition({320, 50});
            cell->addChild(label);
        },
        [&](const std::string& name, int) {
            // The list is emptied before the name is used, on purpose. A reference into the list
            // would dangle by the next line, so the rows have to hand the tap an entry that
            // outlives the change.
            names.clear();
            chosen.push_back(name);
        });
    eng::Ptr<ListTable> table = show(std::move(rows));
    EXPECT_EQ(drawn, (std::vector<std::string>{"first@0", "second@1"}));
    // Index 5 of two entries still gives a cell, not null, and the draw function is not called for
    // it: drawn stays at two.
    EXPECT_TRUE(table->tableCellAtIndex(table.get(), 5)) << "a row past the list is an empty one";
    EXPECT_EQ(drawn.size(), 2u);
    EXPECT_TRUE(h.tapText("second"));
    EXPECT_EQ(chosen, (std::vector<std::string>{"second"}));
    table->reloadData();
    EXPECT_EQ(table->numberOfCells(), 0);
}

// A shown table stands where its place says, already loaded; without a parent there is none.
TEST_F(ListTableTest, AShownTableStandsAtItsPlaceLoaded) {
    std::vector<std::string> names = {"first", "second"};
    eng::Ptr<ListTable> table = ListTable::show(
        scene.get(), rowsOf(&names),
        {.viewSize = {640, 300}, .position = {0, 105}, .depth = 3, .tag = 9, .touchPriority = -131});
    ASSERT_TRUE(table);
    EXPECT_EQ(table->getParent(), scene.get());
    EXPECT_EQ(scene->getChildByTag(9), table.get());
    EXPECT_EQ(table->getZOrder(), 3);
    EXPECT_EQ(table->getViewSize(), (eng::Size{640, 300}));
    EXPECT_EQ(table->getPosition(), (eng::Vec2{0, 105}));
    EXPECT_EQ(table->getTouchPriority(), -131);
    // No reloadData is called here, so the text found after this frame shows that ListTable::show
    // loaded the rows itself.
    h.stepFrames(1);
    EXPECT_TRUE(h.hasText("second"));
    EXPECT_FALSE(ListTable::show(nullptr, rowsOf(&names), {.viewSize = {640, 300}}));
}

// A popup's list fills its body above the popup's own touch, at the popup's content place.
TEST_F(ListTableTest, APopupsListFillsItsBody) {
    eng::Ptr<PopupView> popup = PopupView::create();
    // The height and the touch priority are set before fillPopup, which takes the table's own size
    // and priority from them.
    popup->popupHeight = 600;
    popup->touchPriority = -140;
    scene->addChild(popup);
    std::vector<std::string> names = {"row"};
    eng::Ptr<ListTable> table = ListTable::fillPopup(popup.get(), rowsOf(&names), 7);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->getParent(), popup.get());
    EXPECT_EQ(table->getTag(), 7);
    EXPECT_EQ(table->getZOrder(), PopupView::kContentDepth);
    EXPECT_EQ(table->getViewSize(), (eng::Size{500, 600}));
    // Half of the 500 by 600 body to the left and down from the QV::cp origin, so the table's
    // middle falls on that origin.
    EXPECT_EQ(table->getPosition(), QV::cp(-250, -300));
    // One less than the popup's -140.
    EXPECT_EQ(table->getTouchPriority(), -141);
    EXPECT_EQ(table->numberOfCells(), 1);
    EXPECT_FALSE(ListTable::fillPopup(nullptr, rowsOf(&names)));
}

// A screen that keeps its records and draws and takes its rows with its own functions.
struct NamesScreen {
    void build(eng::TableViewCell* cell, const std::string& name) {
        eng::Ptr<eng::LabelTTF> label = eng::LabelTTF::create(name, "", 20);
        label->setPosition({320, 50});
        cell->addChild(label);
    }
    void tap(int idx) { tapped.push_back(idx); }
    // The functions capture this and over follows names in place, so the screen has to stay where
    // it is for as long as a table uses the rows. Without withTap an empty std::function is handed
    // over, which stands for no tap at all.
    ListTable::Rows rows(bool withTap) {
        return ListTable::over(
            names, {640, 100},
            [this](eng::TableViewCell* cell, const std::string& name, int) { build(cell, name); },
            withTap ? [this](const std::string&, int idx) { tap(idx); }
                    : std::function<void(const std::string&, int)>{});
    }
    // Declared before tapped, as the test fills the screen in this order with braces.
    std::vector<std::string> names;
    std::vector<int> tapped;
};

TEST_F(ListTableTest, RowsOverAScreensListFollowItAndReachItsFunctions) {
    NamesScreen screen{{"first"}, {}};
    eng::Ptr<ListTable> table = show(screen.rows(true));
    EXPECT_TRUE(h.hasText("first"));
    screen.names = {"first", "second"};
    table->reloadData();
    h.stepFrames(1);
    EXPECT_TRUE(h.tapText("second"));
    EXPECT_EQ(screen.tapped, (std::vector<int>{1}));

    // The tap on "first" still finds its text, but with no function to reach, the list keeps the
    // single 1 from before.
    table->setRows(screen.rows(false));
    table->reloadData();
    h.stepFrames(1);
    EXPECT_TRUE(h.tapText("first"));
    EXPECT_EQ(screen.tapped, (std::vector<int>{1})) << "rows without a tap function take none";
}

TEST_F(ListTableTest, WithoutFunctionsItShowsNothingAndTakesNoTap) {
    // Rows with no count function count as 0 rows instead of calling an empty function.
    eng::Ptr<ListTable> table = show(ListTable::Rows{});
    EXPECT_EQ(table->numberOfCells(), 0);
    ListTable::Rows negative;
    // A count below zero is read as 0, so -3 gives an empty table.
    negative.count = [] { return -3; };
    table->setRows(std::move(negative));
    table->reloadData();
    EXPECT_EQ(table->numberOfCells(), 0);
}

} // namespace
