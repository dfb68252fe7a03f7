// The raids of the development server: the raid hub and lobby lists, the raid creation, the raid
// coins and the coin items. Each account holds raid coins (at most 5), refilled one per 10 minutes
// of the wall clock from the moment it is below full, and coin items 802 (one coin) and 808 (a full
// set); a creation spends a coin and puts the current beast into the new room, a coin item is
// counted down as it is used. The login leaves the room the beast was in (the login reply puts
// every beast at home). The caller holds the server's lock.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Account.h"
#include "Form.h"
#include "GameReply.h"
#include "RouteTable.h"

namespace qvdev {

class StateArchive;

class RaidState {
  public:
    // What a restart keeps, written or read (see StateArchive).
    void keep(StateArchive& a);

    static constexpr int kMaxCoins = 5;
    static constexpr int kCoinInterval = 600; // seconds per coin
    static constexpr int kCoinItem = 802;
    static constexpr int kCoinItemM = 808;
    static constexpr int kRoomItem = 701; // the item the raid-items popup offers

    struct Template {
        int id;
        const char* name;
        int type;
        int level;
    };
    // The templates every player is offered; the fixtures of pvp/get and enemy/get_v3 list them.
    static const std::vector<Template>& templates();
    static const std::vector<std::string_view>& paths();
    // Whether an "item/used" is the raids' own: a coin item, or the raid-items popup's use.
    static bool takesUse(const Form& form);

    // The decision for a raid request of `acc` (null: unknown account); `now` in epoch seconds.
    // May change the account's coins and coin items. `beastLevel` is the current beast's level.
    GameReply handle(std::string_view path, const Form& form, Account* acc, int64_t now, int beastLevel);
    // The coin values of the login reply; the beast leaves its room.
    void login(Account& acc, GameReply& reply, int64_t now);
    // The account's beast is back at home (its room started or was left).
    void leaveRoom(const std::string& code) { players_[code].roomId = 0; }
    // The account's beast enters `roomId` for one coin (a re-order); the reply's coin values follow.
    void enterRoom(Account& acc, int roomId, int64_t now, GameReply& reply);

  private:
    struct Player {
        int roomId = 0; // 0: the beast is at home
        void keep(StateArchive& a);
    };
    // Adds the coins the clock has earned since the account's coin time.
    static void refill(Account& acc, int64_t now);
    static void addCoinVars(const Account& acc, GameReply& reply);
    static void spendCoin(Account& acc, int64_t now);
    using Handler = GameReply (*)(RaidState&, const Form&, Account&, Player&, int64_t now);
    static const RouteTable<Handler>& routes();
    GameReply make(const Form& form, Account& acc, Player& player, int64_t now);
    GameReply use(const Form& form, Account& acc, Player& player);

    std::map<std::string, Player, std::less<>> players_; // by account code
    int nextRoomId_ = 5001;
};

} // namespace qvdev
