// A lot's row in the auction's tables: item, kind badge, name, current price and time left, on
// the row frame kFrame.
#pragma once
#include <string_view>

#include "eng/Node.h"
#include "market/QVAuctItem.h"

namespace AuctionRow {
inline constexpr const char* kFrame = "itm.050.png";
// `kind` 0 takes the lot's own kind; `endedText` shows "オークション終了" for an ended lot.
void build(eng::Node* cell, const QVAuctItem& lot, int kind, bool endedText);
// The item side of a market row, also of the player's own listings: the picture of item `id` of
// `kind`, its kind badge and `name`.
void item(eng::Node* cell, int kind, int id, std::string_view name);
} // namespace AuctionRow
