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

const std::vector<GuildRaidState::Good>& GuildRaidState::goods() {
    static const std::vector<Good> kGoods = {
        {9101, 2, 50, "時の砂時計", 2, 500},
        {9102, 2, 51, "時空の砂時計", 3, 1500},
    };
    return kGoods;
}

const std::vector<std::string_view>& GuildRaidState::paths() {
    static const std::vector<std::string_view> kPaths = {"guild/boss",   "guild/check",  "guild/entry",
                                                         "guild/cancel", "guild/attack", "guild/b_shop",
                                                         "shop/disp",    "shop/trade"};
    return kPaths;
}

bool GuildRaidState::handles(std::string_view path) {
    const auto& p = paths();
    return std::find(p.begin(), p.end(), path) != p.end();
}

bool GuildRaidState::sells(const Form& form) { return goodOf(form.getInt("i", 0)) != nullptr; }

const GuildRaidState::Good* GuildRaidState::goodOf(int x) {
    for (const Good& g : goods())
        if (g.x == x) return &g;
    return nullptr;
}

void GuildRaidState::force(std::string path, std::string ret) { forced_.force(std::move(path), std::move(ret)); }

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
    if (!acc || !acc->registered) return GameReply{200, "error", {}};
    Player& me = players_[acc->code];
    me.playerId = acc->playerId;
    Reply reply;
    if (std::optional<std::string> code = forced_.take(path)) {
        reply.ret = std::move(*code);
        reply.members = coins(*acc);
    } else {
        reply = dispatch(path, form, *acc, me, now);
    }
    if (reply.ret.empty()) return GameReply{200, "error", {}};
    GameReply out{200, "guild", {}};
    out.vars["ret"] = reply.ret;
    out.vars["members"] = reply.members;
    return out;
}

GuildRaidState::Reply GuildRaidState::dispatch(std::string_view path, const Form& form, Account& acc, Player& me,
                                               int64_t now) {
    const bool rightBoss = form.getInt("ei", -1) == kBossId;
    if (path == "guild/boss")
        return {"BOSS_OK", ",\"ei\":" + n(kBossId) + ",\"en\":\"レッドドラゴン\",\"et\":3,\"ti\":\"ギルド攻略戦 竜の巣\",\"p\":" +
                               n(me.points)};
    if (path == "guild/check") {
        if (!rightBoss) return {};
        const bool cooled = me.entry == 2 && now - me.attackedAt >= kCoolDown;
        return {"CHECK_OK", ",\"boss\":{\"t_stm\":" + n(stamina_) + ",\"m_stm\":" + n(kMaxStamina) + ",\"count\":" + n(count_) +
                                "},\"act\":" + acts() + ",\"ent\":" + n(me.entry) + ",\"cd\":" + n(cooled ? 1 : 0) + coins(acc)};
    }
    if (path == "guild/entry") {
        if (!rightBoss) return {};
        if (me.entry != 0 || acc.raidCoins < 1) return {"ENTRY_NG", coins(acc)};
        if (acc.raidCoins >= RaidState::kMaxCoins) acc.coinUptime = static_cast<int>(now);
        --acc.raidCoins;
        me.entry = 1;
        return {"ENTRY_OK", coins(acc)};
    }
    if (path == "guild/cancel") {
        if (me.entry == 0) return {"CANCEL_NG", ""};
        me.entry = 0; // the coin stays spent
        return {"CANCEL_OK", ""};
    }
    if (path == "guild/attack") {
        if (!rightBoss || me.entry == 0 || (me.entry == 2 && now - me.attackedAt < kCoolDown)) return {};
        stamina_ -= kDamage;
        if (stamina_ <= 0) {
            ++count_;
            stamina_ = kMaxStamina;
        }
        me.points += kDamage;
        me.entry = 2;
        me.attackedAt = now;
        return {"ATTACK_OK", ",\"damage\":" + n(kDamage)};
    }
    if (path == "guild/b_shop") {
        std::string lst = "[";
        for (const Good& g : goods()) {
            if (lst.size() > 1) lst += ",";
            lst += "{\"t\":" + n(g.t) + ",\"i\":" + n(g.i) + ",\"n\":" + q(g.n) + ",\"m\":0,\"r\":" + n(g.r) + ",\"x\":" + n(g.x) +
                   ",\"p\":" + n(g.unlock) + "}";
        }
        return {"B_SHOP_OK", ",\"lst\":" + lst + "]"};
    }
    const Good* good = goodOf(form.getInt("i", 0));
    if (!good) return {};
    if (path == "shop/disp") return {"DISP_OK", ",\"trd\":[]"};
    if (path == "shop/trade") {
        if (form.getInt("l", 0) != 1) return {};
        if (me.points < good->unlock) return {"TRADE_NG", ""};
        int* held = good->i == 50 ? &acc.sandT1 : &acc.sandT2;
        ++*held;
        return {"TRADE_OK", ",\"item\":[],\"get\":{\"t\":" + n(good->t) + ",\"i\":" + n(good->i) + ",\"n\":" + q(good->n) +
                                ",\"c\":" + n(*held) + ",\"r\":" + n(good->r) + "}"};
    }
    return {};
}

void GuildRaidState::Player::keep(StateArchive& a) {
    a("entry", entry);
    a("attacked_at", attackedAt);
    a("points", points);
    a("player_id", playerId);
}

void GuildRaidState::keep(StateArchive& a) {
    a("stamina", stamina_);
    a("count", count_);
    a("players", players_);
}

} // namespace qvdev
