// The player market of the development server: rival players' offers by kind with their stock,
// each player's own listings with the rivals who buy from them, and the requests that search,
// show, buy, list and settle. Money and items are the item state's. The caller holds the lock.
#pragma once
#include <map>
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

class MarketState {
  public:
    // What a restart keeps, written or read (see StateArchive).
    void keep(StateArchive& a);

    static const std::vector<std::string_view>& paths();

    GameReply handle(std::string_view path, const Form& form, Account* acc, ItemState& items);
    // A listing the item state accepted ("market/put"); `itemId` is the piece's item for equipment.
    void listed(const Account& acc, const Form& form, int itemId);

  private:
    struct Offer {
        int x, t, i;
        long long m;
        int c, l, ux;
        std::string un;
        int fs; // filter class
        void keep(StateArchive& a);
    };
    struct Buyer {
        int x;
        std::string n;
        int c;
        long long at;
        void keep(StateArchive& a);
    };
    struct Listing {
        int x, t, i;
        long long m;
        int listed, left, l;
        std::vector<Buyer> buyers;
        bool polled = false;
        void keep(StateArchive& a);
    };

    // A request's form, its account, and the kind ("t") and id ("i") it names.
    struct Call {
        const Form& form;
        Account& acc;
        ItemState& items;
        int kind;
        int id;
    };
    using Handler = GameReply (MarketState::*)(const Call&);
    static const RouteTable<Handler>& routes();
    GameReply onOffer(const Call& c);
    GameReply search(const Call& c);
    GameReply display(const Call& c);
    GameReply buy(const Call& c);
    GameReply myListings(const Call& c);
    GameReply buyers(const Call& c);
    GameReply close(const Call& c);
    // The player's listing the form names; null when none.
    Listing* ownListing(const Call& c);

    std::vector<Offer>& offers();
    std::vector<Listing>& listings(const Account& acc);
    static std::string offersJson(const std::vector<Offer>& offers, int kind, int id);
    static std::string listingJson(const Listing& l);

    std::vector<Offer> offers_;
    bool seeded_ = false;
    std::map<std::string, std::vector<Listing>, std::less<>> listings_; // by account code
    int nextListing_ = 500;
};

} // namespace qvdev
