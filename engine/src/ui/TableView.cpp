/*
 * Shows a long list of rows while keeping cells only for those in view. reloadData asks the data
 * source for the row sizes and turns them into running start positions, which layoutCells searches
 * for the visible range on each scroll. Rows that leave the range are parked for reuse and those
 * that enter are fetched from the source. used_ stays sorted by row index, which the binary
 * searches need. Touches scroll through the base class, and a release without a drag is reported
 * as a tap on the row.
 */
#include "eng/TableView.h"

#include <algorithm>
#include <cmath>

#include "eng/Touch.h"

namespace eng {

namespace {
// A NaN, infinite or negative length becomes zero, so the start positions never decrease and stay
// searchable.
float validLength(float v) {
    return std::isfinite(v) && v > 0 ? v : 0;
}
} // namespace

Ptr<TableView> TableView::create(TableViewDataSource* source, Size viewSize, Node* container) {
    Ptr<TableView> t = makeRef<TableView>();
    t->source_ = source;
    return t->initWithViewSize(viewSize, container) ? t : nullptr;
}

void TableView::setDelegate(TableViewDelegate* d) {
    tableDelegate_ = d;
    // The base class keeps its own delegate pointer, used for scroll events, so both have to be
    // set.
    ScrollView::setDelegate(d);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == fillOrder_) return;
    fillOrder_ = order;
    if (count_ > 0) reloadData();
}

// --- rows ---

void TableView::reloadData() {
    // The data source is in the middle of supplying a cell, and a reload now would change the
    // lists under fetchCell. The request is remembered, and layoutCells or updateCellAtIndex
    // carries it out afterwards.
    if (asking_) {
        reloadPending_ = true;
        return;
    }
    Ptr<TableView> keep(this);
    const bool vertical = isVerticalLayout();
    const bool topDown = vertical && fillOrder_ == VerticalFillOrder::TopDown;
    Vec2 offset = getContentOffset();
    // A top-down table keeps its distance from the top, where row 0 is.
    const float fromTop = offset.y - minContainerOffset().y;

    parkAllCells();
    count_ = source_ ? std::max(0, source_->numberOfCellsInTableView(this)) : 0;
    sizes_.resize(static_cast<size_t>(count_));
    // There is one entry more than there are rows, so each row also has an end: heights 40, 60 and
    // 50 give 0, 40, 100 and 150, the last being the total.
    starts_.assign(static_cast<size_t>(count_) + 1, 0);
    for (int i = 0; i < count_; ++i) {
        Size s = source_->tableCellSizeForIndex(this, i);
        s = {validLength(s.width), validLength(s.height)};
        sizes_[i] = s;
        starts_[i + 1] = starts_[i] + (vertical ? s.height : s.width);
    }
    const float total = starts_.back();
    const Size view = getViewSize();
    // Resizing clamps the offset and can trigger a layout. It is held back, as the offset is not
    // restored yet and cells would be fetched for the wrong rows.
    reloading_ = true;
    setContentSize(vertical ? Size(view.width, total) : Size(total, view.height));
    reloading_ = false;
    // With a view of 100, content of 300 and an offset of -150, the distance from the top is 50.
    // If the content grows to 500 the lower limit becomes -400 and the offset -350, so the same
    // distance is kept.
    if (topDown) offset.y = minContainerOffset().y + fromTop;
    setContentOffset(offset, false);
    // Needed even after setContentOffset, which triggers no layout when the offset is unchanged,
    // while all cells have been parked above.
    layoutCells();
}

void TableView::updateCellAtIndex(int idx) {
    if (idx < 0 || idx >= count_ || asking_) return;
    auto it = std::lower_bound(used_.begin(), used_.end(), idx,
                               [](const Ptr<TableViewCell>& c, int i) { return c->getIdx() < i; });
    if (it == used_.end() || (*it)->getIdx() != idx) return;
    // Parking comes first, so the data source can dequeue this very cell for the new content. A
    // row that is not shown needs nothing, as it is fetched when it scrolls in.
    parkCell(static_cast<size_t>(it - used_.begin()));
    fetchCell(idx);
    if (reloadPending_) {
        reloadPending_ = false;
        reloadData();
    }
}

TableViewCell* TableView::cellAtIndex(int idx) const {
    auto it = std::lower_bound(used_.begin(), used_.end(), idx,
                               [](const Ptr<TableViewCell>& c, int i) { return c->getIdx() < i; });
    return it != used_.end() && (*it)->getIdx() == idx ? it->get() : nullptr;
}

// The caller takes over the reference to the most recently parked cell. Null means that none is
// parked and the source has to make one.
Ptr<TableViewCell> TableView::dequeueCell() {
    if (parked_.empty()) return nullptr;
    Ptr<TableViewCell> c = std::move(parked_.back());
    parked_.pop_back();
    return c;
}

Ptr<TableViewCell> TableView::dequeueCell(std::string_view identifier) {
    // Searches from the newest cell back; the test before the decrement keeps the unsigned index
    // from wrapping.
    for (size_t i = parked_.size(); i-- > 0;) {
        if (parked_[i]->getIdentifier() != identifier) continue;
        Ptr<TableViewCell> c = std::move(parked_[i]);
        parked_.erase(parked_.begin() + static_cast<std::ptrdiff_t>(i));
        return c;
    }
    return nullptr;
}

float TableView::distanceFromStart(Vec2 p) const {
    if (!isVerticalLayout()) return p.x;
    // Rows are measured from the top but y from the bottom: in content 300 high, y = 290 is 10
    // from the start.
    if (fillOrder_ == VerticalFillOrder::TopDown) return getContentSize().height - p.y;
    return p.y;
}

int TableView::indexAtDistance(float d) const {
    if (count_ == 0 || d < 0 || d >= starts_.back()) return -1;
    // A boundary belongs to the later row: with starts 0, 40, 100 and 150, a distance of 40 gives
    // row 1. Rows of zero length are passed over.
    auto it = std::upper_bound(starts_.begin(), starts_.end(), d);
    return static_cast<int>(it - starts_.begin()) - 1;
}

void TableView::onScrolled() {
    layoutCells();
}

// Parks the rows that left the view and asks for those that entered it. Runs on every change of
// the offset, so it costs the rows in view plus two binary searches.
void TableView::layoutCells() {
    if (reloading_ || asking_) return;
    if (count_ == 0) {
        parkAllCells();
        return;
    }
    const Vec2 offset = getContentOffset();
    const Size view = getViewSize();
    float d0, d1;
    if (!isVerticalLayout()) {
        d0 = -offset.x;
        d1 = d0 + view.width;
    } else if (fillOrder_ == VerticalFillOrder::TopDown) {
        const float h = getContentSize().height;
        // Content 300 high, a view of 100 and an offset of -150 give a visible range from 50 to
        // 150.
        d0 = h - (view.height - offset.y);
        d1 = h + offset.y;
    } else {
        d0 = -offset.y;
        d1 = d0 + view.height;
    }
    // With starts 0, 40, 100 and 150, the range 50 to 150 gives rows 1 to 2. A row that begins
    // exactly at the end of the view is left out. Overscroll before the start clamps to row 0, and
    // past the end first exceeds last, so nothing is fetched.
    const int first = std::max(
        0, static_cast<int>(std::upper_bound(starts_.begin(), starts_.end(), d0) - starts_.begin()) - 1);
    const int last = std::min(
        count_ - 1,
        static_cast<int>(std::lower_bound(starts_.begin(), starts_.end(), d1) - starts_.begin()) - 1);

    // Going backwards keeps the indices still to be visited valid after an erase. Parking before
    // fetching lets the new rows reuse these cells.
    for (size_t i = used_.size(); i-- > 0;) {
        if (i >= used_.size()) continue; // a cell's exit may have changed the list
        int idx = used_[i]->getIdx();
        if (idx < first || idx > last) parkCell(i);
    }
    for (int idx = first; idx <= last; ++idx)
        if (!cellAtIndex(idx)) fetchCell(idx);
    if (reloadPending_) {
        reloadPending_ = false;
        reloadData();
    }
}

void TableView::fetchCell(int idx) {
    if (!source_) return;
    Ptr<TableView> keep(this);
    // While this is set, reloadData is postponed and layoutCells returns at once, so used_ is not
    // rearranged while the source runs.
    asking_ = true;
    Ptr<TableViewCell> cell = source_->tableCellAtIndex(this, idx);
    asking_ = false;
    if (!cell || idx >= count_) return;
    // A data source that hands back a parked or shown cell without dequeueing it still gets one
    // list entry per cell.
    std::erase_if(parked_, [&](const Ptr<TableViewCell>& c) { return c.get() == cell.get(); });
    std::erase_if(used_, [&](const Ptr<TableViewCell>& c) { return c.get() == cell.get(); });
    // Index, size and position are set before the cell joins the container, and the sorted insert
    // below compares by that index.
    placeCell(cell.get(), idx);
    Node* container = getContainer();
    if (cell->realParent() != container) {
        cell->removeFromParent(false);
        container->addChild(cell.get());
    }
    auto at = std::lower_bound(used_.begin(), used_.end(), idx,
                               [](const Ptr<TableViewCell>& c, int i) { return c->getIdx() < i; });
    used_.insert(at, std::move(cell));
}

void TableView::placeCell(TableViewCell* cell, int idx) {
    const Size s = sizes_[static_cast<size_t>(idx)];
    Vec2 origin;
    if (!isVerticalLayout())
        origin = {starts_[idx], 0};
    else if (fillOrder_ == VerticalFillOrder::TopDown)
        origin = {0, getContentSize().height - starts_[idx + 1]};
    else
        origin = {0, starts_[idx]};
    cell->setIdx(idx);
    cell->setContentSize(s);
    // Adding the anchor offset puts the cell's lower left corner on origin whatever its anchor is.
    // In a top-down table 150 high, the row from 40 to 100 has its origin at y = 150 - 100 = 50.
    cell->setPosition(origin + cell->getAnchorPointInPoints());
}

// A parked cell leaves the container without cleanup: its actions wait, paused, for its reuse.
void TableView::parkCell(size_t usedIndex) {
    Ptr<TableViewCell> cell = std::move(used_[usedIndex]);
    // The entry goes before the cell leaves its parent, because code that runs on the cell's exit
    // may change the list.
    used_.erase(used_.begin() + static_cast<std::ptrdiff_t>(usedIndex));
    // A touched row that scrolls out is forgotten, so its release reports no tap.
    if (touchedCell_ == cell.get()) touchedCell_ = nullptr;
    cell->removeFromParent(false);
    cell->reset();
    parked_.push_back(std::move(cell));
}

void TableView::parkAllCells() {
    while (!used_.empty()) parkCell(used_.size() - 1);
}

// --- touches ---

bool TableView::onTouchBegan(Touch& touch) {
    if (!ScrollView::onTouchBegan(touch)) return false;
    Ptr<TableView> keep(this);
    // Container space already includes the scroll offset, so the point maps straight to a row.
    int idx = indexAtDistance(distanceFromStart(getContainer()->convertToNodeSpace(touch.location)));
    touchedCell_ = idx >= 0 ? cellAtIndex(idx) : nullptr;
    if (touchedCell_ && tableDelegate_) {
        // The delegate may reload the table during the call, and this reference keeps the cell
        // alive until it returns.
        Ptr<TableViewCell> cell(touchedCell_);
        tableDelegate_->tableCellHighlight(this, cell.get());
    }
    return true;
}

void TableView::onTouchMoved(Touch& touch) {
    Ptr<TableView> keep(this);
    ScrollView::onTouchMoved(touch);
    // Once the finger has dragged, the touch is a scroll: the highlight goes and the release will
    // find no touched cell.
    if (isTouchMoved()) unhighlightTouched();
}

void TableView::onTouchEnded(Touch& touch) {
    Ptr<TableView> keep(this);
    ScrollView::onTouchEnded(touch);
    if (!touchedCell_) return;
    Ptr<TableViewCell> cell(touchedCell_);
    unhighlightTouched();
    Vec2 local = convertToNodeSpace(touch.location);
    Size view = getViewSize();
    bool inside = Rect(0, 0, view.width, view.height).contains(local);
    // The unhighlight may have reloaded the table: only a cell still in view counts.
    if (inside && tableDelegate_ && cell->getIdx() >= 0 && !isTouchMoved())
        tableDelegate_->tableCellTouched(this, cell.get());
}

void TableView::onTouchCancelled(Touch& touch) {
    Ptr<TableView> keep(this);
    ScrollView::onTouchCancelled(touch);
    unhighlightTouched();
}

void TableView::unhighlightTouched() {
    if (!touchedCell_) return;
    Ptr<TableViewCell> cell(touchedCell_);
    // Cleared before the callback, so a nested call cannot report the same cell twice.
    touchedCell_ = nullptr;
    if (tableDelegate_) tableDelegate_->tableCellUnhighlight(this, cell.get());
}

} // namespace eng
