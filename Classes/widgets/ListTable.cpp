/*
 * Answers the table view's questions from the functions in rows_, the table being its own data
 * source and delegate. show creates the table, adds it to its parent and loads it; the view then
 * calls back for counts, sizes and cells, and reports taps, presses and scrolling. Functions in
 * rows_ may be empty, and each callback tests for that before calling.
 */
#include "widgets/ListTable.h"

#include "core/ListCell.h"
#include "core/QV.h"

eng::Ptr<ListTable> ListTable::create(Rows rows, eng::Size viewSize, eng::Vec2 position) {
    eng::Ptr<ListTable> table = eng::makeRef<ListTable>();
    // The rows and the data source are in place before initWithViewSize, so a question asked
    // during set-up finds its answer.
    table->rows_ = std::move(rows);
    table->setDataSource(table.get());
    if (!table->initWithViewSize(viewSize, nullptr)) return nullptr;
    table->setDelegate(table.get());
    table->setDirection(eng::ScrollView::Direction::Vertical);
    table->setVerticalFillOrder(eng::TableView::VerticalFillOrder::TopDown);
    table->setPosition(position);
    return table;
}

eng::Ptr<ListTable> ListTable::show(eng::Node* parent, Rows rows, const Place& place) {
    if (!parent) return nullptr;
    eng::Ptr<ListTable> table = create(std::move(rows), place.viewSize, place.position);
    if (!table) return nullptr;
    table->setTouchPriority(place.touchPriority);
    parent->addChild(table, place.depth, place.tag);
    // Loading comes last, when the size, the touch priority and the parent are settled.
    table->reloadData();
    return table;
}

eng::Ptr<ListTable> ListTable::fillPopup(PopupView* popup, Rows rows, int tag) {
    if (!popup) return nullptr;
    const float height = popup->popupHeight;
    // For a popup 600 high the table is 500 x 600 with its corner at (-250, -300) from the centre,
    // which centres it. One less than the popup's priority puts the table ahead of it for touches.
    return show(popup, std::move(rows),
                {.viewSize = {kPopupWidth, height},
                 .position = QV::cp(-kPopupWidth / 2, -height / 2),
                 .depth = PopupView::kContentDepth,
                 .tag = tag,
                 .touchPriority = popup->touchPriority - 1});
}

int ListTable::numberOfCellsInTableView(eng::TableView*) {
    // An empty function or a negative count both give 0 rows.
    const int n = rows_.count ? rows_.count() : 0;
    return n > 0 ? n : 0;
}

eng::Size ListTable::tableCellSizeForIndex(eng::TableView*, int idx) {
    return rows_.sizeAt ? rows_.sizeAt(idx) : rows_.cellSize;
}

eng::Ptr<eng::TableViewCell> ListTable::tableCellAtIndex(eng::TableView*, int idx) {
    // A cell from `make` is returned as it is, without `build`. If `make` is empty or gives null,
    // a cell is taken by identifier and filled by `build`.
    if (rows_.make)
        if (eng::Ptr<eng::TableViewCell> own = rows_.make(idx)) return own;
    eng::Ptr<eng::TableViewCell> cell = ListCell::take(this, rows_.identifier);
    if (rows_.build) rows_.build(cell.get(), idx);
    return cell;
}

void ListTable::tableCellTouched(eng::TableView*, eng::TableViewCell* cell) {
    // The index is read from the cell at the tap, since a reused cell may stand for a different
    // row than before.
    if (cell && rows_.tap) rows_.tap(cell->getIdx(), cell);
}

void ListTable::tableCellHighlight(eng::TableView*, eng::TableViewCell* cell) {
    showPressed(cell, true);
}

void ListTable::tableCellUnhighlight(eng::TableView*, eng::TableViewCell* cell) {
    showPressed(cell, false);
}

void ListTable::scrollViewDidScroll(eng::ScrollView*) {
    if (rows_.scrolled) rows_.scrolled();
}

void ListTable::showPressed(eng::TableViewCell* cell, bool pressed) {
    if (!cell) return;
    // `press` wins over `pressedFrame` when both are set; with neither, a held row looks
    // unchanged.
    if (rows_.press) {
        rows_.press(cell, pressed);
    } else if (!rows_.pressedFrame.empty()) {
        ListCell::highlight(cell, rows_.pressedFrame, pressed);
    }
}
