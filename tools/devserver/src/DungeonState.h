// The dungeon explorations of the development server: the dungeon list, the departure and the
// result requests. Each account explores one dungeon at a time; its remaining time runs on the
// wall clock from the departure, an hourglass shortens (1) or ends (2) it, and the result raises
// the beast's experience and level and wins one hourglass of the first kind. An hourglass is
// spent from the account's counts only while the exploration still runs; the reply then names
// the item's new count. The caller holds the server's lock.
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

class DungeonState {
  public:
    // What a restart keeps, written or read (see StateArchive).
    void keep(StateArchive& a);

    static constexpr int kSandT1Seconds = 1800; // what the first hourglass takes off
    static constexpr int kSandT1Item = 50;
    static constexpr int kSandT2Item = 51;

    struct Dungeon {
        int id;
        int departureId;
        const char* name;
        int minutes;
        int experience;
    };
    // The dungeons every player is offered; fixtures/dung/get/ok.json lists the same ones.
    static const std::vector<Dungeon>& dungeons();
    static const std::vector<std::string_view>& paths();

    // The decision for a dungeon request of `acc` (null: unknown account); `now` in epoch seconds.
    // May change the account's hourglass counts.
    GameReply handle(std::string_view path, const Form& form, Account* acc, int64_t now);
    // The level of the account's current beast (1 before its first exploration).
    int beastLevel(std::string_view code) const;
    // The level, experience and exploring state of the account's beast (1, 0, false before any).
    void describe(std::string_view code, int& level, int& xp, bool& exploring) const;

  private:
    struct Beast {
        int level = 1;
        int xp = 0;
        bool exploring = false;
        const Dungeon* dungeon = nullptr;
        int64_t endsAt = 0;
        void keep(StateArchive& a);
    };
    using Handler = GameReply (*)(DungeonState&, const Form&, Account&, Beast&, int64_t now);
    static const RouteTable<Handler>& routes();
    GameReply go(const Form& form, Beast& beast, int64_t now);
    GameReply result(const Form& form, Account& acc, Beast& beast, int64_t now);
    static void fillBeast(GameReply& reply, const Account& acc, const Beast& beast);

    std::map<std::string, Beast, std::less<>> beasts_; // by account code
};

} // namespace qvdev
