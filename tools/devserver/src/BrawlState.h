// The brawl raid of the development server: one shared boss that every player attacks for one
// raid coin each. Each attack takes a fixed share of its stamina; at none the boss is repelled and
// the next result request lists the distinctions and the items won, after which the list of boss
// kinds is shown for good (the state file keeps it). Two stand-in rivals have attacked before
// anyone else. A result code can be forced for the next reply of a path (force()), so that every
// code is reachable. The caller holds the server's lock and has refilled the account's coins.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Account.h"
#include "ForcedCodes.h"
#include "Form.h"
#include "GameReply.h"
#include "RouteTable.h"

namespace qvdev {

class StateArchive;

class BrawlState {
  public:
    // What a restart keeps, written or read (see StateArchive).
    void keep(StateArchive& a);

    static constexpr int kBossId = 1;
    static constexpr int kFullStamina = 3000;
    static constexpr int kStartStamina = 1200; // the rivals' attacks already taken
    static constexpr int kDamage = 600;        // per attack
    static constexpr int kCoinInterval = 600;  // seconds per coin, as the raids count them

    static const std::vector<std::string_view>& paths();
    static bool handles(std::string_view path) { return routes().find(path) != nullptr; }

    // The decision for a brawl request of `acc` (null: unknown account); `now` in epoch seconds.
    // An attack spends one of the account's raid coins.
    GameReply handle(std::string_view path, const Form& form, Account* acc, int64_t now);
    // The next reply to `path` answers `ret` (with the player, the boss and the log).
    void force(std::string path, std::string ret);

  private:
    struct Fighter {
        int playerId = 0;
        std::string name;
        int damage = 0;
        int attacks = 0;
        void keep(StateArchive& a);
    };
    struct Hit {
        int playerId;
        std::string name;
        int damage;
        int64_t at;
        void keep(StateArchive& a);
    };
    // A request's reply in the making: its result code ("": an error) and the members after it.
    struct Call {
        const Form& form;
        Account& acc;
        int64_t now;
        std::string& ret;
        std::string& members;
    };
    using Handler = void (*)(BrawlState&, const Call&);
    static const RouteTable<Handler>& routes();
    Fighter& fighter(const Account& acc);
    std::string boss() const;
    std::string log(int64_t now) const;
    // The fighters ordered by total damage (kind 1) or number of attacks (kind 2).
    std::vector<const Fighter*> ranking(int kind) const;
    static std::string row(const Fighter& f, int value);
    std::string attack(Account& acc, int64_t now, std::string& ret);
    std::string result(Account& acc, std::string& ret);

    int stamina_ = kStartStamina;
    bool repelled_ = false; // the result has been handed out
    int lastBlow_ = 0;      // player id of the attack that brought the stamina to 0
    std::vector<Fighter> fighters_;
    std::vector<Hit> hits_; // newest first
    bool seeded_ = false;
    ForcedCodes forced_;
};

} // namespace qvdev
