/*
 * Runs one boss shared by the whole server, from the first attack to the handing out of its
 * result. handle() seeds the rivals, then either answers a forced code or calls the route's
 * handler, which fills in the result code and appends members through the references in Call.
 * Attacks bring stamina_ down to 0, the next result request sets repelled_, and from then on
 * "boss/get" shows the list of kinds. Fighters hold the running totals behind the rankings, hits
 * the log.
 */
#include "BrawlState.h"

#include <algorithm>

#include "Fixtures.h"
#include "StateArchive.h"

namespace qvdev {

namespace {

constexpr auto n = replies::num;
constexpr auto q = replies::str;

std::string user(const Account& acc) {
    return "{\"x\":" + n(acc.playerId) + ",\"n\":" + q(acc.nickname) +
           ",\"s\":0,\"m\":3000,\"p\":50,\"g\":1,\"i\":0,\"f\":0,\"pb\":0,\"gx\":0,\"ex\":\"\",\"exv\":\"\"}";
}

// Starts with a comma because these pieces are appended to members that already exist.
std::string coins(const Account& acc) {
    return ",\"coin\":" + n(acc.raidCoins) + ",\"coin_uptime\":" + n(acc.coinUptime) +
           ",\"coin_interval\":" + n(BrawlState::kCoinInterval);
}

// The styles the attacks go through in turn.
constexpr int kStyles[] = {1, 9, 8, 5};

// The kinds of boss the list shows while none is out.
const char* kKinds = R"([{"i":1,"n":"暴れ大蛇","l":80,"p":100,"mp":100,"ti":12,"ev":0},)"
                     R"({"i":2,"n":"氷の巨人","l":60,"p":30,"mp":100,"ti":11,"ev":1}])";

const char* kPrizes =
    R"([{"t":2,"i":802,"n":"討伐コイン","c":1,"r":2},{"t":1,"i":1,"n":"竜のうろこ","c":3,"r":3},)"
    R"({"t":1,"i":2,"n":"大蛇の牙","c":1,"r":4}])";

} // namespace

const RouteTable<BrawlState::Handler>& BrawlState::routes() {
    static const RouteTable<Handler> kRoutes = {
        {"boss/get",
         [](BrawlState& s, const Call& c) {
             // At stamina 0 the boss is still shown until a result request has set repelled_.
             c.ret = s.repelled_ ? "OK" : "BOSS_OK";
             c.members += s.repelled_ ? std::string(",\"lst\":") + kKinds
                                      : ",\"bos\":" + s.boss() + ",\"log\":" + s.log(c.now);
         }},
        {"boss/atk", [](BrawlState& s, const Call& c) { c.members += s.attack(c.acc, c.now, c.ret); }},
        {"boss/result", [](BrawlState& s, const Call& c) { c.members += s.result(c.acc, c.ret); }},
        {"boss/item",
         [](BrawlState&, const Call& c) {
             c.ret = "ITEM_OK";
             c.members += std::string(",\"lst\":") + kPrizes;
         }},
        {"boss/rank",
         [](BrawlState& s, const Call& c) {
             // A "t" other than 2 counts as 1, so an unknown kind gets the damage ranking.
             const int kind = c.form.getInt("t", 1) == 2 ? 2 : 1;
             c.ret = kind == 2 ? "RANK_OK2" : "RANK_OK1";
             std::string lst = "[";
             for (const Fighter* f : s.ranking(kind))
                 lst += std::string(lst.size() > 1 ? "," : "") + row(*f, kind == 2 ? f->attacks : f->damage);
             c.members += ",\"lst\":" + lst + "]";
         }},
    };
    return kRoutes;
}

const std::vector<std::string_view>& BrawlState::paths() {
    return routes().paths();
}

void BrawlState::force(std::string path, std::string ret) {
    forced_.force(std::move(path), std::move(ret));
}

// Adds the player on the first attack, with the nickname of that moment. The reference holds until
// another fighter is added.
BrawlState::Fighter& BrawlState::fighter(const Account& acc) {
    for (Fighter& f : fighters_)
        if (f.playerId == acc.playerId) return f;
    fighters_.push_back(Fighter{acc.playerId, acc.nickname, 0, 0});
    return fighters_.back();
}

std::string BrawlState::boss() const {
    return R"({"i":)" + n(kBossId) + R"(,"s":1,"n":"暴れ大蛇","l":80,"st":)" + n(stamina_) + R"(,"mst":)" +
           n(kFullStamina) + R"(,"p":0,"mp":100,"ti":12,"ev":0})";
}

std::string BrawlState::log(int64_t now) const {
    std::string out = "[";
    for (const Hit& h : hits_)
        out += std::string(out.size() > 1 ? "," : "") + "{\"x\":" + n(h.playerId) + ",\"n\":" + q(h.name) +
               ",\"mi\":1,\"ml\":20,\"d\":" + n(h.damage) + ",\"t\":" + n(std::max<int64_t>(0, now - h.at)) +
               "}";
    return out + "]";
}

// The stable sort leaves ties in the order of joining: the two rivals both have 900 damage, so
// 2001 comes before 2002. A player with two attacks of 600 leads by damage with 1200 but is last
// by attacks, with 2 against 5 and 3. The pointers lead into fighters_.
std::vector<const BrawlState::Fighter*> BrawlState::ranking(int kind) const {
    std::vector<const Fighter*> out;
    for (const Fighter& f : fighters_) out.push_back(&f);
    std::stable_sort(out.begin(), out.end(), [kind](const Fighter* a, const Fighter* b) {
        return kind == 2 ? a->attacks > b->attacks : a->damage > b->damage;
    });
    return out;
}

std::string BrawlState::row(const Fighter& f, int value) {
    return "{\"x\":" + n(f.playerId) + ",\"n\":" + q(f.name) + ",\"mi\":1,\"ml\":20,\"d\":" + n(f.damage) +
           ",\"c\":" + n(f.attacks) + ",\"v\":" + n(value) + "}";
}

GameReply BrawlState::handle(std::string_view path, const Form& form, Account* acc, int64_t now) {
    const Handler* route = routes().find(path);
    if (!acc || !acc->registered || !route) return GameReply{200, "error", {}};
    if (!seeded_) {
        seeded_ = true;
        // The community's stand-in players, whose profiles open.
        fighters_ = {{2001, "ライバル", 900, 5}, {2002, "ミカ", 900, 3}};
        hits_ = {{2001, "ライバル", 600, now - 30}, {2002, "ミカ", 300, now - 120}};
    }
    std::string ret;
    std::string members = ",\"usr\":" + user(*acc);
    // A forced code replaces the handler, so the request spends no coin and leaves the boss as it
    // was.
    if (std::optional<std::string> code = forced_.take(path)) {
        ret = std::move(*code);
        members += ",\"bos\":" + boss() + ",\"log\":" + log(now) + coins(*acc);
    } else {
        (*route)(*this, Call{form, *acc, now, ret, members});
    }
    // Handlers signal a refusal by leaving ret empty; members gathered so far are then dropped.
    if (ret.empty()) return GameReply{200, "error", {}};
    GameReply out{200, "brawl", {}};
    out.vars["ret"] = ret;
    out.vars["members"] = members;
    return out;
}

std::string BrawlState::attack(Account& acc, int64_t now, std::string& ret) {
    if (repelled_) {
        ret = "ATK_NG2";
        return "";
    }
    if (stamina_ <= 0) {
        ret = "ATK_NG";
        return ",\"bos\":" + boss() + ",\"log\":" + log(now);
    }
    if (acc.raidCoins < 1) return ""; // the client checks the coins first: a data mismatch
    // Leaving a full stock starts the coin clock, so this comes before the coin is taken. Below 5
    // the clock is already running, and setting it again would put off the next coin.
    if (acc.raidCoins >= 5) acc.coinUptime = static_cast<int>(now);
    --acc.raidCoins;
    Fighter& me = fighter(acc);
    // The cap keeps stamina_ from going below 0, which the test for the last blow relies on, and
    // credits no more than was taken. From 1200 two attacks of 600 reach exactly 0.
    const int damage = std::min(kDamage, stamina_);
    stamina_ -= damage;
    me.damage += damage;
    // Read before the count goes up, so a player's first attack has style 1, the fourth 5, and the
    // fifth 1 again.
    const int style = kStyles[me.attacks % std::size(kStyles)];
    ++me.attacks;
    if (stamina_ == 0) lastBlow_ = acc.playerId;
    hits_.insert(hits_.begin(), Hit{acc.playerId, acc.nickname, damage, now});
    ret = "ATK_OK";
    return coins(acc) + ",\"bos\":" + boss() + ",\"log\":" + log(now) + ",\"atk\":{\"d\":" + n(damage) +
           ",\"s\":" + n(style) + "}";
}

std::string BrawlState::result(Account& acc, std::string& ret) {
    // One result serves the whole server: after the first player to ask, others get an error here.
    if (stamina_ > 0 || repelled_) return "";
    repelled_ = true;
    ret = "RES_OK";
    // front() needs at least one fighter, which the seeding in handle() provides before a handler
    // runs.
    const std::vector<const Fighter*> byDamage = ranking(1), byAttacks = ranking(2);
    const Fighter* last = nullptr;
    for (const Fighter& f : fighters_)
        if (f.playerId == lastBlow_) last = &f;
    std::string res = "{\"1\":" + row(*byDamage.front(), byDamage.front()->damage) +
                      ",\"2\":" + row(*byAttacks.front(), byAttacks.front()->attacks);
    // The object stays open until the return below, so that "3" can be left out when no fighter
    // matches lastBlow_.
    if (last) res += ",\"3\":" + row(*last, last->damage);
    // The items won, as the held counts they come to.
    ++acc.coinItem;
    return ",\"res\":" + res + "},\"get\":[{\"t\":2,\"i\":802,\"c\":" + n(acc.coinItem) +
           "},{\"t\":1,\"i\":1,\"c\":3}]";
}

void BrawlState::Fighter::keep(StateArchive& a) {
    a("player_id", playerId);
    a("name", name);
    a("damage", damage);
    a("attacks", attacks);
}

void BrawlState::Hit::keep(StateArchive& a) {
    a("player_id", playerId);
    a("name", name);
    a("damage", damage);
    a("at", at);
}

// seeded_ has to go with the fighters and hits, or the next request would replace them with the
// two rivals. Forced codes are not kept.
void BrawlState::keep(StateArchive& a) {
    a("stamina", stamina_);
    a("repelled", repelled_);
    a("last_blow", lastBlow_);
    a("fighters", fighters_);
    a("hits", hits_);
    a("seeded", seeded_);
}

} // namespace qvdev
