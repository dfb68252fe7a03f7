// The arena of the development server: each account's points, wins and losses, its rank by a
// table of point bounds, a weekly report handed over on the first visit (with a coin item as the
// rank bonus), the lobby that pairs the player with a rival ("じろう") on its first poll
// ("CHECK_OK", like any code, through force: the waiting silhouettes are random pictures) and sends
// a short match the player wins, the result that books it, the ranking with the player among a
// few rivals, the player's own history and the arena shop's goods (traded through the shops'
// goods). Joining spends a raid coin. A reply code can be forced for the next request of a path.
// The caller holds the server's lock.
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
#include "ItemState.h"
#include "RouteTable.h"

namespace qvdev {

class StateArchive;

class ArenaState {
  public:
    // What a restart keeps, written or read (see StateArchive).
    void keep(StateArchive& a);

    static constexpr int kRivalId = 9002;
    static constexpr int kMatchPoll = 1; // the rival is found on this poll of the lobby
    static constexpr int kStartPoints = 1000;
    static constexpr int kWinPoints = 15;
    static constexpr int kWinExperience = 40;

    static const std::vector<std::string_view>& paths();
    static bool handles(std::string_view path) { return routes().find(path) != nullptr; }

    // The decision for an arena request of `acc` (null: unknown account); `now` in epoch seconds.
    // May spend a raid coin and give a coin item. The beast's name and level fill its record.
    GameReply handle(std::string_view path, const Form& form, Account* acc, ItemState& items, int64_t now,
                     const std::string& beastName, int beastLevel);
    // The next reply to `path` answers `ret` instead (POST /_control/guild?path=pvp/start&ret=START_MAKE).
    void force(std::string path, std::string ret) { forced_.force(std::move(path), std::move(ret)); }

    // The rank of a point total: its name, index and the bounds of the rank.
    struct Rank {
        const char* name;
        int index, from, to;
    };
    static Rank rankOf(int points);

  private:
    struct Player {
        int points = kStartPoints;
        int wins = 0, losses = 0, streak = 0, periods = 0;
        int polls = 0;
        bool inLobby = false;
        bool matchOut = false; // sent, not yet booked
        bool reportGiven = false;
        void keep(StateArchive& a);
    };
    struct Call {
        Account& a;
        Player& p;
        const std::string& usr; // the player's record as a reply member
        int64_t now;
        const std::string& beastName;
        int beastLevel;
    };
    using Handler = GameReply (*)(ArenaState&, const Call&);
    static const RouteTable<Handler>& routes();
    static GameReply ranking(const Call& c);
    std::string standing(const Player& p, int64_t now) const;
    static std::string match(const Player& p, const Account& acc, bool withTurns);

    std::map<std::string, Player, std::less<>> players_; // by account code
    ForcedCodes forced_;
};

} // namespace qvdev
