// Profiles, friends and missions of the development server: a few other players with beasts,
// transformation logs and worn equipment; each account's friends, blocks, footprints left and
// received, profile text, hand-over password, and mission progress with claimed rewards. The
// caller holds the server's lock.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Account.h"
#include "Form.h"
#include "GameReply.h"
#include "RouteTable.h"

namespace qvdev {

class StateArchive;

class CommunityState {
  public:
    // What a restart keeps, written or read (see StateArchive).
    void keep(StateArchive& a);

    static constexpr int kListLimit = 100;          // friends, blocks
    static constexpr int kFootprintGap = 3600;      // seconds between two footprints on one player
    static constexpr int kPasswordSeconds = 259200; // a hand-over password lasts three days

    // Other players every account meets. Player 2003 blocks everyone.
    struct Player {
        int id;
        const char* name;
        const char* searchId;
        int grade;
        int guild;
        const char* profile;
        bool blocksViewer;
    };
    static const std::vector<Player>& players();
    static const std::vector<std::string_view>& paths();

    // The decision for a request of `acc` (null: unknown account); `now` in epoch seconds. May
    // change the account's beast name and hand-over password.
    GameReply handle(std::string_view path, const Form& form, Account* acc, int64_t now);

  private:
    struct Social {
        std::set<int> friends;
        std::set<int> blocked;
        std::map<int, int64_t> printedAt; // footprints this account left, by player
        std::string profile;
        int64_t passwordUntil = 0;
        std::set<int> claimed; // missions whose reward was received
        bool seeded = false;
        void keep(StateArchive& a);
    };
    // A request's form, account and social record, and the reply with the player's values.
    struct Call {
        const Form& form;
        Account& acc;
        Social& me;
        int64_t now;
        GameReply base;
    };
    using Handler = GameReply (*)(CommunityState&, const Call&);
    static const RouteTable<Handler>& routes();
    GameReply other(const Form& form, const Account& acc, Social& me);
    enum class Change { Follow, Unfollow, Block, Unblock, Footprint };
    GameReply changeList(Change change, const Call& c);
    // `claim`: the completion of the mission the form names first.
    GameReply missions(bool claim, const Form& form, Social& me);
    GameReply friends(const Call& c);
    static GameReply species(const Call& c);
    static GameReply password(bool set, const Call& c);
    std::string otherJson(const Player& p, const Social& me) const;
    std::string ownJson(const Account& acc, const Social& me) const;
    std::string rows(const std::set<int>& ids) const;
    std::string missionsJson(const Social& me) const;

    std::map<std::string, Social, std::less<>> social_; // by account code
};

} // namespace qvdev
