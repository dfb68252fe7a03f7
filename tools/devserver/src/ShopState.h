// The shops of the development server: the trade shops and their goods, equipment enhancement
// with its log, the premium-points shop with its limits, the point packs and the purchase
// history. Money, items and pieces are those of ItemState, and the points the account's, so a
// trade, an enhancement or a purchase shows in the next reply of any screen. An enhancement
// succeeds when the piece's level is even or the hammer option is sent. The caller holds the
// server's lock.
#pragma once
#include <deque>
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

class ShopState {
  public:
    // What a restart keeps, written or read (see StateArchive).
    void keep(StateArchive& a);

    static constexpr int kPackPoints = 1000; // what one store receipt credits

    static const std::vector<std::string_view>& paths();
    // Whether the goods a "shop/disp" or "shop/trade" form names are a trade shop's (the guild's
    // go on to the guild).
    static bool sells(const Form& form);

    GameReply handle(std::string_view path, const Form& form, Account* acc, ItemState& items);
    // A receipt accepted: the pack's points credited and the purchase kept for the history.
    void credit(Account& acc, long long now);

  private:
    struct Log {
        int x = 0;
        std::string n;
        int i = 0, l = 0, r = 0;
        long long at = 0;
        void keep(StateArchive& a);
    };
    struct Call {
        const Form& form;
        Account& a;
        ItemState& items;
        ItemState::Player& p;
        std::string usr; // the player's record as a reply member
    };
    using Handler = GameReply (*)(ShopState&, const Call&);
    static const RouteTable<Handler>& routes();
    GameReply trade(const Form& form, Account& acc, ItemState& items);
    GameReply equip(const Form& form, Account& acc, ItemState& items);
    GameReply enhance(const Form& form, Account& acc, ItemState& items);
    GameReply buy(const Form& form, Account& acc, ItemState& items);
    std::string pointItems(const Account& acc) const;

    std::deque<Log> log_;                                                  // newest first
    std::map<std::string, std::map<int, int>, std::less<>> bought_;        // by account: item -> pieces
    std::map<std::string, std::vector<std::string>, std::less<>> history_; // by account, newest first
};

} // namespace qvdev
