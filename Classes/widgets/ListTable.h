// A table that is its own data source and delegate: a screen that lists rows says how many there
// are, how big one is, how a row looks and what a tap does, and the table does the rest (reusing
// parked cells, drawing the held row pressed). It holds its functions, so it lives as long as the
// screen it stands on and needs no data source object beside it.
#pragma once
#include <functional>
#include <string>

#include "eng/TableView.h"

class ListTable : public eng::TableView, public eng::TableViewDataSource, public eng::TableViewDelegate {
  public:
    struct Rows {
        std::function<int()> count;                           // empty: no rows
        eng::Size cellSize;                                   // every row's size...
        std::function<eng::Size(int idx)> sizeAt;            // ...unless this is set
        // Fills row `idx` into `cell`, a parked cell of `identifier` emptied, or a new one.
        std::function<void(eng::TableViewCell* cell, int idx)> build;
        std::function<void(int idx, eng::TableViewCell* cell)> tap; // empty: rows take no tap
        // While a row is held its frame (ListCell::kFrameTag) shows this picture's pressed form...
        std::string pressedFrame;
        // ...or the screen draws the press itself.
        std::function<void(eng::TableViewCell* cell, bool pressed)> press;
        std::function<void()> scrolled;
        std::string identifier;
    };

    // A vertical table, row 0 at the top, placed at `position`.
    static eng::Ptr<ListTable> create(Rows rows, eng::Size viewSize, eng::Vec2 position = {});

    // Rows for a screen that keeps its records in `list`, a member of its own with size(): one row
    // a record, drawn by the screen's `build` and handed to its `tap` (no tap when null).
    template <class Screen, class List>
    static Rows over(Screen* screen, const List* list, eng::Size cellSize,
                     void (Screen::*build)(eng::TableViewCell*, int), void (Screen::*tap)(int) = nullptr) {
        Rows rows;
        rows.count = [list] { return static_cast<int>(list->size()); };
        rows.cellSize = cellSize;
        rows.build = [screen, build](eng::TableViewCell* cell, int idx) { (screen->*build)(cell, idx); };
        if (tap) rows.tap = [screen, tap](int idx, eng::TableViewCell*) { (screen->*tap)(idx); };
        return rows;
    }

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
