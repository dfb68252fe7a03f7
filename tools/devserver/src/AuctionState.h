// The auction of the development server: rival players' lots of the four kinds with their bids,
// a rival bidder who outbids the player once, at the next look after the player's first bid (the
// player's second bid wins and ends the lot), the lots the player puts up, and the settlements of
// own lots and bids. A player's bid money stays with the lot until the bid is settled. Every
// player starts with one lot put up earlier (a transformation stone). A lot the player puts up
// draws no bids: it ends at the second look at the own lots that shows it. Money and items are
// the item state's. The caller holds the lock.
#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Account.h"
#include "Form.h"
#include "GameReply.h"
#include "ItemState.h"
#include "RouteTable.h"

namespace qvdev {

class StateArchive;

class AuctionState {
  public:
    // What a restart keeps, written or read (see StateArchive).
    void keep(StateArchive& a);

    static const std::vector<std::string_view>& paths();
    GameReply handle(std::string_view path, const Form& form, Account* acc, ItemState& items);
    // A lot the item state accepted ("auct/entry"); `itemId` is the piece's item for equipment.
    void entered(const Account& acc, const Form& form, int itemId);

  private:
    struct Bid {
        int bi;
        std::string un;
        long long bm;
        long long at;
        void keep(StateArchive& a);
    };
    struct Lot {
        int i, it, ii;
        long long lm;
        int seller;
        long long endsAt;
        std::vector<Bid> bids; // newest first
        bool rivalDone = false;
        std::map<int, long long> held = {}; // each bidder's own bid, until it is settled
        bool sellerSettled = false;
        bool shownToSeller = false;
        void keep(StateArchive& a);
    };
    std::vector<Lot>& lots();
    void seedSeller(int player, long long now);
    static std::string lotJson(const Lot& lot, long long now, int player);
    static std::string logJson(const Lot& lot, long long now);
    static std::string listJson(const std::vector<const Lot*>& lots, long long now, int player);
    struct Call {
        const Form& form;
        Account& a;
        ItemState& items;
        long long now;
    };
    using Handler = GameReply (*)(AuctionState&, const Call&);
    static const RouteTable<Handler>& routes();
    GameReply onSale(const Call& c);
    GameReply my(Account& a, long long now);
    // The lot the form names, answered by `answerLot`; an error when there is none.
    GameReply withLot(const Call& c, GameReply (*answerLot)(AuctionState&, const Call&, Lot&));
    // The lot as it now stands, under the result code `ret`.
    GameReply refresh(const Call& c, const Lot& lot, std::string_view ret);
    static GameReply display(AuctionState& s, const Call& c, Lot& lot);
    static GameReply bid(AuctionState& s, const Call& c, Lot& lot);
    // `asSeller`: the seller takes the proceeds or the unsold item; otherwise a bidder the item or
    // the money held.
    GameReply settle(bool asSeller, Lot& lot, const Call& c);

    std::vector<Lot> lots_;
    bool seeded_ = false;
    int nextLot_ = 100;
    std::set<int> settledSinceLook_; // players answered "RES_OK" at their next look
    std::set<int> sellers_;          // players given their first lot
};

} // namespace qvdev
