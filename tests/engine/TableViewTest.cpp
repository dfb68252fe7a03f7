// The table view over the scroll view: rows in view only, reuse of parked cells, highlight and
// touch of a row without scrolling, reload, and the spring back after an over-drag. Everything
// is driven through the dispatcher's touches and the frame loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "eng/Director.h"
#include "eng/Scene.h"
#include "eng/TableView.h"
#include "eng/testing/AllocationCounter.h"
#include "eng/testing/Harness.h"

using namespace eng;

namespace {

using Order = TableView::VerticalFillOrder;

// View 400 x 300 at (100, 200): world x 100-500, y 200-500. Rows 100 high unless set otherwise.
constexpr Vec2 kViewOrigin{100, 200};
constexpr Size kView{400, 300};
constexpr float kRow = 100;

class Rows : public TableViewDataSource, public TableViewDelegate {
  public:
    int count = 20;
    std::vector<float> heights; // per row when set
    int created = 0;
    std::vector<std::string> log;
    bool kinds = false; // even rows "even" cells, odd rows "odd" cells
    std::function<void(TableView*)> onTouched;

    int numberOfCellsInTableView(TableView*) override { return count; }
    Size tableCellSizeForIndex(TableView*, int idx) override {
        return {kView.width, idx < static_cast<int>(heights.size()) ? heights[idx] : kRow};
    }
    Ptr<TableViewCell> tableCellAtIndex(TableView* table, int idx) override {
        const char* kind = idx % 2 ? "odd" : "even";
        Ptr<TableViewCell> cell = kinds ? table->dequeueCell(kind) : table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            if (kinds) cell->setIdentifier(kind);
            ++created;
        }
        return cell;
    }
    void tableCellTouched(TableView* t, TableViewCell* c) override {
        log.push_back("touch:" + std::to_string(c->getIdx()));
        if (onTouched) onTouched(t);
    }
    void tableCellHighlight(TableView*, TableViewCell* c) override {
        log.push_back("hl:" + std::to_string(c->getIdx()));
    }
    void tableCellUnhighlight(TableView*, TableViewCell* c) override {
        log.push_back("unhl:" + std::to_string(c->getIdx()));
    }
};

class TableViewTest : public ::testing::Test {
  protected:
    void open(Order order) {
        table_ = TableView::create(&rows_, kView);
        table_->setDelegate(&rows_);
        table_->setVerticalFillOrder(order);
        table_->setPosition(kViewOrigin);
        table_->setTouchPriority(-130);
        table_->reloadData();
        Ptr<Scene> scene = Scene::create();
        scene->addChild(table_.get());
        h_.run(scene.get());
    }
    // Drags with the finger, then holds it still before lifting so that nothing is thrown.
    void dragAndHold(Vec2 from, Vec2 to) {
        h_.touchDown(from);
        for (int i = 1; i <= 10; ++i) {
            h_.touchMove(from + (to - from) * (i / 10.0f));
            h_.stepFrames(1);
        }
        h_.stepFrames(10);
        h_.touchUp(to);
        settle();
    }
    void settle() {
        ASSERT_TRUE(h_.runUntil([&] { return !table_->isScrolling(); }, 300));
    }
    // Number of points the content has been scrolled down from its top.
    float scrolledFromTop() const { return table_->getContentOffset().y - table_->minContainerOffset().y; }
    bool withinLimits() const {
        Vec2 o = table_->getContentOffset(), lo = table_->minContainerOffset(),
             hi = table_->maxContainerOffset();
        return o.x >= lo.x && o.x <= hi.x && o.y >= lo.y && o.y <= hi.y;
    }
    std::vector<int> shownRows() const {
        std::vector<int> out;
        for (Node* c : table_->getContainer()->getChildren())
            out.push_back(static_cast<TableViewCell*>(c)->getIdx());
        std::sort(out.begin(), out.end());
        return out;
    }

    test::Harness h_;
    Rows rows_;
    Ptr<TableView> table_;
};

// Scrolling through all twenty rows keeps only the rows in view as children and builds no more
// cells than fit in the view at once (plus the one that half shows at each end).
TEST_F(TableViewTest, RowsInViewOnlyAndCellsAreReused) {
    open(Order::TopDown);
    EXPECT_EQ(shownRows(), (std::vector<int>{0, 1, 2}));
    EXPECT_NE(table_->cellAtIndex(2), nullptr);
    EXPECT_EQ(table_->cellAtIndex(3), nullptr);

    for (int i = 0; i < 8; ++i) dragAndHold({300, 220}, {300, 480});
    ASSERT_TRUE(withinLimits());
    EXPECT_FLOAT_EQ(scrolledFromTop(), 1700); // at the end
    EXPECT_EQ(shownRows(), (std::vector<int>{17, 18, 19}));
    EXPECT_EQ(table_->cellAtIndex(0), nullptr);
    EXPECT_LE(rows_.created, 4);

    // A cell in view sits where its row is: row 18's top is 100 below the view's top.
    TableViewCell* c = table_->cellAtIndex(18);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getIdx(), 18);
    EXPECT_FLOAT_EQ(c->convertToWorldSpace({0, kRow}).y, kViewOrigin.y + kView.height - kRow);
}

// The cell touched is the row under the finger, for both fill orders and for a list shorter
// than the view (which sits at the view's top).
struct TapCase {
    Order order;
    int count;
    float y; // world point tapped
    int row; // expected row, -1 for none
};

class TableTapTest : public TableViewTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TableTapTest, TapWithoutScrollTouchesTheRowUnderTheFinger) {
    const TapCase& c = GetParam();
    rows_.count = c.count;
    open(c.order);
    h_.tap({300, c.y});
    if (c.row < 0) {
        EXPECT_TRUE(rows_.log.empty());
    } else {
        std::string r = std::to_string(c.row);
        EXPECT_EQ(rows_.log, (std::vector<std::string>{"hl:" + r, "unhl:" + r, "touch:" + r}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    FillOrders, TableTapTest,
    ::testing::Values(TapCase{Order::TopDown, 20, 480, 0}, TapCase{Order::TopDown, 20, 250, 2},
                      TapCase{Order::BottomUp, 20, 220, 0}, TapCase{Order::BottomUp, 20, 450, 2},
                      // Two rows: top-down shows row 0 then 1 from the top, bottom-up row 1 then 0.
                      TapCase{Order::TopDown, 2, 480, 0}, TapCase{Order::TopDown, 2, 320, 1},
                      TapCase{Order::BottomUp, 2, 480, 1}, TapCase{Order::BottomUp, 2, 320, 0},
                      TapCase{Order::TopDown, 2, 250, -1}),
    [](const auto& param) {
        const TapCase& c = param.param;
        return std::string(c.order == Order::TopDown ? "TopDown" : "BottomUp") + std::to_string(c.count) +
               "RowsAtY" + std::to_string(static_cast<int>(c.y));
    });

// A touch that moves the content past the drag threshold is a scroll: the row is unhighlighted
// as soon as the content moves and never counts as touched, even if the finger comes back.
struct DragCase {
    const char* name;
    std::vector<float> path; // finger y after each frame, starting from 330
    bool touched;
};

class TableDragTest : public TableViewTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(TableDragTest, OnlyATouchThatDidNotScrollTouchesTheRow) {
    open(Order::TopDown);
    h_.touchDown({300, 330}); // row 1
    for (float y : GetParam().path) {
        h_.touchMove({300, y});
        h_.stepFrames(1);
    }
    h_.touchUp({300, GetParam().path.empty() ? 330 : GetParam().path.back()});
    h_.stepFrames(1);
    std::vector<std::string> expected{"hl:1", "unhl:1"};
    if (GetParam().touched) expected.push_back("touch:1");
    EXPECT_EQ(rows_.log, expected);
}

INSTANTIATE_TEST_SUITE_P(Moves, TableDragTest,
                         ::testing::Values(DragCase{"still", {}, true},
                                           DragCase{"wiggle", {333, 327, 332}, true},
                                           DragCase{"scroll", {340, 360, 390}, false},
                                           DragCase{"scrollAndBack", {350, 380, 350, 330}, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(TableViewTest, UnhighlightsWhenTheTouchTurnsIntoAScroll) {
    open(Order::TopDown);
    h_.touchDown({300, 330});
    EXPECT_EQ(rows_.log, (std::vector<std::string>{"hl:1"}));
    h_.touchMove({300, 335});
    h_.stepFrames(1);
    EXPECT_EQ(rows_.log.size(), 1u) << "still within the threshold";
    h_.touchMove({300, 380});
    h_.stepFrames(1);
    EXPECT_EQ(rows_.log, (std::vector<std::string>{"hl:1", "unhl:1"}));
    EXPECT_TRUE(table_->isDragging());
    EXPECT_TRUE(table_->isTouchMoved());
    h_.touchUp({300, 380});
    EXPECT_FALSE(table_->isDragging());
    EXPECT_EQ(rows_.log.size(), 2u);
}

// Reloading keeps the distance from row 0's edge where the new content allows it, and never
// leaves the offset outside the new limits.
struct ReloadCase {
    const char* name;
    int newCount;
    float scrolled; // from the top, after the reload
    int firstShown;
};

class TableReloadTest : public TableViewTest, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(TableReloadTest, ReloadKeepsTheOffsetWithinTheNewLimits) {
    open(Order::TopDown);
    for (int i = 0; i < 8; ++i) dragAndHold({300, 220}, {300, 480});
    ASSERT_FLOAT_EQ(scrolledFromTop(), 1700);
    rows_.count = GetParam().newCount;
    table_->reloadData();
    EXPECT_TRUE(withinLimits());
    EXPECT_FLOAT_EQ(scrolledFromTop(), GetParam().scrolled);
    ASSERT_FALSE(shownRows().empty());
    EXPECT_EQ(shownRows().front(), GetParam().firstShown);
    // The rows shown are the ones under the view: the first one's top is at the view's top.
    TableViewCell* first = table_->cellAtIndex(GetParam().firstShown);
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->convertToWorldSpace({0, kRow}).y, kViewOrigin.y + kView.height);
}

INSTANTIATE_TEST_SUITE_P(Counts, TableReloadTest,
                         ::testing::Values(ReloadCase{"same", 20, 1700, 17}, ReloadCase{"more", 40, 1700, 17},
                                           ReloadCase{"fewer", 5, 200, 2},
                                           ReloadCase{"shorterThanView", 1, 0, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(TableViewTest, ReloadToNoRowsEmptiesTheContainer) {
    open(Order::TopDown);
    rows_.count = 0;
    table_->reloadData();
    EXPECT_TRUE(shownRows().empty());
    EXPECT_TRUE(withinLimits());
    h_.tap({300, 480});
    EXPECT_TRUE(rows_.log.empty());
}

// Pulled past either end, the content springs back to exactly that limit once released, whether
// the finger was held still or thrown.
struct BounceCase {
    const char* name;
    float fromY, toY;
    bool thrown;
    float scrolled; // from the top, once settled
};

class TableBounceTest : public TableViewTest, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(TableBounceTest, OverDragSpringsBackToTheLimit) {
    const BounceCase& c = GetParam();
    rows_.count = 5; // 500 of content in a 300 view: 200 to scroll
    open(Order::TopDown);
    if (c.thrown) {
        h_.drag({300, c.fromY}, {300, c.toY}, 0.1f);
    } else {
        h_.touchDown({300, c.fromY});
        for (int i = 1; i <= 10; ++i) {
            h_.touchMove({300, c.fromY + (c.toY - c.fromY) * (i / 10.0f)});
            h_.stepFrames(1);
        }
        EXPECT_FALSE(withinLimits()) << "a bouncing table follows the finger past its end";
        h_.touchUp({300, c.toY});
    }
    settle();
    EXPECT_TRUE(withinLimits());
    EXPECT_FLOAT_EQ(scrolledFromTop(), c.scrolled);
}

INSTANTIATE_TEST_SUITE_P(Ends, TableBounceTest,
                         ::testing::Values(BounceCase{"pastTopHeld", 450, 300, false, 0},
                                           BounceCase{"pastTopThrown", 450, 300, true, 0},
                                           BounceCase{"pastBottomHeld", 210, 490, false, 200},
                                           BounceCase{"pastBottomThrown", 210, 490, true, 200}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(TableViewTest, WithoutBounceTheDragStopsAtTheLimit) {
    rows_.count = 5;
    open(Order::TopDown);
    table_->setBounceable(false);
    h_.touchDown({300, 210});
    for (float y : {230.f, 300.f, 400.f, 495.f}) { // 285 of travel against 200 to scroll
        h_.touchMove({300, y});
        h_.stepFrames(1);
        EXPECT_TRUE(withinLimits());
    }
    h_.touchUp({300, 495});
    settle();
    EXPECT_FLOAT_EQ(scrolledFromTop(), 200);
}

// A touch outside the view, or on a hidden table, goes on to the handlers behind it.
TEST_F(TableViewTest, TakesOnlyTouchesInsideItsVisibleRectangle) {
    open(Order::TopDown);
    h_.tap({300, 520});
    h_.tap({90, 480});
    EXPECT_TRUE(rows_.log.empty());
    h_.stage()->setVisible(false);
    h_.tap({300, 480});
    EXPECT_TRUE(rows_.log.empty());
}

TEST_F(TableViewTest, RowsOfDifferentHeightsArePlacedEndToEnd) {
    rows_.count = 4;
    rows_.heights = {50, 150, 60, 200};
    open(Order::TopDown);
    h_.tap({300, 480}); // row 0: 450-500
    h_.tap({300, 400}); // row 1: 300-450
    h_.tap({300, 260}); // row 2: 240-300
    EXPECT_EQ(rows_.log, (std::vector<std::string>{"hl:0", "unhl:0", "touch:0", "hl:1", "unhl:1", "touch:1",
                                                   "hl:2", "unhl:2", "touch:2"}));
    EXPECT_EQ(shownRows(), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(TableViewTest, ReusedCellsKeepTheirKind) {
    rows_.kinds = true;
    open(Order::TopDown);
    for (int i = 0; i < 8; ++i) dragAndHold({300, 220}, {300, 480});
    ASSERT_EQ(shownRows(), (std::vector<int>{17, 18, 19}));
    for (int idx : {17, 18, 19})
        EXPECT_EQ(table_->cellAtIndex(idx)->getIdentifier(), idx % 2 ? "odd" : "even");
    EXPECT_LE(rows_.created, 6);
}

// Screens rebuild their list, or drop the table, from the touch callback.
TEST_F(TableViewTest, TheDelegateMayReloadOrRemoveTheTableWhenARowIsTouched) {
    open(Order::TopDown);
    rows_.onTouched = [&](TableView* t) {
        rows_.count = 3;
        t->reloadData();
    };
    h_.tap({300, 330});
    EXPECT_EQ(shownRows(), (std::vector<int>{0, 1, 2}));
    rows_.onTouched = [](TableView* t) { t->removeFromParent(); };
    table_.reset(); // the scene holds the last reference
    h_.tap({300, 330});
    EXPECT_EQ(rows_.log.back(), "touch:1");
    EXPECT_EQ(h_.stage()->getChildrenCount(), 0u);
    h_.tap({300, 330}); // nothing takes it any more
    EXPECT_EQ(rows_.log.back(), "touch:1");
    EXPECT_EQ(rows_.log.size(), 6u);
}

// Once a fling has glided out, the frame loop does no work for the table.
TEST_F(TableViewTest, IdleFramesAllocateNothing) {
    open(Order::TopDown);
    h_.drag({300, 220}, {300, 400}, 0.1f);
    settle();
    eng::test::AllocationScope allocations;
    h_.stepFrames(60);
    EXPECT_EQ(allocations.count(), 0);
}

} // namespace
