// Table rows: a parked cell comes back emptied and only for its own kind of row, and the row
// frame swaps to its pressed picture and back.
#include "core/ListCell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetTestKit.h"
#include "eng/Scene.h"
#include "eng/testing/Harness.h"

namespace {

// Rows of two kinds; each row built through ListCell::take with one child of its own.
class Rows : public eng::TableViewDataSource {
  public:
    // The rows follow `kinds`, so a test changes the table by editing that vector and calling
    // `reloadData`.
    int numberOfCellsInTableView(eng::TableView*) override { return static_cast<int>(kinds.size()); }
    eng::Size tableCellSizeForIndex(eng::TableView*, int) override { return {640, 100}; }
    eng::Ptr<eng::TableViewCell> tableCellAtIndex(eng::TableView* table, int idx) override {
        eng::Ptr<eng::TableViewCell> cell = ListCell::take(table, kinds[static_cast<size_t>(idx)]);
        // A reused cell that was not emptied would end up with two children here, which is how the
        // test notices old content.
        cell->addChild(eng::Node::create());
        made.push_back(cell.get());
        return cell;
    }
    std::vector<std::string> kinds;
    // The cells in the order they were asked for, as plain pointers that are compared to see
    // whether a cell was reused; they own nothing.
    std::vector<eng::TableViewCell*> made;
};

class ListCellTest : public ::testing::Test {
  protected:
    ListCellTest() {
        widgettest::addFrame("row.001.png", 640, 100);
        widgettest::addFrame("row.001_o.png", 640, 100);
        scene = eng::Scene::create();
        table = eng::TableView::create(&rows, {640, 400});
        scene->addChild(table);
        h.run(scene.get());
    }
    eng::test::Harness h;
    // Declared before `table`, which is given its address, so it is destroyed after the table.
    Rows rows;
    eng::Ptr<eng::Scene> scene;
    eng::Ptr<eng::TableView> table;
};

TEST_F(ListCellTest, ReusesAParkedCellOfTheSameKindEmptied) {
    rows.kinds = {"a", "b"};
    table->reloadData();
    ASSERT_EQ(rows.made.size(), 2u);
    // A copy, because `made` is cleared before the second load fills it again.
    const std::vector<eng::TableViewCell*> first = rows.made;
    rows.made.clear();
    rows.kinds = {"b", "a"}; // the kinds change rows: each row takes the other row's old cell
    table->reloadData();
    ASSERT_EQ(rows.made.size(), 2u);
    // Row 0 now wants kind "b", which only the old row 1 had, so the match goes by kind and not by
    // row.
    EXPECT_EQ(rows.made[0], first[1]);
    EXPECT_EQ(rows.made[1], first[0]);
    for (eng::TableViewCell* cell : rows.made) {
        EXPECT_EQ(cell->getChildrenCount(), 1u) << "old content left on " << cell->getIdentifier();
    }
    EXPECT_EQ(rows.made[0]->getIdentifier(), "b");
}

TEST_F(ListCellTest, WithoutATableANewNamedCell) {
    // With no table there are no parked cells to look through, so a fresh one is made and still
    // gets its name.
    eng::Ptr<eng::TableViewCell> cell = ListCell::take(nullptr, "kind");
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->getIdentifier(), "kind");
    EXPECT_EQ(cell->getChildrenCount(), 0u);
}

TEST_F(ListCellTest, FrameShowsItsPressedPictureWhileHeld) {
    eng::Ptr<eng::TableViewCell> cell = ListCell::take(table.get());
    eng::Ptr<eng::Sprite> frame = ListCell::addFrame(cell.get(), "row.001.png", {320, 50}, 3);
    ASSERT_TRUE(frame);
    // `highlight` is given only the cell, so it depends on this tag to find the frame.
    EXPECT_EQ(cell->getChildByTag(ListCell::kFrameTag), frame.get());
    EXPECT_EQ(frame->getZOrder(), 3);
    const struct {
        bool pressed;
        const char* shown;
    } steps[] = {{true, "row.001_o.png"}, {false, "row.001.png"}, {true, "row.001_o.png"}};
    // The pressed name is the normal one with "_o" before the extension. Callers pass the normal
    // name both times, and the third step shows that a frame can be pressed again after a release.
    for (const auto& step : steps) {
        ListCell::highlight(cell.get(), "row.001.png", step.pressed);
        ASSERT_TRUE(frame->getSpriteFrame());
        EXPECT_EQ(frame->getSpriteFrame()->getName(), step.shown) << "pressed " << step.pressed;
    }
    // A missing frame picture adds nothing, and rows without a frame ignore the highlight.
    eng::Ptr<eng::TableViewCell> bare = ListCell::take(nullptr);
    // The result is null when the frame is missing, and the cell stays usable without it.
    EXPECT_FALSE(ListCell::addFrame(bare.get(), "row.missing.png", {0, 0}));
    EXPECT_EQ(bare->getChildrenCount(), 0u);
    ListCell::highlight(bare.get(), "row.001.png", true);
    // A null cell is accepted, so callers can highlight a row that currently has no cell.
    ListCell::highlight(nullptr, "row.001.png", true);
}

TEST_F(ListCellTest, AFrameThatIsAPictureFileSwapsToItsPressedFile) {
    widgettest::addPicture("row/002.png", 640, 100);
    widgettest::addPicture("row/002_o.png", 640, 100);
    eng::Ptr<eng::TableViewCell> cell = ListCell::take(table.get());
    eng::Ptr<eng::Sprite> frame = eng::Sprite::create("row/002.png");
    ASSERT_TRUE(frame);
    // The sprite is made from a file by hand, so it must be given the frame tag itself, or
    // `highlight` would not find it.
    cell->addChild(frame, 0, ListCell::kFrameTag);
    // `findPicture` searches the running scene, so the cell has to be part of it.
    scene->addChild(cell);
    ListCell::highlight(cell.get(), "row/002.png", true);
    EXPECT_TRUE(h.findPicture("row/002_o.png"));
    ListCell::highlight(cell.get(), "row/002.png", false);
    EXPECT_TRUE(h.findPicture("row/002.png"));
    EXPECT_FALSE(h.findPicture("row/002_o.png"));
}

} // namespace
