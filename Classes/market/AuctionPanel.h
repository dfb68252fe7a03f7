// A lot's panel, shared by the lot screen and the settlement screens: the item with its rays,
// name and stars, an equipment piece's badges, value and skills, the price panel, and an action
// button (bid or settle) beside the bid log button.
#pragma once
#include <functional>
#include <string>

#include "eng/Node.h"
#include "market/QVAuctItem.h"

namespace AuctionPanel {

struct Spec {
    int tag = 30;
    std::string endedCaption = "入札終了！"; // empty: none
    const char* action = "auc/020.png";      // the action button's picture
    bool actionIsFrame = false;              // a sheet frame rather than a picture file
    std::function<void()> onAction;
    std::function<void()> onLog;
};

// The attack or defence of a lot's equipment piece.
int equipValue(int v, int g, int l);
// Replaces the panel (spec.tag) of `screen` with one for `lot` and `bids` bids.
void build(eng::Node* screen, const QVAuctItem& lot, int bids, const Spec& spec);

} // namespace AuctionPanel
