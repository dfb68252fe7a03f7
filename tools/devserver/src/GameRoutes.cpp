/*
 * Sends a game request to the subsystem that answers its path. The first use of table() gathers
 * the paths the subsystems claim into one map: a path claimed once goes straight to its handler, a
 * shared one to the deciding handler that kShared names for exactly those claimants. The handlers
 * are thin adapters that pass a Call on and do the work that spans subsystems, such as telling the
 * rooms of a raid just made or merging coin values into a reply. They take no lock themselves.
 */
#include "GameRoutes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace qvdev {

namespace {

// One request's arguments. The state and the form are references and the path is a view, so a Call
// must not outlive the answer() that builds it.
struct Call {
    KeptState& kept;
    std::string_view path;
    const Form& form;
    Account* acc;
    int64_t now;
};
using Handler = GameReply (*)(const Call&);

// An unknown account counts as level 1, like a player whose beast has not explored yet.
int beastLevel(const Call& c) {
    return c.acc ? c.kept.dungeons.beastLevel(c.acc->code) : 1;
}

GameReply dungeon(const Call& c) {
    return c.kept.dungeons.handle(c.path, c.form, c.acc, c.now);
}

GameReply guildRaid(const Call& c) {
    // The raids' reply is dropped, since only their effect on the account is wanted before the
    // guild raid decides.
    if (c.acc) c.kept.raids.handle("enemy/coin", c.form, c.acc, c.now, 1); // counts the coins up to now
    return c.kept.guildRaid.handle(c.path, c.form, c.acc, c.now);
}

GameReply shop(const Call& c) {
    return c.kept.shops.handle(c.path, c.form, c.acc, c.kept.items);
}

GameReply guild(const Call& c) {
    return c.kept.guilds.handle(c.path, c.form, c.acc, c.now);
}

GameReply gvg(const Call& c) {
    GameReply reply = c.kept.gvg.handle(c.path, c.form, c.acc, c.now, beastLevel(c));
    if (c.acc && reply.outcome == "war") {
        // made comes before acts, so that the list is taken after the rooms have seen this reply.
        c.kept.rooms.made(*c.acc, reply.vars);
        reply.vars["act"] = c.kept.rooms.acts(*c.acc);
    }
    return reply;
}

GameReply raid(const Call& c) {
    return c.kept.raids.handle(c.path, c.form, c.acc, c.now, beastLevel(c));
}

// A raid's room made: the rooms keep it, and the reply lists its places.
GameReply raidRoomMade(const Call& c) {
    GameReply reply = raid(c);
    if (c.acc && reply.outcome == "ok") c.kept.rooms.made(*c.acc, reply.vars);
    // "act" is set in every case, as an empty list without an account, because filling a fixture
    // fails on a placeholder that has no variable.
    reply.vars["act"] = c.acc ? c.kept.rooms.acts(*c.acc) : "[]";
    return reply;
}

GameReply raidRoom(const Call& c) {
    // The coin and player values of every raid reply.
    const GameReply base = c.kept.raids.handle(c.path, c.form, c.acc, c.now, beastLevel(c));
    GameReply reply = c.kept.rooms.handle(c.path, c.form, c.acc);
    // emplace leaves a variable alone that the room's reply already holds, so the raid values only
    // fill the gaps.
    for (const auto& [name, value] : base.vars) reply.vars.emplace(name, value);
    // The rooms are asked about a leave or a reorder only after they have handled the request, and
    // the raids are told then. enterRoom also receives the reply, which by now holds the merged
    // values.
    if (c.acc && c.kept.rooms.left()) c.kept.raids.leaveRoom(c.acc->code);
    if (c.acc && c.kept.rooms.reordered())
        c.kept.raids.enterRoom(*c.acc, c.kept.rooms.reordered(), c.now, reply);
    return reply;
}

GameReply arena(const Call& c) {
    const int level = beastLevel(c);
    const std::string mobName =
        c.acc && c.acc->hasMob ? c.acc->mobName : std::string(GameRoutes::kDefaultMobName);
    GameReply reply = c.kept.arena.handle(c.path, c.form, c.acc, c.kept.items, c.now, mobName, level);
    // The coin values of every arena reply, after a join has spent one.
    const GameReply base = c.kept.raids.handle(c.path, c.form, c.acc, c.now, level);
    for (const auto& [name, value] : base.vars) reply.vars.emplace(name, value);
    return reply;
}

GameReply brawl(const Call& c) {
    // The raids refill the coins that an attack spends.
    c.kept.raids.handle(c.path, c.form, c.acc, c.now, 1);
    return c.kept.brawls.handle(c.path, c.form, c.acc, c.now);
}

GameReply item(const Call& c) {
    ItemState::Beast beast;
    if (c.acc) c.kept.dungeons.describe(c.acc->code, beast.level, beast.xp, beast.exploring);
    // A listing names a piece by its serial, gone once listed; the market and the auction keep
    // its item id.
    const bool player = c.acc && c.acc->registered;
    const int listedPiece = player ? c.kept.items.pieceItemId(*c.acc, c.form.getInt("i", 0)) : 0;
    GameReply reply = c.kept.items.handle(c.path, c.form, c.acc, beast);
    const auto found = reply.vars.find("json_body");
    // The result is read from the start of the body, so "ret" must be its first member, as
    // replies::code writes it: code("PUT_OK") gives "ret":"PUT_OK". A body that begins otherwise
    // leaves the market and the auction untold.
    const std::string body = found == reply.vars.end() ? std::string() : found->second;
    if (player && body.starts_with("\"ret\":\"PUT_OK\"")) c.kept.market.listed(*c.acc, c.form, listedPiece);
    if (player && body.starts_with("\"ret\":\"ENTRY_OK\""))
        c.kept.auction.entered(*c.acc, c.form, listedPiece);
    return reply;
}

GameReply community(const Call& c) {
    return c.kept.community.handle(c.path, c.form, c.acc, c.now);
}

GameReply auction(const Call& c) {
    return c.kept.auction.handle(c.path, c.form, c.acc, c.kept.items);
}

GameReply market(const Call& c) {
    return c.kept.market.handle(c.path, c.form, c.acc, c.kept.items);
}

// The paths several subsystems answer, each decided by its form.
// The guild raid's point goods, the trade shops' goods, and otherwise the guild's trade shop.
GameReply goods(const Call& c) {
    // The guild raid is asked first, so it wins should a form pass both tests; the guild gets what
    // neither of them sells.
    if (GuildRaidState::sells(c.form)) return guildRaid(c);
    return ShopState::sells(c.form) ? shop(c) : guild(c);
}
// A room with a base ("b") is the guild war's.
GameReply roomMade(const Call& c) {
    return GvgState::makesRoom(c.form) ? gvg(c) : raidRoomMade(c);
}
// The raid coin items, and otherwise the item box.
GameReply itemUsed(const Call& c) {
    return RaidState::takesUse(c.form) ? raid(c) : item(c);
}

// A rule for a path that several handlers registered. `claims` has to name the whole set: a path
// claimed by only the shop and the guild would not match the rule that also lists the guild raid.
struct Shared {
    std::vector<Handler> claims; // in any order
    Handler decides;
};
const Shared kShared[] = {
    {{&guildRaid, &shop, &guild}, &goods},
    {{&gvg, &raid}, &roomMade},
    {{&raid, &item}, &itemUsed},
};

// Built once, on the first call. The keys are views, so the text behind each subsystem's paths()
// must live as long as the program.
const std::map<std::string_view, Handler, std::less<>>& table() {
    static const std::map<std::string_view, Handler, std::less<>> kTable = [] {
        const std::pair<const std::vector<std::string_view>&, Handler> owners[] = {
            {DungeonState::paths(), &dungeon},
            {GuildRaidState::paths(), &guildRaid},
            {ShopState::paths(), &shop},
            {GuildState::paths(), &guild},
            {GvgState::paths(), &gvg},
            {RaidState::paths(), &raid},
            {RaidRoomState::paths(), &raidRoom},
            {ArenaState::paths(), &arena},
            {BrawlState::paths(), &brawl},
            {ItemState::paths(), &item},
            {CommunityState::paths(), &community},
            {AuctionState::paths(), &auction},
            {MarketState::paths(), &market},
        };
        std::map<std::string_view, std::vector<Handler>, std::less<>> claims;
        for (const auto& [paths, handler] : owners)
            for (const std::string_view path : paths) claims[path].push_back(handler);
        std::map<std::string_view, Handler, std::less<>> routes;
        for (const auto& [path, handlers] : claims) {
            if (handlers.size() == 1) {
                routes.emplace(path, handlers.front());
                continue;
            }
            // is_permutation ignores the order and also compares the lengths, so the order of
            // `owners` does not matter. A path claimed by raid and then item matches the third
            // rule, and itemUsed decides it.
            const auto rule = std::find_if(std::begin(kShared), std::end(kShared), [&](const Shared& s) {
                return std::is_permutation(s.claims.begin(), s.claims.end(), handlers.begin(),
                                           handlers.end());
            });
            if (rule == std::end(kShared)) {
                std::fprintf(stderr, "devserver: %.*s is claimed twice without a deciding handler\n",
                             static_cast<int>(path.size()), path.data());
                // Any of takes, paths and answer can be the call that builds the table and ends up
                // here, so a new subsystem that shares a path needs its rule in kShared first.
                std::abort();
            }
            routes.emplace(path, rule->decides);
        }
        return routes;
    }();
    return kTable;
}

} // namespace

bool GameRoutes::takes(std::string_view path) {
    return table().count(path) != 0;
}

std::vector<std::string_view> GameRoutes::paths() {
    std::vector<std::string_view> out;
    for (const auto& [path, handler] : table()) out.push_back(path);
    return out;
}

GameReply GameRoutes::answer(KeptState& kept, std::string_view path, const Form& form, Account* acc,
                             int64_t now) {
    const auto it = table().find(path);
    // GameState::handle returns this status at once, without issuing a new token.
    if (it == table().end()) return GameReply{404, "", {}};
    return it->second(Call{kept, path, form, acc, now});
}

} // namespace qvdev
