/*
 * Runs a raid room from its creation to its end. Requests go through a route table; those about
 * the account's own room share inRoom, which finds the room, prepares a base reply and hands both
 * to a step function. A room has status 0 when made, 1 once opened and 3 when started. Live rooms
 * are stored by id with a second map from owner to id, and the two must change together. Starting
 * copies the room aside before removing it, which is what a later reorder restores. Two members
 * report to the caller what the last request did.
 */
#include "RaidRoomState.h"

#include <algorithm>

#include "StateArchive.h"

namespace qvdev {

namespace {

// A missing value, text that does not begin with a number and a number too large for int all give
// the default, since std::stoi throws for the last two.
int varInt(const Fixtures::Vars& vars, const char* name, int def) {
    const auto it = vars.find(name);
    if (it == vars.end()) return def;
    try {
        return std::stoi(it->second);
    } catch (...) {
        return def;
    }
}

std::string varText(const Fixtures::Vars& vars, const char* name) {
    const auto it = vars.find(name);
    return it == vars.end() ? std::string() : it->second;
}

} // namespace

const RouteTable<RaidRoomState::Handler>& RaidRoomState::routes() {
    static const RouteTable<Handler> kRoutes = {
        {"enemy/reorder", [](RaidRoomState& s, const Form& f, Account& a) { return s.reorder(f, a); }},
        {"enemy/check",
         [](RaidRoomState& s, const Form& f, Account& a) {
             // The lookup is by room id rather than by owner, so the viewer is passed on to set
             // the ownership marks in the reply. A missing i becomes -1.
             const auto it = s.rooms_.find(f.getInt("i", -1));
             if (it == s.rooms_.end()) return GameReply{200, "ng", {}};
             GameReply reply = s.base(a);
             fill(reply, it->second, a);
             return reply;
         }},
        {"enemy/join",
         [](RaidRoomState&, const Form&, Account&) {
             return GameReply{200, "ng", {}};
         }}, // every room here is its owner's
        {"enemy/result_v2", [](RaidRoomState& s, const Form&, Account& a) { return s.base(a); }},
        {"enemy/entry",
         [](RaidRoomState& s, const Form& f, Account& a) { return s.inRoom(f, a, "error", &entry); }},
        {"enemy/open",
         [](RaidRoomState& s, const Form& f, Account& a) { return s.inRoom(f, a, "error", &open); }},
        {"enemy/swap",
         [](RaidRoomState& s, const Form& f, Account& a) { return s.inRoom(f, a, "ng", &swap); }},
        {"enemy/go",
         [](RaidRoomState& s, const Form& f, Account& a) { return s.inRoom(f, a, "error", &go); }},
        {"enemy/cxl",
         [](RaidRoomState& s, const Form& f, Account& a) { return s.inRoom(f, a, "error", &cancel); }},
    };
    return kRoutes;
}

const std::vector<std::string_view>& RaidRoomState::paths() {
    return routes().paths();
}

void RaidRoomState::made(const Account& acc, const Fixtures::Vars& vars) {
    Room room;
    room.id = varInt(vars, "room_id", 0);
    // At least one place is needed because the owner is put into acts[0] below; acts then keeps
    // this size for the room's life.
    room.places = std::clamp(varInt(vars, "places", 1), 1, 4);
    room.locked = varInt(vars, "locked", 0);
    room.enemyId = varInt(vars, "enemy_id", 0);
    room.enemyType = varInt(vars, "enemy_type", 0);
    room.enemyLevel = varInt(vars, "enemy_level", 1);
    room.enemyName = varText(vars, "enemy_name");
    room.owner = acc.code;
    room.acts.resize(static_cast<size_t>(room.places));
    room.acts[0] = {acc.playerId, varText(vars, "mob_name"), varInt(vars, "mob_level", 1), true};
    // The old room goes before the new one is stored, so an owner has one room at most. In the
    // reverse order, a new room with the same id as the old one would be erased again.
    if (const auto old = roomByOwner_.find(acc.code); old != roomByOwner_.end()) rooms_.erase(old->second);
    rooms_[room.id] = room;
    roomByOwner_[acc.code] = room.id;
}

// Null means no room, whether the owner has no entry or the entry's room is gone. The pointer
// stays valid until that room is erased, even if others are added.
RaidRoomState::Room* RaidRoomState::roomOf(const std::string& code) {
    const auto it = roomByOwner_.find(code);
    if (it == roomByOwner_.end()) return nullptr;
    const auto room = rooms_.find(it->second);
    return room == rooms_.end() ? nullptr : &room->second;
}

std::string RaidRoomState::actsJson(const Room& room, const Account& viewer) {
    std::string out = "[";
    for (size_t k = 0; k < room.acts.size(); ++k) {
        const Place& p = room.acts[k];
        if (k) out += ",";
        // The check against 0 keeps an empty place from counting as the viewer's.
        const bool mine = p.playerId == viewer.playerId && p.playerId != 0;
        out += "{\"x\":" + std::to_string(p.playerId) + ",\"ow\":" + (mine ? "1" : "0") +
               ",\"mi\":" + std::to_string(p.playerId ? 1 : 0) +
               ",\"mp\":" + std::to_string(p.playerId ? 1 : 0) + ",\"mn\":\"" + p.name +
               "\",\"ml\":" + std::to_string(p.level) + ",\"ms\":" + std::to_string(p.playerId ? 100 : 0) +
               "}";
    }
    return out + "]";
}

std::string RaidRoomState::roomJson(const Room& room, const Account& viewer) {
    int filled = 0;
    std::string slots;
    // One slot mark is written per place, numbered from 1. With four places, the owner and the
    // rival in the first two, pc is 2, s1 and s2 are 1, and s3 and s4 are 0.
    for (size_t k = 0; k < room.acts.size(); ++k) {
        filled += room.acts[k].playerId != 0;
        slots += ",\"s" + std::to_string(k + 1) + "\":" + (room.acts[k].playerId ? "1" : "0");
    }
    return "{\"x\":" + std::to_string(room.id) + ",\"s\":" + std::to_string(room.status) +
           ",\"pm\":" + std::to_string(room.places) + ",\"pc\":" + std::to_string(filled) + slots +
           ",\"c\":0,\"p\":" + std::to_string(room.locked) + ",\"ex\":" + std::to_string(room.enemyId) +
           ",\"en\":\"" + room.enemyName + "\",\"et\":" + std::to_string(room.enemyType) +
           ",\"el\":" + std::to_string(room.enemyLevel) +
           ",\"es\":1000,\"ep\":300,\"er\":1200,\"ow\":" + (room.owner == viewer.code ? "1" : "0") + "}";
}

void RaidRoomState::fill(GameReply& reply, const Room& room, const Account& viewer) {
    reply.vars["rom"] = roomJson(room, viewer);
    reply.vars["act"] = actsJson(room, viewer);
}

std::string RaidRoomState::acts(const Account& acc) {
    const Room* room = roomOf(acc.code);
    return room ? actsJson(*room, acc) : "[]";
}

GameReply RaidRoomState::handle(std::string_view path, const Form& form, Account* acc) {
    // Both results are cleared before the request is even checked, so a refused one cannot leave
    // the previous request's outcome for the caller to act on again.
    left_ = false;
    reordered_ = 0;
    const Handler* route = routes().find(path);
    if (!acc || !acc->registered || !route) return GameReply{200, "error", {}};
    return (*route)(*this, form, *acc);
}

GameReply RaidRoomState::base(const Account& acc) {
    GameReply reply{200, "ok", {}};
    // This reflects the moment before a step runs; a step that removes the room has to overwrite
    // it, as leave does.
    reply.vars["mob_state"] = roomOf(acc.code) ? "2" : "0";
    return reply;
}

GameReply RaidRoomState::inRoom(const Form& form, Account& acc, const char* withoutRoom, InRoom step) {
    Room* room = roomOf(acc.code);
    if (!room) return GameReply{200, withoutRoom, {}};
    return step(*this, form, acc, *room, base(acc));
}

GameReply RaidRoomState::entry(RaidRoomState&, const Form&, Account& acc, Room& room, GameReply reply) {
    // Opening sets the count to 0, so the first poll of an open room makes it 1 and the second
    // reaches kRivalPoll. Polls before the opening therefore do not bring the rival sooner.
    ++room.polls;
    if (room.status == 1 && room.polls >= kRivalPoll) {
        const auto empty =
            std::find_if(room.acts.begin(), room.acts.end(), [](const Place& p) { return p.playerId == 0; });
        const bool joined = std::any_of(room.acts.begin(), room.acts.end(),
                                        [](const Place& p) { return p.playerId == kRivalId; });
        // The rival takes the first empty place. Without the joined check, each further poll would
        // seat him again until the room was full; a room whose places are all taken gets no rival.
        if (empty != room.acts.end() && !joined) *empty = {kRivalId, "じろうの幻獣", 30, false};
    }
    fill(reply, room, acc);
    return reply;
}

GameReply RaidRoomState::open(RaidRoomState&, const Form& form, Account& acc, Room& room, GameReply reply) {
    // Only a room not yet opened can be opened, and the form must name it; a missing i becomes -1.
    if (room.status != 0 || form.getInt("i", -1) != room.id) return GameReply{200, "error", {}};
    room.status = 1;
    room.polls = 0;
    fill(reply, room, acc);
    return reply;
}

GameReply RaidRoomState::swap(RaidRoomState&, const Form& form, Account& acc, Room& room, GameReply reply) {
    const int from = form.getInt("f", 0), to = form.getInt("t", 0);
    // Places are numbered from 1 in the form, and a missing number becomes 0 and is refused. After
    // the opening the order is fixed, because status must still be 0.
    if (room.status != 0 || form.getInt("rx", -1) != room.id || from < 1 || to < 1 || from > room.places ||
        to > room.places || from == to)
        return GameReply{200, "ng", {}};
    // Empty places may be swapped as well, so the owner need not stay in the first one; code that
    // needs the owner's place must search by player id.
    std::swap(room.acts[static_cast<size_t>(from - 1)], room.acts[static_cast<size_t>(to - 1)]);
    fill(reply, room, acc);
    return reply;
}

GameReply RaidRoomState::go(RaidRoomState& s, const Form&, Account& acc, Room& room, GameReply reply) {
    // The status is set before the reply is filled, so the reply shows the room as started.
    room.status = 3;
    fill(reply, room, acc);
    // A short battle: each participant hits once; the enemy falls on the last hit.
    std::string log = "[";
    int hits = 0;
    for (size_t k = 0; k < room.acts.size(); ++k) {
        if (!room.acts[k].playerId) continue;
        // The place number is sent, not the number of the hit, so empty places leave gaps: an
        // owner alone in place 3 gives one entry with p 3. The separate hit count decides on the
        // comma.
        log += std::string(hits ? "," : "") + "{\"p\":" + std::to_string(k + 1) +
               ",\"s\":1,\"es\":1,\"k\":0,\"v\":" + std::to_string(1000) + ",\"d\":10}";
        ++hits;
    }
    reply.vars["bact"] = log + "]";
    // The copy must be made before leave erases the room. It replaces the owner's earlier one, so
    // only the last started room can be ordered again.
    s.ended_[acc.code] = room;
    return s.leave(acc, room, std::move(reply));
}

// Nothing is copied to ended_ here, so a cancelled room cannot be ordered again, while a copy from
// an earlier start stays available.
GameReply RaidRoomState::cancel(RaidRoomState& s, const Form&, Account& acc, Room& room, GameReply reply) {
    return s.leave(acc, room, std::move(reply));
}

// Both maps are cleared together so that roomOf finds nothing afterwards. The caller's room
// reference is dead once this returns, and the state set here replaces the one from the base
// reply.
GameReply RaidRoomState::leave(const Account& acc, const Room& room, GameReply reply) {
    const int id = room.id; // the room goes with the erase
    rooms_.erase(id);
    roomByOwner_.erase(acc.code);
    left_ = true;
    reply.vars["mob_state"] = "0";
    return reply;
}

GameReply RaidRoomState::reorder(const Form& form, Account& acc) {
    const auto it = ended_.find(acc.code);
    // Only the last started room, only with a coin, only with the beast at home.
    if (it == ended_.end() || form.getInt("i", -1) != it->second.id || acc.raidCoins < 1 || roomOf(acc.code))
        return GameReply{200, "ng", {}};
    // The room is copied out before its entry is erased; with the entry gone, one start allows one
    // reorder.
    Room room = it->second;
    ended_.erase(it);
    room.status = 0;
    room.polls = 0;
    const auto own = std::find_if(room.acts.begin(), room.acts.end(),
                                  [&](const Place& p) { return p.playerId == acc.playerId; });
    // The owner's place is copied before the fill below overwrites it. If the owner sat in place 2
    // and the rival in place 1, the new room has the owner in place 1 and the rest empty.
    Place owner = own != room.acts.end() ? *own : Place{acc.playerId, std::string(), 1, true};
    std::fill(room.acts.begin(), room.acts.end(), Place{});
    room.acts[0] = owner;
    rooms_[room.id] = room;
    roomByOwner_[acc.code] = room.id;
    // The coin was only checked above; this id tells the caller to spend it.
    reordered_ = room.id;
    GameReply reply{200, "ok", {}};
    reply.vars["mob_state"] = "2";
    fill(reply, rooms_[room.id], acc);
    return reply;
}

void RaidRoomState::Place::keep(StateArchive& a) {
    a("player_id", playerId);
    a("name", name);
    a("level", level);
    a("own", own);
}

void RaidRoomState::Room::keep(StateArchive& a) {
    a("id", id);
    a("places", places);
    a("locked", locked);
    a("enemy_id", enemyId);
    a("enemy_type", enemyType);
    a("enemy_level", enemyLevel);
    a("status", status);
    a("polls", polls);
    a("enemy_name", enemyName);
    a("owner", owner);
    a("acts", acts);
}

// left_ and reordered_ are not kept, since they describe a single request. The first two maps
// belong together: a room without its owner entry would not be found by roomOf.
void RaidRoomState::keep(StateArchive& a) {
    a("rooms", rooms_);
    a("room_by_owner", roomByOwner_);
    a("ended", ended_);
}

} // namespace qvdev
