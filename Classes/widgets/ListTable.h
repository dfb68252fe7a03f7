// A table that is its own data source and delegate: a screen that lists rows says how many there
// are, how big one is, how a row looks and what a tap does, and the table does the rest (reusing
// parked cells, drawing the held row pressed). It holds its functions, so it lives as long as the
// screen it stands on and needs no data source object beside it.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/PopupView.h"
#include "eng/TableView.h"

class ListTable : public eng::TableView, public eng::TableViewDataSource, public eng::TableViewDelegate {
  public:
    struct Rows {
        std::function<int()> count;               // empty: no rows
        eng::Size cellSize;                       // every row's size...
        std::function<eng::Size(int idx)> sizeAt; // ...unless this is set
        // Fills row `idx` into `cell`, a parked cell of `identifier` emptied, or a new one.
        std::function<void(eng::TableViewCell* cell, int idx)> build;
        std::function<void(int idx, eng::TableViewCell* cell)> tap; // empty: rows take no tap
        // While a row is held its frame (ListCell::kFrameTag) shows this picture's pressed form...
        std::string pressedFrame;
        // ...or the screen draws the press itself.
        std::function<void(eng::TableViewCell* cell, bool pressed)> press;
        std::function<void()> scrolled;
        std::string identifier;
        // Row `idx` as a cell of the screen's own kind, built afresh; when it gives none, the row
        // is a parked cell filled by `build`.
        std::function<eng::Ptr<eng::TableViewCell>(int idx)> make;
    };

    // A vertical table, row 0 at the top, placed at `position`.
    static eng::Ptr<ListTable> create(Rows rows, eng::Size viewSize, eng::Vec2 position = {});

    // Rows over `list`, which the screen keeps as long as the table shows: one row per entry,
    // drawn by `draw` and tapped by `tap` (when set), each handed the entry and its index, and only
    // ever for an entry the list holds. The rest (the pressed frame...) is set on the result.
    template <class T>
    static Rows
    over(const std::vector<T>& list, eng::Size cellSize,
         std::type_identity_t<std::function<void(eng::TableViewCell* cell, const T& entry, int idx)>> draw,
         std::type_identity_t<std::function<void(const T& entry, int idx)>> tap = {});
    // Where a table stands on its screen: its size and place, the depth and tag (none: -1) it is
    // added under, and the priority it takes touches at.
    struct Place {
        eng::Size viewSize = {};
        eng::Vec2 position = {};
        int depth = 0;
        int tag = -1;
        int touchPriority = 0; // the view's own default
    };
    // A table made at `place`, added to `parent` and loaded; null (and nothing added) when there
    // is no parent or no table.
    static eng::Ptr<ListTable> show(eng::Node* parent, Rows rows, const Place& place);
    // A table filling `popup`'s body (kPopupWidth wide, the popup's height, about its centre) that
    // takes touches before the popup, added at the popup's content depth under `tag` and shown.
    static constexpr float kPopupWidth = 500;
    static eng::Ptr<ListTable> fillPopup(PopupView* popup, Rows rows, int tag = PopupView::kContentTag);

    // New rows; reload to show them.
    void setRows(Rows rows) { rows_ = std::move(rows); }
    const Rows& rows() const { return rows_; }

    int numberOfCellsInTableView(eng::TableView*) override;
    eng::Size tableCellSizeForIndex(eng::TableView*, int idx) override;
    eng::Ptr<eng::TableViewCell> tableCellAtIndex(eng::TableView*, int idx) override;
    void tableCellTouched(eng::TableView*, eng::TableViewCell* cell) override;
    void tableCellHighlight(eng::TableView*, eng::TableViewCell* cell) override;
    void tableCellUnhighlight(eng::TableView*, eng::TableViewCell* cell) override;
    void scrollViewDidScroll(eng::ScrollView*) override;
    void scrollViewDidZoom(eng::ScrollView*) override {}

    const char* kindName() const override { return "ListTable"; }

  private:
    void showPressed(eng::TableViewCell* cell, bool pressed);

    Rows rows_;
};

template <class T>
ListTable::Rows ListTable::over(
    const std::vector<T>& list, eng::Size cellSize,
    std::type_identity_t<std::function<void(eng::TableViewCell* cell, const T& entry, int idx)>> draw,
    std::type_identity_t<std::function<void(const T& entry, int idx)>> tap) {
    const std::vector<T>* shown = &list;
    auto holds = [shown](int idx) { return idx >= 0 && static_cast<std::size_t>(idx) < shown->size(); };
    Rows rows;
    rows.count = [shown] { return static_cast<int>(shown->size()); };
    rows.cellSize = cellSize;
    if (draw)
        rows.build = [shown, holds, draw = std::move(draw)](eng::TableViewCell* cell, int idx) {
            if (holds(idx)) draw(cell, (*shown)[static_cast<std::size_t>(idx)], idx);
        };
    if (tap)
        rows.tap = [shown, holds, tap = std::move(tap)](int idx, eng::TableViewCell*) {
            if (!holds(idx)) return;
            const T entry = (*shown)[static_cast<std::size_t>(idx)]; // the tap may change the list
            tap(entry, idx);
        };
    return rows;
}
