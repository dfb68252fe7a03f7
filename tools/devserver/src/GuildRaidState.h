// The guild raid of the development server: one boss for every guild, with stamina, a count
// (four counts make a stage) and the members taking part; each player's entry state, cool-down
// and raid points; and the raid's point shop, whose goods unlock at a number of points. An entry
// spends a raid coin; an attack takes a fixed bite of stamina and adds it to the player's points,
// and a boss brought to 0 stamina moves its count on and comes back whole. After an attack the
// player waits out a cool-down (entry state 2) before the next. The beast's record never changes
// here, so no reply carries "mob". A code only the real server gives (an ended event, a refused
// entry) is forced for one reply through force(). The caller holds the server's lock.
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

class GuildRaidState {
  public:
    // What a restart keeps, written or read (see StateArchive).
    void keep(StateArchive& a);

    static constexpr int kBossId = 12;
    static constexpr int kMaxStamina = 1000;
    static constexpr int kStartStamina = 200; // a fresh server's boss is one blow from its stage's end
    static constexpr int kStartCount = 3;
    static constexpr int kDamage = 250;
    static constexpr int kStartPoints = 1000;
    static constexpr int kCoolDown = 20;    // seconds after an attack
    static constexpr int kStandInId = 9001; // the guild's stand-in member, always taking part

    struct Good {
        int x; // shop goods id ("i" of shop/disp and shop/trade)
        int t;
        int i;
        const char* n;
        int r;
        int unlock; // raid points
    };
    static const std::vector<Good>& goods();

    static const std::vector<std::string_view>& paths();
    static bool handles(std::string_view path) { return routes().find(path) != nullptr; }
    // Whether the goods a "shop/disp" or "shop/trade" form names are the raid's.
    static bool sells(const Form& form);

    // The decision for `acc` (null: unknown account), after its coins were counted up to `now`
    // (epoch seconds). An entry spends one coin; a trade adds the goods to the hourglass counts.
    GameReply handle(std::string_view path, const Form& form, Account* acc, int64_t now);
    // The next reply to `path` answers `ret` (with the coin values only).
    void force(std::string path, std::string ret);

  private:
    struct Player {
        int entry = 0; // 0 not taking part, 1 taking part, 2 after an attack
        int64_t attackedAt = 0;
        int points = kStartPoints;
        int playerId = 0;
        void keep(StateArchive& a);
    };
    struct Reply {
        std::string ret;
        std::string members; // JSON members after "ret", each starting with ","
    };
    struct Call {
        const Form& form;
        Account& acc;
        Player& me;
        int64_t now;
        bool rightBoss; // the form names this raid's boss ("ei")
    };
    using Handler = Reply (*)(GuildRaidState&, const Call&);
    static const RouteTable<Handler>& routes();
    std::string acts() const;
    static std::string coins(const Account& acc);
    static const Good* goodOf(int x);

    int stamina_ = kStartStamina;
    int count_ = kStartCount;
    std::map<std::string, Player, std::less<>> players_; // by account code
    ForcedCodes forced_;
};

} // namespace qvdev
