// The raid rooms of the development server after their creation: the owner's room is checked,
// polled, opened, reordered, started and its result fetched. A second player ("じろう") joins an
// open room on its second poll, so that a room shows a rival without a second client. The start
// answers with the room, its participants and a short, complete battle log, and the room ends;
// its owner may order it again from the result (same room id, the owner alone, one coin).
// The caller holds the server's lock.
#pragma once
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

class RaidRoomState {
  public:
    // What a restart keeps, written or read (see StateArchive).
    void keep(StateArchive& a);

    static constexpr int kRivalId = 9001;
    static constexpr int kRivalPoll = 2; // the rival joins on this poll of an open room

    static const std::vector<std::string_view>& paths();

    // A room the creation's reply `vars` describe, owned by `acc` with its current beast.
    void made(const Account& acc, const Fixtures::Vars& vars);
    // True when the account's beast left its room (a start or a cancel) during the last request.
    bool left() const { return left_; }
    // The room the account ordered again during the last request; 0: none. The caller spends the coin.
    int reordered() const { return reordered_; }
    // The places of the account's room as a reply's "act" ("[]" without a room).
    std::string acts(const Account& acc);
    GameReply handle(std::string_view path, const Form& form, Account* acc);

  private:
    GameReply reorder(const Form& form, Account& acc);

    struct Place {
        int playerId = 0; // 0: empty
        std::string name;
        int level = 0;
        bool own = false;
        void keep(StateArchive& a);
    };
    struct Room {
        int id = 0, places = 1, locked = 0, enemyId = 0, enemyType = 0, enemyLevel = 1, status = 0, polls = 0;
        std::string enemyName, owner;
        std::vector<Place> acts;
        void keep(StateArchive& a);
    };
    Room* roomOf(const std::string& code);
    static std::string roomJson(const Room& room, const Account& viewer);
    static std::string actsJson(const Room& room, const Account& viewer);
    static void fill(GameReply& reply, const Room& room, const Account& viewer);

    using Handler = GameReply (*)(RaidRoomState&, const Form&, Account&);
    static const RouteTable<Handler>& routes();
    // The reply every room request starts from: the beast's state by whether it is in a room.
    GameReply base(const Account& acc);
    // A request about the account's own room, answered by `step` from the base reply; the
    // outcome `withoutRoom` when the account has none.
    using InRoom = GameReply (*)(RaidRoomState&, const Form&, Account&, Room&, GameReply reply);
    GameReply inRoom(const Form& form, Account& acc, const char* withoutRoom, InRoom step);
    static GameReply entry(RaidRoomState&, const Form&, Account& acc, Room& room, GameReply reply);
    static GameReply open(RaidRoomState&, const Form& form, Account& acc, Room& room, GameReply reply);
    static GameReply swap(RaidRoomState&, const Form& form, Account& acc, Room& room, GameReply reply);
    static GameReply go(RaidRoomState& s, const Form&, Account& acc, Room& room, GameReply reply);
    static GameReply cancel(RaidRoomState& s, const Form&, Account& acc, Room& room, GameReply reply);
    // The room closed: its owner's beast is back home.
    GameReply leave(const Account& acc, const Room& room, GameReply reply);

    std::map<int, Room> rooms_;
    std::map<std::string, int, std::less<>> roomByOwner_;
    std::map<std::string, Room, std::less<>> ended_; // by owner: the last room started
    bool left_ = false;
    int reordered_ = 0;
};

} // namespace qvdev
