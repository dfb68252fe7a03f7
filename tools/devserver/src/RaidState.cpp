/*
 * Answers the raid requests and keeps, by account code, the room each beast is in, while coins and
 * coin items stay in the Account. handle() refills the coins, lets the routed handler decide, and
 * fills in the common values last, so they show what the handler changed. make() and enterRoom()
 * put a beast into a room for a coin, and login() takes it out. refill() and spendCoin() share the
 * account's coin time, so a spend follows a refill made with the same `now`.
 */
#include "RaidState.h"

#include <algorithm>
#include <optional>

#include "StateArchive.h"

namespace qvdev {

namespace {

// A PIN the pad can enter: four digits 1 to 8.
bool isPin(std::string_view pin) {
    // The length test also turns away an empty text, for which all_of alone is true. "1288"
    // passes; "1290" fails on its 9 and 0.
    return pin.size() == 4 &&
           std::all_of(pin.begin(), pin.end(), [](char c) { return c >= '1' && c <= '8'; });
}

} // namespace

const std::vector<RaidState::Template>& RaidState::templates() {
    static const std::vector<Template> kTemplates = {
        {11, "ゴブリン", 1, 10},
        {12, "レッドドラゴン", 3, 50},
    };
    return kTemplates;
}

// The handlers are lambdas without captures, which convert to plain function pointers; that is why
// the instance comes in as an argument.
const RouteTable<RaidState::Handler>& RaidState::routes() {
    // The lists and the coin count need no decision: the values every raid reply carries.
    constexpr Handler counts = [](RaidState&, const Form&, Account&, Player&, int64_t) {
        return GameReply{200, "ok", {}};
    };
    static const RouteTable<Handler> kRoutes = {
        {"pvp/get", counts},
        {"enemy/get_v3", counts},
        {"enemy/coin", counts},
        {"enemy/music", counts},
        {"enemy/make", [](RaidState& s, const Form& f, Account& a, Player& p,
                          int64_t now) { return s.make(f, a, p, now); }},
        {"item/used",
         [](RaidState& s, const Form& f, Account& a, Player& p, int64_t) { return s.use(f, a, p); }},
    };
    return kRoutes;
}

const std::vector<std::string_view>& RaidState::paths() {
    return routes().paths();
}

void RaidState::refill(Account& acc, int64_t now) {
    // A full count or an unset time restarts the clock at `now`, as a full account earns nothing.
    // Otherwise a `now` not past the coin time changes nothing.
    if (acc.raidCoins >= kMaxCoins || acc.coinUptime <= 0 || now <= acc.coinUptime) {
        if (acc.raidCoins >= kMaxCoins || acc.coinUptime <= 0) acc.coinUptime = static_cast<int>(now);
        return;
    }
    // Only whole intervals are paid and the rest stays on the clock: with 2 coins and 1500 seconds
    // gone, 2 are earned, the count becomes 4 and the time moves on by 1200, leaving 300 seconds
    // towards the next coin.
    const int64_t earned = (now - acc.coinUptime) / kCoinInterval;
    // The minimum is taken in 64 bits, so the coins of a long absence are cut to 5 before the
    // narrowing.
    acc.raidCoins = static_cast<int>(std::min<int64_t>(kMaxCoins, acc.raidCoins + earned));
    acc.coinUptime = acc.raidCoins >= kMaxCoins ? static_cast<int>(now)
                                                : acc.coinUptime + static_cast<int>(earned * kCoinInterval);
}

void RaidState::addCoinVars(const Account& acc, GameReply& reply) {
    reply.vars["coin"] = std::to_string(acc.raidCoins);
    reply.vars["coin_uptime"] = std::to_string(acc.coinUptime);
    reply.vars["coin_interval"] = std::to_string(kCoinInterval);
    reply.vars["coin_item"] = std::to_string(acc.coinItem);
    reply.vars["coin_item_m"] = std::to_string(acc.coinItemM);
}

void RaidState::spendCoin(Account& acc, int64_t now) {
    // Leaving the full count starts the first interval now; below it, the running interval goes on
    // undisturbed.
    if (acc.raidCoins >= kMaxCoins) acc.coinUptime = static_cast<int>(now);
    --acc.raidCoins;
}

void RaidState::enterRoom(Account& acc, int roomId, int64_t now, GameReply& reply) {
    refill(acc, now);
    spendCoin(acc, now);
    players_[acc.code].roomId = roomId;
    addCoinVars(acc, reply);
}

void RaidState::login(Account& acc, GameReply& reply, int64_t now) {
    players_[acc.code].roomId = 0;
    refill(acc, now);
    addCoinVars(acc, reply);
}

bool RaidState::takesUse(const Form& form) {
    const int id = form.getInt("i", -1);
    return form.find("rx").has_value() || id == kCoinItem || id == kCoinItemM;
}

GameReply RaidState::handle(std::string_view path, const Form& form, Account* acc, int64_t now,
                            int beastLevel) {
    if (!acc || !acc->registered) return GameReply{200, "error", {}};
    Player& player = players_[acc->code];
    refill(*acc, now);
    // Another subsystem's path gets the values every raid reply carries.
    const Handler* route = routes().find(path);
    GameReply reply = route ? (*route)(*this, form, *acc, player, now) : GameReply{200, "ok", {}};
    reply.vars["player_id"] = std::to_string(acc->playerId);
    reply.vars["nickname"] = acc->nickname;
    reply.vars["mob_name"] = acc->hasMob ? acc->mobName : std::string("さなぎ");
    reply.vars["mob_level"] = std::to_string(beastLevel);
    // Read after the handler, so a raid just created already reports "2".
    reply.vars["mob_state"] = player.roomId ? "2" : "0";
    addCoinVars(*acc, reply);
    return reply;
}

GameReply RaidState::make(const Form& form, Account& acc, Player& player, int64_t now) {
    const int id = form.getInt("i", -1);
    const auto& all = templates();
    const auto it = std::find_if(all.begin(), all.end(), [&](const Template& t) { return t.id == id; });
    const int places = form.getInt("c", -1);
    const int variant = form.getInt("l", -1);
    const std::optional<std::string> pin = form.find("p");
    // One to three places must come without `l` and without a pin; four places need `l` from 0 to
    // 2 and may have a pin. A missing `c` reads as -1 and fits neither form.
    const bool alone = places >= 1 && places <= 3 && !form.find("l");
    const bool room = places == 4 && variant >= 0 && variant <= 2 && (!pin || isPin(*pin));
    if (it == all.end() || (!alone && !room) || (alone && pin)) return GameReply{200, "error", {}};
    // A beast already in a room, or no coin: refused.
    if (player.roomId != 0 || acc.raidCoins < 1) return GameReply{200, "ng", {}};
    spendCoin(acc, now);
    player.roomId = nextRoomId_++;
    GameReply reply{200, "ok", {}};
    reply.vars["room_id"] = std::to_string(player.roomId);
    reply.vars["places"] = std::to_string(places);
    reply.vars["locked"] = pin ? "1" : "0";
    reply.vars["enemy_id"] = std::to_string(it->id);
    reply.vars["enemy_name"] = it->name;
    reply.vars["enemy_type"] = std::to_string(it->type);
    reply.vars["enemy_level"] = std::to_string(it->level);
    return reply;
}

GameReply RaidState::use(const Form& form, Account& acc, Player& player) {
    const int id = form.getInt("i", -1);
    // At home roomId is 0, so the separate zero test below keeps a sent `rx` of 0 from matching
    // it.
    if (form.find("rx")) {
        // The raid-items popup: only in the player's own room, and only the item it offers.
        if (id != kRoomItem || form.getInt("rx", -1) != player.roomId || player.roomId == 0)
            return GameReply{200, "ng", {}};
        GameReply reply{200, "ok_room", {}};
        reply.vars["room_item"] = std::to_string(kRoomItem);
        return reply;
    }
    // Points at the counter to take from; an id that is no coin item leaves null and is refused
    // like an empty counter.
    int* held = id == kCoinItem ? &acc.coinItem : id == kCoinItemM ? &acc.coinItemM : nullptr;
    if (!held || *held < 1) return GameReply{200, "ng", {}};
    --*held;
    acc.raidCoins = id == kCoinItem ? std::min(kMaxCoins, acc.raidCoins + 1) : kMaxCoins;
    GameReply reply{200, "ok_coin", {}};
    reply.vars["used_item"] = std::to_string(id);
    reply.vars["used_count"] = std::to_string(*held);
    return reply;
}

void RaidState::Player::keep(StateArchive& a) {
    a("room_id", roomId);
}

void RaidState::keep(StateArchive& a) {
    a("players", players_);
    // Kept so that rooms made after a restart do not repeat a number that a kept player still
    // holds.
    a("next_room_id", nextRoomId_);
}

} // namespace qvdev
