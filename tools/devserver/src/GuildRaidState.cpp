/*
 * Answers the requests about one raid boss shared by all players, and about its point shop.
 * handle() finds or makes the player's record, then either sends a forced code with the coin
 * values or runs the path's handler from the route table. Handlers work on the shared stamina and
 * count, the player's entry state and points, and the account's coins and hourglass counts. Each
 * returns a code with ready-made JSON members for the "guild" fixture; an empty code means a
 * refusal and becomes the "error" fixture. A player has to enter before attacking, and the entry
 * state then decides whether the cool-down applies.
 */
#include "GuildRaidState.h"

#include <algorithm>

#include "Fixtures.h"
#include "RaidState.h"
#include "StateArchive.h"

namespace qvdev {

namespace {

constexpr auto n = replies::num;
constexpr auto q = replies::str;

} // namespace

// The list is built once and lives as long as the program, so the pointers goodOf() returns into
// it stay valid.
const std::vector<GuildRaidState::Good>& GuildRaidState::goods() {
    static const std::vector<Good> kGoods = {
        {9101, 2, 50, "時の砂時計", 2, 500},
        {9102, 2, 51, "時空の砂時計", 3, 1500},
    };
    return kGoods;
}

const RouteTable<GuildRaidState::Handler>& GuildRaidState::routes() {
    static const RouteTable<Handler> kRoutes = {
        {"guild/boss",
         [](GuildRaidState&, const Call& c) {
             return Reply{"BOSS_OK",
                          ",\"ei\":" + n(kBossId) +
                              ",\"en\":\"レッドドラゴン\",\"et\":3,\"ti\":\"ギルド攻略戦 竜の巣\",\"p\":" +
                              n(c.me.points)};
         }},
        {"guild/check",
         [](GuildRaidState& s, const Call& c) {
             if (!c.rightBoss) return Reply{};
             // Only a player who has attacked can be cooled: with attackedAt 100, now 119 gives 0
             // and now 120 gives 1. Entry state 1 also gives 0, although guild/attack accepts it
             // without a wait.
             const bool cooled = c.me.entry == 2 && c.now - c.me.attackedAt >= kCoolDown;
             return Reply{"CHECK_OK", ",\"boss\":{\"t_stm\":" + n(s.stamina_) +
                                          ",\"m_stm\":" + n(kMaxStamina) + ",\"count\":" + n(s.count_) +
                                          "},\"act\":" + s.acts() + ",\"ent\":" + n(c.me.entry) +
                                          ",\"cd\":" + n(cooled ? 1 : 0) + coins(c.acc)};
         }},
        {"guild/entry",
         [](GuildRaidState&, const Call& c) {
             if (!c.rightBoss) return Reply{};
             if (c.me.entry != 0 || c.acc.raidCoins < 1) return Reply{"ENTRY_NG", coins(c.acc)};
             // Has to be tested before the coin is taken: only leaving the maximum restarts the
             // coin clock, while below it the earlier time stamp stays.
             if (c.acc.raidCoins >= RaidState::kMaxCoins) c.acc.coinUptime = static_cast<int>(c.now);
             --c.acc.raidCoins;
             c.me.entry = 1;
             return Reply{"ENTRY_OK", coins(c.acc)};
         }},
        {"guild/cancel",
         [](GuildRaidState&, const Call& c) {
             if (c.me.entry == 0) return Reply{"CANCEL_NG", ""};
             c.me.entry = 0; // the coin stays spent
             return Reply{"CANCEL_OK", ""};
         }},
        {"guild/attack",
         [](GuildRaidState& s, const Call& c) {
             Player& me = c.me;
             if (!c.rightBoss || me.entry == 0 || (me.entry == 2 && c.now - me.attackedAt < kCoolDown))
                 return Reply{};
             // A fresh boss at 200 drops to -50, so the count goes from 3 to 4 and the stamina
             // back to 1000; the 50 left over is not carried on, and the player still earns the
             // full 250 points.
             s.stamina_ -= kDamage;
             if (s.stamina_ <= 0) {
                 ++s.count_;
                 s.stamina_ = kMaxStamina;
             }
             me.points += kDamage;
             me.entry = 2;
             me.attackedAt = c.now;
             return Reply{"ATTACK_OK", ",\"damage\":" + n(kDamage)};
         }},
        {"guild/b_shop",
         [](GuildRaidState&, const Call&) {
             std::string lst = "[";
             // Goods are listed whether or not the player has reached their points; shop/trade
             // makes that check.
             for (const Good& g : goods()) {
                 if (lst.size() > 1) lst += ",";
                 lst += "{\"t\":" + n(g.t) + ",\"i\":" + n(g.i) + ",\"n\":" + q(g.n) +
                        ",\"m\":0,\"r\":" + n(g.r) + ",\"x\":" + n(g.x) + ",\"p\":" + n(g.unlock) + "}";
             }
             return Reply{"B_SHOP_OK", ",\"lst\":" + lst + "]"};
         }},
        {"shop/disp",
         [](GuildRaidState&, const Call& c) {
             return goodOf(c.form.getInt("i", 0)) ? Reply{"DISP_OK", ",\"trd\":[]"} : Reply{};
         }},
        {"shop/trade",
         [](GuildRaidState&, const Call& c) {
             const Good* good = goodOf(c.form.getInt("i", 0));
             if (!good || c.form.getInt("l", 0) != 1) return Reply{};
             // Points are a threshold and are not spent. The starting 1000 already open goods 9101
             // (500), while 9102 (1500) takes two more attacks of 250.
             if (c.me.points < good->unlock) return Reply{"TRADE_NG", ""};
             int* held = good->i == 50 ? &c.acc.sandT1 : &c.acc.sandT2;
             ++*held;
             return Reply{"TRADE_OK", ",\"item\":[],\"get\":{\"t\":" + n(good->t) + ",\"i\":" + n(good->i) +
                                          ",\"n\":" + q(good->n) + ",\"c\":" + n(*held) +
                                          ",\"r\":" + n(good->r) + "}"};
         }},
    };
    return kRoutes;
}

const std::vector<std::string_view>& GuildRaidState::paths() {
    return routes().paths();
}

// The guild shop answers the same two paths with its own ids, so the goods id tells the shops
// apart. A missing "i" reads as 0, which no raid goods use.
bool GuildRaidState::sells(const Form& form) {
    return goodOf(form.getInt("i", 0)) != nullptr;
}

const GuildRaidState::Good* GuildRaidState::goodOf(int x) {
    for (const Good& g : goods())
        if (g.x == x) return &g;
    return nullptr;
}

void GuildRaidState::force(std::string path, std::string ret) {
    forced_.force(std::move(path), std::move(ret));
}

std::string GuildRaidState::coins(const Account& acc) {
    return ",\"coin\":" + n(acc.raidCoins) + ",\"coin_uptime\":" + n(acc.coinUptime) +
           ",\"coin_interval\":" + n(RaidState::kCoinInterval);
}

std::string GuildRaidState::acts() const {
    std::string out = "[{\"user_id\":" + n(kStandInId) + ",\"mob_id\":2,\"lv\":4}";
    for (const auto& [code, p] : players_)
        if (p.entry != 0) out += ",{\"user_id\":" + n(p.playerId) + ",\"mob_id\":1,\"lv\":1}";
    return out + "]";
}

GameReply GuildRaidState::handle(std::string_view path, const Form& form, Account* acc, int64_t now) {
    const Handler* route = routes().find(path);
    if (!acc || !acc->registered || !route) return GameReply{200, "error", {}};
    // The first request of an account makes its record here. The id is copied in because acts()
    // sees the records only, not the accounts.
    Player& me = players_[acc->code];
    me.playerId = acc->playerId;
    Reply reply;
    // A forced code replaces the handler, so the raid itself does not change for this reply.
    if (std::optional<std::string> code = forced_.take(path)) {
        reply.ret = std::move(*code);
        reply.members = coins(*acc);
    } else {
        // A form without "ei" reads as -1, which cannot match the boss id.
        reply = (*route)(*this, Call{form, *acc, me, now, form.getInt("ei", -1) == kBossId});
    }
    if (reply.ret.empty()) return GameReply{200, "error", {}};
    GameReply out{200, "guild", {}};
    out.vars["ret"] = reply.ret;
    out.vars["members"] = reply.members;
    return out;
}

void GuildRaidState::Player::keep(StateArchive& a) {
    a("entry", entry);
    a("attacked_at", attackedAt);
    a("points", points);
    a("player_id", playerId);
}

// Forced codes are not kept, so a restart drops those still waiting.
void GuildRaidState::keep(StateArchive& a) {
    a("stamina", stamina_);
    a("count", count_);
    a("players", players_);
}

} // namespace qvdev
