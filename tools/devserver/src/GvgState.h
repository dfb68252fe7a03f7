// The guild war of the development server: one war under way (state 4) with its round clock, the
// player's guild ("竜の牙団") entered by the first entry with a base in the chosen area, two
// stand-in guards on it and up to four places for guards, and rival bases in every area. A base
// without a standing guard is hit directly: each blow takes 300 of its strength and the blow that
// brings it to nothing takes it over; a base with a standing guard opens a guild-war battle room.
// A taken base scores, and the score's reward can then be claimed once. A code the real server's
// calendar gives is forced for one reply through force(); guarded() starts every login with the
// beast still on guard from an earlier round. The caller holds the server's lock.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Account.h"
#include "Fixtures.h"
#include "ForcedCodes.h"
#include "Form.h"
#include "GameReply.h"
#include "RouteTable.h"

namespace qvdev {

class StateArchive;

class GvgState {
  public:
    // What a restart keeps, written or read (see StateArchive). The war's state and forced codes are test
    // controls, not kept.
    void keep(StateArchive& a);

    static constexpr int kWarGuildId = 700;
    static constexpr int kRoundSeconds = 3600;
    static constexpr int kBlow = 300;
    static constexpr int kGuardSlots = 4;

    static const std::vector<std::string_view>& paths();
    static bool handles(std::string_view path) { return routes().find(path) != nullptr; }
    // Whether an "enemy/make" form makes a war room (it names a base, "b").
    static bool makesRoom(const Form& form);

    // `now` in epoch seconds; `beastLevel` the current beast's level.
    GameReply handle(std::string_view path, const Form& form, Account* acc, int64_t now, int beastLevel);
    // The next reply to `path` answers `ret` with the user record only.
    void force(std::string path, std::string ret) { forced_.force(std::move(path), std::move(ret)); }
    // The war's state ("gvgf"): 2 pre-entry, 3 preparation, 4 war, 7 results.
    void setState(int state) { state_ = state; }
    // Every later login finds its beast on guard in the guild war (a round that has ended).
    void setGuarded(bool on) { guardedAtLogin_ = on; }
    // The login's values: "login_gx" (the war guild while guarded) and "login_mob_state".
    void login(const Account& acc, Fixtures::Vars& vars);

  private:
    struct Guard {
        int ux = 0;
        int mi = 1;
        int level = 10;
        int down = 0; // seconds until it stands again
        std::string gn;
        void keep(StateArchive& a);
    };
    struct Base {
        std::string bx;
        std::string gn; // holder
        int area = 1;
        int h = 1000, hm = 1000;
        int mi = 0;
        int def = 0;
        int dp = 0;
        bool own = false;
        std::vector<Guard> guards;
        void keep(StateArchive& a);
    };
    struct Player {
        bool entered = false;
        bool guarding = false;   // the beast guards an own base this round
        bool staleGuard = false; // the beast still guards from an ended round
        bool rewardGot = false;
        int score = 0;
        int taken = 0;
        int64_t enteredAt = 0;
        std::vector<Base> bases; // own and rival, by this player's war
        void keep(StateArchive& a);
    };

    GameReply reply(const std::string& ret, const std::string& members) const;
    struct Call {
        const Form& form;
        Account& acc;
        Player& me;
        int64_t now;
        int level; // the current beast's
    };
    struct Route {
        GameReply (*answer)(GvgState&, const Call&);
        bool needsEntry = true; // answers only a player who has entered the round
    };
    static const RouteTable<Route>& routes();
    GameReply entry(const Call& c);
    GameReply areas(const Call& c);
    GameReply bases(const Call& c, bool own);
    GameReply detail(const Call& c);
    GameReply score(const Call& c);
    GameReply attack(const Form& form, Account& acc, Player& me, int level);
    GameReply makeRoom(const Form& form, Account& acc, Player& me, int level);
    void enter(Player& me, int area, int64_t now);
    Base* find(Player& me, std::string_view bx);
    static std::string user(const Account& acc);
    static std::string guild();
    static std::string mob(const Account& acc, int state, int level);
    static std::string coins(const Account& acc);
    static std::string baseJson(const Base& b, const Player& me, int64_t now);
    static std::string guardsJson(const Base& b);
    static bool standing(const Base& b);

    std::map<std::string, Player, std::less<>> players_; // by account code
    ForcedCodes forced_;
    int state_ = 4;
    bool guardedAtLogin_ = false;
    int nextRoomId_ = 7001;
};

} // namespace qvdev
