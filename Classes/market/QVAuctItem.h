// One auction lot. Its item fields fill the item record's own, so the item pictures and
// colours work on a lot unchanged. Prices are in thousands of qv.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/QVItemD.h"

class QVAuctItem : public QVItemD {
  public:
    // Never null: missing keys keep their defaults.
    static eng::Ptr<QVAuctItem> create(const eng::JsonValue& lot);
    // A price field: a number's value, or the decimal number at the start of a text; else 0.
    static int64_t readThousands(const eng::JsonValue& value);

    int lotId = 0; // "i"
    int oi = 0;
    int bi = 0; // highest bidder, below 1 while nobody has bid
    std::string un;
    int64_t lm = 0;  // minimum bid
    int64_t bm = 0;  // current price
    int64_t bbm = 0; // the player's own bid
    int left = 0;    // "t": seconds until the bidding ends, 0 once ended
    int lotC = 0;    // "c"
    int st = 0;      // own bid: 2 highest, 0 outbid
};

// A list of lots shared by a screen and its tables, in reply order.
using QVAuctItems = std::shared_ptr<const std::vector<eng::Ptr<QVAuctItem>>>;
