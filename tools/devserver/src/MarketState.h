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

namespace qvdev {

class StateArchive;

class MarketState {
  public:
    // What a restart keeps, written or read (see StateArchive).
    void keep(StateArchive& a);

    static const std::vector<std::string_view>& paths();
    static bool handles(std::string_view path);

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
