// A scroll view whose content is a list of rows from a data source. Only the rows in view exist
// as children of the container; rows that scroll out are parked for reuse. Vertical by default;
// a horizontal table runs its rows from left to right.
#pragma once
#include <string_view>
#include <vector>

#include "eng/ScrollView.h"
#include "eng/TableViewCell.h"

namespace eng {

class TableView;

// Not owned by the table. Indexes run from 0 to the count - 1.
class TableViewDataSource {
  public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfCellsInTableView(TableView* table) = 0;
    // Design points; read at reloadData only.
    virtual Size tableCellSizeForIndex(TableView* table, int idx) = 0;
    // A cell for the row: table->dequeueCell() when one is parked, else a new one. Null leaves
    // the row empty.
    virtual Ptr<TableViewCell> tableCellAtIndex(TableView* table, int idx) = 0;
};

// Not owned by the table. Also told of scrolls (ScrollViewDelegate).
class TableViewDelegate : public ScrollViewDelegate {
  public:
    // A touch began and ended on this cell without scrolling the table; after the unhighlight.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    // A touch began on the cell.
    virtual void tableCellHighlight(TableView*, TableViewCell*) {}
    // That touch turned into a scroll, ended or was cancelled.
    virtual void tableCellUnhighlight(TableView*, TableViewCell*) {}
};

class TableView : public ScrollView {
  public:
    enum class VerticalFillOrder { TopDown, BottomUp };

    static Ptr<TableView> create(TableViewDataSource* source, Size viewSize, Node* container = nullptr);

    void setDataSource(TableViewDataSource* source) { source_ = source; }
    TableViewDataSource* getDataSource() const { return source_; }
    void setDelegate(TableViewDelegate* d);
    TableViewDelegate* getDelegate() const { return tableDelegate_; }
    // Row 0 at the top (TopDown) or at the bottom (BottomUp, the default). Changing it on a
    // loaded table reloads it.
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return fillOrder_; }

    // Asks the data source again for the count, the sizes and the rows in view. The scroll
    // position, counted from row 0's edge, is kept as far as the new content's limits allow.
    // Called from inside tableCellAtIndex, it runs once the rows in view are done.
    void reloadData();
    // Asks the data source again for this row when it is in view; its size must not change.
    void updateCellAtIndex(int idx);
    // The cell showing row `idx`, or null when that row is not in view.
    TableViewCell* cellAtIndex(int idx) const;
    // A parked cell (any kind, or only of this identifier), or null.
    Ptr<TableViewCell> dequeueCell();
    Ptr<TableViewCell> dequeueCell(std::string_view identifier);
    int numberOfCells() const { return count_; }

    bool onTouchBegan(Touch& touch) override;
    void onTouchMoved(Touch& touch) override;
    void onTouchEnded(Touch& touch) override;
    void onTouchCancelled(Touch& touch) override;
    const char* kindName() const override { return "TableView"; }

  protected:
    void onScrolled() override;

  private:
    bool isVerticalLayout() const { return getDirection() != Direction::Horizontal; }
    // Distance (points) of a container point from row 0's edge along the rows.
    float distanceFromStart(Vec2 inContainer) const;
    int indexAtDistance(float d) const;
    void layoutCells();
    void fetchCell(int idx);
    void parkCell(size_t usedIndex);
    void parkAllCells();
    void placeCell(TableViewCell* cell, int idx);
    void unhighlightTouched();

    TableViewDataSource* source_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    VerticalFillOrder fillOrder_ = VerticalFillOrder::BottomUp;
    int count_ = 0;
    std::vector<Size> sizes_;                // per row, from the data source
    std::vector<float> starts_;              // count + 1 edges along the rows, from row 0
    std::vector<Ptr<TableViewCell>> used_;   // in view, sorted by index
    std::vector<Ptr<TableViewCell>> parked_; // the free list
    TableViewCell* touchedCell_ = nullptr;   // highlighted by the current touch
    bool reloading_ = false;                 // content size being set: no layout yet
    bool asking_ = false;                    // inside the data source's tableCellAtIndex
    bool reloadPending_ = false;
};

} // namespace eng
