// The auction of the development server: rival players' lots of the four kinds with their bids,
// and a rival bidder who outbids the player once, at the next look after the player's first bid;
// the player's second bid wins and ends the lot. Money is the item state's. The caller holds the
// lock.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "Account.h"
#include "Form.h"
#include "GameReply.h"
#include "ItemState.h"

namespace qvdev {

class AuctionState {
  public:
    static const std::vector<std::string_view>& paths();
    static bool handles(std::string_view path);
    GameReply handle(std::string_view path, const Form& form, Account* acc, ItemState& items);

  private:
    struct Bid {
        int bi;
        std::string un;
        long long bm;
        long long at;
    };
    struct Lot {
        int i, it, ii;
        long long lm;
        int seller;
        long long endsAt;
        std::vector<Bid> bids; // newest first
        bool rivalDone = false;
    };
    std::vector<Lot>& lots();
    static std::string lotJson(const Lot& lot, long long now);
    static std::string logJson(const Lot& lot, long long now);

    std::vector<Lot> lots_;
    bool seeded_ = false;
};

} // namespace qvdev
