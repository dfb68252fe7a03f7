// One row of a table view. The table places it, sizes it to the data source's cell size and
// parks it on its free list when it scrolls out, ready for dequeueCell.
#pragma once
#include <string>
#include <string_view>

#include "eng/Node.h"

namespace eng {

class TableViewCell : public Node {
  public:
    static Ptr<TableViewCell> create();

    // The row this cell shows; -1 while it is parked on the free list.
    int getIdx() const { return idx_; }
    void setIdx(int idx) { idx_ = idx; }
    void reset() { idx_ = -1; }
    // Names the kind of row, for tables whose rows are built differently (dequeueCell(identifier)).
    void setIdentifier(std::string_view id) { identifier_ = id; }
    const std::string& getIdentifier() const { return identifier_; }

    const char* kindName() const override { return "TableViewCell"; }

  private:
    int idx_ = -1;
    std::string identifier_;
};

} // namespace eng
