// A row of a table tapped as the player taps it: at the middle of the drawn row.
#pragma once
#include "eng/TableView.h"
#include "eng/testing/Harness.h"

namespace rowtest {

// Taps row `idx` of `table`; false when the table does not show that row.
inline bool tapRow(eng::test::Harness& h, eng::TableView* table, int idx) {
    eng::TableViewCell* cell = table ? table->cellAtIndex(idx) : nullptr;
    if (!cell || !table->getDataSource()) return false;
    const eng::Size size = table->getDataSource()->tableCellSizeForIndex(table, idx);
    h.tap(cell->convertToWorldSpace({size.width / 2, size.height / 2}));
    return true;
}

} // namespace rowtest
