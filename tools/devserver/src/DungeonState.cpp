/*
 * Runs one exploration at a time for each account's beast: go() starts it and fixes its end time,
 * and result() reports the time left or, once it is over, pays out experience and an hourglass.
 * handle() picks the handler by path, creates the beast on first use and then adds the beast's
 * current values to the reply. No timer runs; an exploration ends only when a result request
 * arrives at or after its end time. Beasts are keyed by account code, and keep() saves them.
 */
#include "DungeonState.h"

#include <algorithm>

#include "StateArchive.h"

namespace qvdev {

namespace {

// Experience for the next level of a beast that was never reborn.
int needFor(int level) {
    // The floor of 1 keeps the level-up loop in result() finite: at level 0 the formula gives -3,
    // which no amount of experience would fall below. Level 1 needs 8, level 2 needs 19.
    return std::max(level * 11 - 3, 1);
}

} // namespace

const std::vector<DungeonState::Dungeon>& DungeonState::dungeons() {
    static const std::vector<Dungeon> kDungeons = {
        {1, 101, "はじまりの森", 1, 30},
        {2, 102, "古城", 60, 200},
    };
    return kDungeons;
}

const RouteTable<DungeonState::Handler>& DungeonState::routes() {
    static const RouteTable<Handler> kRoutes = {
        {"dung/get",
         [](DungeonState&, const Form&, Account&, Beast&, int64_t) {
             return GameReply{200, "ok", {}};
         }},
        {"dung/go",
         [](DungeonState& s, const Form& f, Account&, Beast& b, int64_t now) { return s.go(f, b, now); }},
        {"dung/result", [](DungeonState& s, const Form& f, Account& a, Beast& b,
                           int64_t now) { return s.result(f, a, b, now); }},
    };
    return kRoutes;
}

const std::vector<std::string_view>& DungeonState::paths() {
    return routes().paths();
}

GameReply DungeonState::handle(std::string_view path, const Form& form, Account* acc, int64_t now) {
    const Handler* route = routes().find(path);
    if (!acc || !route) return GameReply{200, "error", {}};
    Beast& beast = beasts_[acc->code];
    GameReply reply = (*route)(*this, form, *acc, beast, now);
    // Runs after the handler, so the values show the beast as the request left it. A refused "ng"
    // start gets them too; "error" does not.
    if (reply.outcome != "error") fillBeast(reply, *acc, beast);
    return reply;
}

// Uses find() so that asking about an account without a beast creates none; it reads as level 1.
int DungeonState::beastLevel(std::string_view code) const {
    const auto it = beasts_.find(code);
    return it == beasts_.end() ? 1 : it->second.level;
}

void DungeonState::describe(std::string_view code, int& level, int& xp, bool& exploring) const {
    const auto it = beasts_.find(code);
    const Beast none;
    const Beast& b = it == beasts_.end() ? none : it->second;
    level = b.level;
    xp = b.xp;
    exploring = b.exploring;
}

GameReply DungeonState::go(const Form& form, Beast& beast, int64_t now) {
    const int id = form.getInt("i", -1);
    const int departure = form.getInt("pi", -1);
    const auto& all = dungeons();
    const auto it = std::find_if(all.begin(), all.end(),
                                 [&](const Dungeon& d) { return d.id == id && d.departureId == departure; });
    // Both ids must belong to the same dungeon: 1 with 101 passes, 1 with 102 does not. A running
    // exploration is refused here too, so its end time cannot be reset.
    if (it == all.end() || beast.exploring) return GameReply{200, "ng", {}};
    beast.exploring = true;
    // Points into the static list, which never changes, so the pointer stays valid.
    beast.dungeon = &*it;
    beast.endsAt = now + int64_t{it->minutes} * 60;
    GameReply reply{200, "ok", {}};
    reply.vars["wait"] = std::to_string(beast.endsAt - now);
    return reply;
}

GameReply DungeonState::result(const Form& form, Account& acc, Beast& beast, int64_t now) {
    // A restored beast can be exploring without a dungeon if its saved id is no longer offered, so
    // the pointer is tested too.
    if (!beast.exploring || !beast.dungeon) return GameReply{200, "error", {}};
    // The tutorial's request names no departure; every other one names the running one.
    const bool tutorial = form.get("tuto") == "true";
    if (!tutorial && form.getInt("pi", -1) != beast.dungeon->departureId) return GameReply{200, "error", {}};
    // The tutorial's hourglass is the guide's: it ends the exploration and costs nothing.
    const int hourglass = tutorial ? 2 : form.getInt("is", 0);
    int* held = tutorial ? nullptr : hourglass == 1 ? &acc.sandT1 : hourglass == 2 ? &acc.sandT2 : nullptr;
    // An exploration the clock has already ended needs no hourglass, so none is spent.
    if (beast.endsAt <= now) held = nullptr;
    // Checked before anything changes, so asking for an hourglass the account lacks costs neither
    // time nor items.
    if (held && *held <= 0) return GameReply{200, "error", {}};
    if (hourglass == 1) beast.endsAt -= kSandT1Seconds;
    if (hourglass == 2) beast.endsAt = now;
    GameReply reply;
    if (held) {
        --*held;
        reply.vars["used_item"] = std::to_string(hourglass == 1 ? kSandT1Item : kSandT2Item);
        // Taken before the reward below adds one. With 3 of the first kind, using one that ends
        // the exploration gives a used_count of 2 and then a sand_t1 of 3.
        reply.vars["used_count"] = std::to_string(*held);
    }
    if (beast.endsAt > now) {
        reply.outcome = held ? "wait_item" : "wait";
        reply.vars["wait"] = std::to_string(beast.endsAt - now);
    } else {
        reply.outcome = held ? "back_item" : "back";
        reply.vars["wait"] = "0";
        // The dungeon pointer is kept, so fillBeast() can still describe the exploration that has
        // just ended.
        beast.exploring = false;
        beast.xp += beast.dungeon->experience;
        // One reward can give several levels. At level 1 with 30 experience, 8 leaves 22 at level
        // 2, then 19 leaves 3 at level 3, which needs 30, so the loop stops.
        while (beast.xp >= needFor(beast.level)) {
            beast.xp -= needFor(beast.level);
            ++beast.level;
        }
        // The reply's "get" names the new count: the client takes it as the count held.
        ++acc.sandT1;
        reply.vars["sand_t1"] = std::to_string(acc.sandT1);
    }
    return reply;
}

void DungeonState::fillBeast(GameReply& reply, const Account& acc, const Beast& beast) {
    // A beast that has not explored yet is shown with the first dungeon, so the fixture's values
    // are filled in either case.
    const Dungeon& d = beast.dungeon ? *beast.dungeon : dungeons().front();
    reply.vars["player_id"] = std::to_string(acc.playerId);
    reply.vars["nickname"] = acc.nickname;
    reply.vars["mob_name"] = acc.hasMob ? acc.mobName : std::string("さなぎ");
    reply.vars["mob_state"] = beast.exploring ? "1" : "0";
    reply.vars["mob_level"] = std::to_string(beast.level);
    reply.vars["mob_xp"] = std::to_string(beast.xp);
    reply.vars["dungeon_id"] = std::to_string(d.id);
    reply.vars["departure_id"] = std::to_string(d.departureId);
    reply.vars["dungeon_name"] = d.name;
    reply.vars["minutes"] = std::to_string(d.minutes);
    reply.vars["exp"] = std::to_string(d.experience);
    // Keeps the time that go() or result() has already put in the reply.
    if (!reply.vars.count("wait")) reply.vars["wait"] = "0";
}

void DungeonState::Beast::keep(StateArchive& a) {
    a("level", level);
    a("xp", xp);
    a("exploring", exploring);
    // The dungeon by its id; an id no longer offered reads as none.
    int id = dungeon ? dungeon->id : 0;
    a("dungeon", id);
    // Only a read may replace the pointer. It is cleared first, so an id that matches no dungeon,
    // such as the 0 written for none, ends as null.
    if (a.reading()) {
        dungeon = nullptr;
        for (const Dungeon& d : dungeons())
            if (d.id == id) dungeon = &d;
    }
    a("ends_at", endsAt);
}

void DungeonState::keep(StateArchive& a) {
    a("beasts", beasts_);
}

} // namespace qvdev
