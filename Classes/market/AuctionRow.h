// A lot's row in the auction's tables: item, kind badge, name, current price and time left.
#pragma once
#include "eng/TableViewCell.h"
#include "market/QVAuctItem.h"

namespace AuctionRow {
// `kind` 0 takes the lot's own kind; `endedText` shows "オークション終了" for an ended lot.
eng::Ptr<eng::TableViewCell> make(const QVAuctItem& lot, int kind, bool endedText);
void setPressed(eng::TableViewCell* cell, bool pressed);
} // namespace AuctionRow
