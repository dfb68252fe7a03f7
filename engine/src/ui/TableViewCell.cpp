/*
 * Builds a cell in two phases, giving null when init() fails.
 */
#include "eng/TableViewCell.h"

namespace eng {

Ptr<TableViewCell> TableViewCell::create() {
    Ptr<TableViewCell> c = makeRef<TableViewCell>();
    return c->init() ? c : nullptr;
}

} // namespace eng
