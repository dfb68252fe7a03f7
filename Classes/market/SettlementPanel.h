// The dialogs of a settlement on the market or the auction, one panel for every outcome: the
// variant decides the words, whether it asks yes or no and its sound; the reply or the lot gives
// the count, the amounts and the item's name.
#pragma once
#include <functional>
#include <string>

#include "core/AlertView.h"

class SettlementPanel {
  public:
    enum class Variant {
        MarketSales, // an own listing settled: pieces sold and the sales (OK)
        LotSold,     // settle an own lot somebody bid on: the sales (yes or no)
        LotUnsold,   // settle an own lot nobody bid on: the item comes back (yes or no)
        BidWon,      // settle a won bid: the item and the difference refunded (yes or no)
        BidOutbid,   // settle an outbid bid: the bid refunded (yes or no)
        AuctionDone, // an auction settlement succeeded (OK)
    };
    struct Result {
        Variant variant = Variant::MarketSales;
        int count = 0;
        std::string amount;  // qv, as shown
        std::string amountK; // thousands of qv, as shown
        std::string item;    // the item's name
    };

    static std::string message(const Result& result);
    static bool asks(Variant variant);
    // The variant's dialog above `host` at the dialog depth: OK runs `then`, or Yes does for a
    // question. Null, with no sound, when `host` is null.
    static eng::Ptr<AlertView> show(eng::Node* host, const Result& result, std::function<void()> then);
};
