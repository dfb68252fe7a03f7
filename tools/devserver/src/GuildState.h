// The guilds of the development server: search lists, founding with a name check and a guild
// key, members with powers (a stand-in applicant asks to join every new guild), news, the
// investment into the guild's funds and level, the profile and tags, the armoury's deposits and
// withdrawals, and the master and trade shops. Replies are built here and filled into the one
// guild fixture. A code that only the real server's calendar gives (a guild war or raid under
// way) is forced for one reply through force(). The caller holds the server's lock.
#pragma once
#include <array>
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

class GuildState {
  public:
    // What a restart keeps, written or read (see StateArchive).
    void keep(StateArchive& a);

    static constexpr int kRivalId = 9001;    // the stand-in who applies to every new guild
    static constexpr int kKeyItem = 90;      // kind 2: one founds one guild
    static constexpr int kHerbItem = 1;      // kind 1: the trade shop's cost item
    static constexpr int kStartMoney = 3000; // what auth/start's fixture gives
    static constexpr int kStartHerbs = 3;    // item/get's fixture count of the herb

    GuildState();

    static const std::vector<std::string_view>& paths();
    static bool handles(std::string_view path) { return routes().find(path) != nullptr; }
    // A guild name the server accepts: valid UTF-8 of 3 to 12 characters, no control characters.
    static bool isValidGuildName(std::string_view name);

    // The decision for a guild request of `acc` (null: unknown account); may change the
    // account's hourglass count (a trade's goods). `now` in epoch seconds.
    GameReply handle(std::string_view path, const Form& form, Account* acc, int64_t now);
    // The next reply to `path` answers `ret` with the user record only.
    void force(std::string path, std::string ret);
    // The id of the guild the account belongs to; 0 when none.
    int guildIdOf(std::string_view code) const;

  private:
    struct Member {
        int playerId = 0;
        std::string name;
        int power = 0;
        int amount = 0;
        int mobImage = 1;
        int mobLevel = 1;
        void keep(StateArchive& a);
    };
    struct Piece {
        int x = 0;
        int i = 0;
        std::string n;
        int r = 1;
        int et = 1;
        int v = 0;
        void keep(StateArchive& a);
    };
    struct News {
        int64_t at = 0;
        int tp = 0;
        std::string text;
        void keep(StateArchive& a);
    };
    struct Guild {
        int id = 0;
        std::string name;
        int level = 1;
        int capacity = 10; // members
        int funds = 0;
        int invested = 0;
        int armoury = 2; // pieces
        std::array<int, 3> tags{};
        std::string profile;
        int ownerId = 0;
        std::string ownerName;
        std::vector<Member> members;
        std::vector<News> news;
        std::vector<Piece> stored;
        std::vector<int> bought; // master-shop upgrades
        void keep(StateArchive& a);
    };
    struct Player {
        int guildId = 0;
        double money = kStartMoney;
        int keys = 1;
        int herbs = kStartHerbs;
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
        Guild* g; // the player's guild; set for every route for members
    };
    struct Route {
        Reply (*answer)(GuildState&, const Call&);
        bool member = false; // for members of a guild only, of at least `minPower`
        int minPower = 0;
    };
    static const RouteTable<Route>& routes();
    Reply dispatch(const Route& route, const Form& form, Account& acc, Player& me, int64_t now);
    static Reply deposit(const Call& c);
    static Reply withdraw(const Call& c);
    Reply buyUpgrade(const Call& c);
    Reply make(const Form& form, Account& acc, Player& me, int64_t now);
    Reply chpow(const Form& form, Account& acc, Guild& g);
    Reply invest(const Form& form, Account& acc, Player& me, Guild& g, int64_t now);
    Reply shopTrade(const Form& form, Account& acc, Player& me);
    Guild* guildOf(const Player& me);
    Member* memberOf(Guild& g, int playerId);
    std::string user(const Account& acc, const Player& me) const;
    std::string guild(const Guild& g, int forPlayer) const;
    static std::string newsList(const Guild& g, int64_t now);
    static std::string membersList(const Guild& g, int forPlayer);
    static std::string pieceList(const Guild& g);
    static std::string upgrades(const Guild& g);
    static std::string goods(const Guild& g);

    std::map<int, Guild> guilds_;
    std::map<std::string, Player, std::less<>> players_; // by account code
    ForcedCodes forced_;
    int nextGuildId_ = 601;
};

} // namespace qvdev
