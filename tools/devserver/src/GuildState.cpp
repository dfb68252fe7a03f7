/*
 * Keeps the guilds and each player's place in them, and answers the requests to find, found, join,
 * run and supply a guild. handle() picks the route and the player's record, dispatch() looks up
 * the guild and the player's power and refuses those below the route's minimum, and the handler
 * changes the state and builds the JSON members of the reply. An empty code becomes the "error"
 * fixture, while codes ending in "NG" are refusals the client gets with data. Money, herbs and
 * keys belong to the player's record here, the hourglass counts to the account, and funds, armoury
 * and upgrades to the guild.
 */
#include "GuildState.h"

#include <algorithm>

#include "Fixtures.h"
#include "StateArchive.h"

namespace qvdev {

namespace {

constexpr auto n = replies::num;
constexpr auto q = replies::str;

constexpr int kLevelStep = 1000; // invested qv per guild level
constexpr int kMinInvest = 100;

// The id a form sends is matched with x; i decides which hourglass count a trade raises, and m is
// the price in the player's money.
struct Goods {
    int x;
    int t;
    int i;
    const char* n;
    int m;
    int r;
    int unlockedBy; // master-shop upgrade that frees it; 0 always offered
    int herbs;      // herbs the trade takes
};
constexpr Goods kGoods[] = {
    {801, 2, 50, "時の砂時計", 100, 2, 0, 1},
    {802, 2, 51, "時空の砂時計", 500, 3, 2, 2},
};

// x is the id a form sends and the one remembered in the guild's bought list, and m is the price
// in guild funds. With t 3 the purchase adds v to the armoury; otherwise it is only remembered,
// which is enough to free goods whose unlockedBy names it.
struct Upgrade {
    int x;
    int t;
    int v;
    int m;
    int gt, gi;
};
constexpr Upgrade kUpgrades[] = {
    {1, 3, 5, 100, 0, 0},
    {2, 2, 0, 800, 2, 51},
};

// What a deposited serial is: the sign-up's sword, or a plain piece.
struct Catalogue {
    int serial;
    int i;
    const char* n;
    int et;
    int v;
};
constexpr Catalogue kPieces[] = {{1, 1, "木の剣", 1, 5}};

// Counts UTF-8 sequences, not bytes: the 12 bytes of "蒼の旅団" give 4. The lead byte sets the length,
// and a stray continuation byte or a lead of 0xf8 and above gets 0 and fails. When valid comes
// back false the count covers only the part before the fault, so callers have to look at valid
// first.
size_t characters(std::string_view text, bool& valid) {
    valid = true;
    size_t chars = 0;
    for (size_t k = 0; k < text.size(); ++chars) {
        const auto c = static_cast<unsigned char>(text[k]);
        size_t len = c < 0x80             ? 1
                     : (c & 0xe0) == 0xc0 ? 2
                     : (c & 0xf0) == 0xe0 ? 3
                     : (c & 0xf8) == 0xf0 ? 4
                                          : 0;
        // The length is compared with the remaining text before the continuation bytes are read,
        // so a sequence cut off at the end fails instead of reading beyond it. ASCII control
        // characters and DEL fail here too.
        if (len == 0 || k + len > text.size() || (c < 0x80 && (c < 0x20 || c == 0x7f))) {
            valid = false;
            return chars;
        }
        for (size_t b = 1; b < len; ++b)
            if ((static_cast<unsigned char>(text[k + b]) & 0xc0) != 0x80) {
                valid = false;
                return chars;
            }
        k += len;
    }
    return chars;
}

} // namespace

// These guilds are the state of a fresh server. Their owners hold power 9, the rank that chpow()
// will not change.
GuildState::GuildState() {
    // Two guilds to find in the search before the player founds one.
    Guild a;
    a.id = 501;
    a.name = "蒼の旅団";
    a.level = 3;
    a.tags = {1, 2, 0};
    a.profile = "のんびり活動中です。";
    a.ownerId = 8001;
    a.ownerName = "あお";
    a.members = {{8001, "あお", 9, 0, 2, 12}};
    guilds_[a.id] = a;
    Guild b;
    b.id = 502;
    b.name = "夜明けの鐘";
    b.capacity = 0; // a guild whose capacity the server does not say
    b.ownerId = 8002;
    b.ownerName = "あかつき";
    b.members = {{8002, "あかつき", 9, 0, 3, 8}};
    guilds_[b.id] = b;
}

const RouteTable<GuildState::Route>& GuildState::routes() {
    // A route for members asks for the player's guild and at least its power there.
    static const RouteTable<Route> kRoutes = {
        {"guild/pickup", {[](GuildState& s, const Call& c) {
             std::string lst = "[";
             for (const auto& [id, g] : s.guilds_) {
                 if (lst.size() > 1) lst += ",";
                 lst += s.guild(g, c.acc.playerId);
             }
             return Reply{"PICKUP_OK", ",\"gld\":" + lst + "],\"lst\":[]"};
         }}},
        {"guild/make", {[](GuildState& s, const Call& c) { return s.make(c.form, c.acc, c.me, c.now); }}},
        {"guild/data", {[](GuildState& s, const Call& c) {
             const auto it = s.guilds_.find(c.form.getInt("i", 0));
             if (it == s.guilds_.end()) return Reply{};
             return Reply{"DATA_OK", ",\"usr\":" + s.user(c.acc, c.me) +
                                         ",\"gld\":" + s.guild(it->second, c.acc.playerId)};
         }}},
        {"guild/req", {[](GuildState& s, const Call& c) {
             const auto it = s.guilds_.find(c.form.getInt("i", 0));
             // A player belongs to one guild at a time, and a request already counts: guildId is
             // set at once, so a second request is refused until the player has left.
             if (it == s.guilds_.end() || c.me.guildId != 0) return Reply{};
             // Power 1 marks an applicant, whom the member count in guild() leaves out until
             // chpow() raises the power.
             it->second.members.push_back({c.acc.playerId, c.acc.nickname, 1, 0, 1, 1});
             c.me.guildId = it->first;
             return Reply{"REQ_OK", ",\"usr\":" + s.user(c.acc, c.me)};
         }}},
        {"guild/get", {[](GuildState& s, const Call& c) {
             const std::string usr = ",\"usr\":" + s.user(c.acc, c.me);
             // Having no guild is a normal answer here, not an error, so the player's values go
             // out with either code.
             if (!c.g) return Reply{"NG", usr};
             return Reply{"OK", usr + ",\"gld\":" + s.guild(*c.g, c.acc.playerId) +
                                    ",\"lst\":" + newsList(*c.g, c.now)};
         }}},
        {"shop/disp", {[](GuildState&, const Call& c) {
             for (const Goods& item : kGoods)
                 if (item.x == c.form.getInt("i", 0))
                     return Reply{"DISP_OK",
                                  ",\"trd\":[" +
                                      std::string(item.herbs ? "{\"t\":1,\"i\":1,\"n\":\"薬草\",\"c\":" +
                                                                   n(item.herbs) + "}"
                                                             : "") +
                                      "]"};
             return Reply{};
         }}},
        {"shop/trade", {[](GuildState& s, const Call& c) { return s.shopTrade(c.form, c.acc, c.me); }}},
        {"guild/info",
         {[](GuildState&, const Call& c) {
              return Reply{"INFO_OK", ",\"lst\":" + newsList(*c.g, c.now)};
          },
          true}},
        {"guild/leave",
         {[](GuildState& s, const Call& c) {
              Guild& g = *c.g;
              g.members.erase(std::remove_if(g.members.begin(), g.members.end(),
                                             [&](const Member& m) { return m.playerId == c.acc.playerId; }),
                              g.members.end());
              // Cleared before user() runs, so the reply already shows guild id 0. The guild
              // itself stays in the list without this member.
              c.me.guildId = 0;
              return Reply{"LEAVE_OK", ",\"usr\":" + s.user(c.acc, c.me)};
          },
          true}},
        {"guild/memb",
         {[](GuildState&, const Call& c) {
              return Reply{"MEMB_OK", ",\"lst\":" + membersList(*c.g, c.acc.playerId)};
          },
          true}},
        {"guild/chpow", {[](GuildState& s, const Call& c) { return s.chpow(c.form, c.acc, *c.g); }, true, 8}},
        {"guild/invest",
         {[](GuildState& s, const Call& c) { return s.invest(c.form, c.acc, c.me, *c.g, c.now); }, true, 5}},
        {"guild/chprf",
         {[](GuildState& s, const Call& c) {
              c.g->profile = c.form.get("p");
              return Reply{"CHPRF_OK", ",\"gld\":" + s.guild(*c.g, c.acc.playerId)};
          },
          true, 8}},
        {"guild/chtag",
         {[](GuildState& s, const Call& c) {
              // One digit per tag, the slots in order.
              const std::string text = c.form.get("t");
              // The whole text is checked before a tag is written, so a refused request changes
              // nothing. Missing slots become 0: "12" gives 1, 2, 0, and an empty text clears all
              // three.
              if (text.size() > 3 ||
                  !std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
                  return Reply{};
              for (size_t k = 0; k < 3; ++k) c.g->tags[k] = k < text.size() ? text[k] - '0' : 0;
              return Reply{"CHTAG_OK", ",\"gld\":" + s.guild(*c.g, c.acc.playerId)};
          },
          true, 8}},
        {"guildex/elist",
         {[](GuildState& s, const Call& c) {
              return Reply{"ELIST_OK", ",\"usr\":" + s.user(c.acc, c.me) + ",\"gld\":" +
                                           s.guild(*c.g, c.acc.playerId) + ",\"lst\":" + pieceList(*c.g)};
          },
          true, 5}},
        {"guildex/ein", {[](GuildState&, const Call& c) { return deposit(c); }, true, 5}},
        {"guildex/eout", {[](GuildState&, const Call& c) { return withdraw(c); }, true, 5}},
        {"guildex/shop",
         {[](GuildState& s, const Call& c) {
              return Reply{"SHOP_OK", ",\"usr\":" + s.user(c.acc, c.me) + ",\"lst\":" + upgrades(*c.g)};
          },
          true, 9}},
        {"guildex/sbuy", {[](GuildState& s, const Call& c) { return s.buyUpgrade(c); }, true, 9}},
        {"guildex/trade",
         {[](GuildState&, const Call& c) {
              // Only the goods the guild's upgrades allow are listed; the two other lists stay
              // empty.
              return Reply{"TRADE_OK", ",\"is\":" + goods(*c.g) + ",\"ic\":[],\"ie\":[]"};
          },
          true, 2}},
        {"guildex/dung",
         {[](GuildState& s, const Call& c) {
              return Reply{"DUNG_OK", ",\"usr\":" + s.user(c.acc, c.me) +
                                          ",\"lst\":[{\"x\":3,\"n\":\"ギルドの洞窟\",\"un\":" +
                                          q(c.g->ownerName) + ",\"m\":30,\"t\":3600}]"};
          },
          true}},
    };
    return kRoutes;
}

const std::vector<std::string_view>& GuildState::paths() {
    return routes().paths();
}

// The length is counted in characters, so a Japanese name has the same 3 to 12 as a Latin one.
bool GuildState::isValidGuildName(std::string_view name) {
    bool valid = true;
    const size_t chars = characters(name, valid);
    return valid && chars >= 3 && chars <= 12;
}

void GuildState::force(std::string path, std::string ret) {
    forced_.force(std::move(path), std::move(ret));
}

GameReply GuildState::handle(std::string_view path, const Form& form, Account* acc, int64_t now) {
    const Route* route = routes().find(path);
    if (!acc || !acc->registered || !route) return GameReply{200, "error", {}};
    // The first request of a registered account makes its record with the default values.
    Player& me = players_[acc->code];
    Reply reply;
    // A forced code skips dispatch(), so neither the power check nor any change to the guilds
    // happens for this reply.
    if (std::optional<std::string> code = forced_.take(path)) {
        reply.ret = std::move(*code);
        reply.members = ",\"usr\":" + user(*acc, me);
    } else {
        reply = dispatch(*route, form, *acc, me, now);
    }
    // Handlers refuse by returning an empty Reply; this is the one place that turns it into the
    // "error" fixture.
    if (reply.ret.empty()) return GameReply{200, "error", {}};
    GameReply out{200, "guild", {}};
    out.vars["ret"] = reply.ret;
    out.vars["members"] = reply.members;
    return out;
}

// Gives 0 for an account without a record, without a guild, or whose guild is not in the list. It
// only looks the record up, so asking does not create one.
int GuildState::guildIdOf(std::string_view code) const {
    const auto me = players_.find(code);
    return me != players_.end() && guilds_.count(me->second.guildId) ? me->second.guildId : 0;
}

GuildState::Guild* GuildState::guildOf(const Player& me) {
    const auto it = guilds_.find(me.guildId);
    return me.guildId != 0 && it != guilds_.end() ? &it->second : nullptr;
}

// The pointer reaches into the guild's member list and must not be used once a member has been
// erased.
GuildState::Member* GuildState::memberOf(Guild& g, int playerId) {
    const auto it = std::find_if(g.members.begin(), g.members.end(),
                                 [&](const Member& m) { return m.playerId == playerId; });
    return it == g.members.end() ? nullptr : &*it;
}

std::string GuildState::user(const Account& acc, const Player& me) const {
    return "{\"x\":" + n(acc.playerId) + ",\"n\":" + q(acc.nickname) +
           ",\"s\":0,\"m\":" + n(static_cast<long long>(me.money)) +
           ",\"p\":50,\"g\":1,\"i\":0,\"f\":0,\"pb\":0,\"gx\":" + n(me.guildId) +
           ",\"ex\":\"\",\"exv\":\"\"}";
}

// The same guild reads differently for each player, since "pw" is the power of the one asking: 0
// for outsiders, 1 for applicants.
std::string GuildState::guild(const Guild& g, int forPlayer) const {
    int power = 0;
    for (const Member& m : g.members)
        if (m.playerId == forPlayer) power = m.power;
    return "{\"x\":" + n(g.id) + ",\"i\":" + n(g.id) + ",\"n\":" + q(g.name) + ",\"l\":" + n(g.level) +
           ",\"mm\":" + n(g.capacity) + ",\"m\":" +
           n(static_cast<long long>(std::count_if(g.members.begin(), g.members.end(),
                                                  [](const Member& m) { return m.power > 1; }))) +
           ",\"t\":[" + n(g.tags[0]) + "," + n(g.tags[1]) + "," + n(g.tags[2]) + "],\"p\":" + q(g.profile) +
           ",\"ox\":" + n(g.ownerId) + ",\"on\":" + q(g.ownerName) + ",\"pw\":" + n(power) + ",\"pm\":\"" +
           n(g.funds) + "\",\"pe\":" + n(g.invested) + ",\"q\":" + n(g.armoury) +
           ",\"ev\":1}"; // the guild raid always runs here
}

std::string GuildState::newsList(const Guild& g, int64_t now) {
    std::string out = "[";
    // News is appended as it happens, so walking backwards puts the newest first.
    for (auto it = g.news.rbegin(); it != g.news.rend(); ++it) {
        if (out.size() > 1) out += ",";
        // The client gets an age in seconds, not a time. News written at the current second would
        // be 0 old and is sent as 1.
        out += "{\"t\":" + n(std::max<int64_t>(now - it->at, 1)) + ",\"tp\":" + n(it->tp) +
               ",\"i\":" + q(it->text) + "}";
    }
    return out + "]";
}

// Applicants are listed as well, with power 1, so that a leader can find them and accept them
// through guild/chpow. "me" marks the entry of the player asking.
std::string GuildState::membersList(const Guild& g, int forPlayer) {
    std::string out = "[";
    for (const Member& m : g.members) {
        if (out.size() > 1) out += ",";
        out += "{\"x\":" + n(m.playerId) + ",\"n\":" + q(m.name) + ",\"mi\":" + n(m.mobImage) +
               ",\"ml\":" + n(m.mobLevel) + ",\"mn\":\"\",\"mr\":0,\"t\":0,\"m\":\"" + n(m.amount) +
               "\",\"p\":" + n(m.power) + ",\"me\":" + n(m.playerId == forPlayer ? 1 : 0) + "}";
    }
    return out + "]";
}

std::string GuildState::pieceList(const Guild& g) {
    std::string out = "[";
    for (const Piece& p : g.stored) {
        if (out.size() > 1) out += ",";
        out += "{\"t\":4,\"i\":" + n(p.i) + ",\"n\":" + q(p.n) + ",\"r\":" + n(p.r) +
               ",\"f\":\"預け入れ\",\"x\":" + n(p.x) + ",\"g\":0,\"el\":0,\"et\":" + n(p.et) +
               ",\"v\":" + n(p.v) + ",\"a1\":0,\"a2\":0}";
    }
    return out + "]";
}

std::string GuildState::upgrades(const Guild& g) {
    std::string out = "[";
    for (const Upgrade& u : kUpgrades) {
        // An upgrade can be bought once, so those in the bought list are no longer offered.
        if (std::find(g.bought.begin(), g.bought.end(), u.x) != g.bought.end()) continue;
        if (out.size() > 1) out += ",";
        out += "{\"x\":" + n(u.x) + ",\"t\":" + n(u.t) + ",\"v\":" + n(u.v) + ",\"m\":" + n(u.m) +
               ",\"gt\":" + n(u.gt) + ",\"gi\":" + n(u.gi) + "}";
    }
    return out + "]";
}

std::string GuildState::goods(const Guild& g) {
    std::string out = "[";
    for (const Goods& item : kGoods) {
        // Goods with unlockedBy 0 are listed for every guild; goods 802 join them once upgrade 2
        // has been bought.
        if (item.unlockedBy && std::find(g.bought.begin(), g.bought.end(), item.unlockedBy) == g.bought.end())
            continue;
        if (out.size() > 1) out += ",";
        out += "{\"t\":" + n(item.t) + ",\"i\":" + n(item.i) + ",\"n\":" + q(item.n) + ",\"m\":" + n(item.m) +
               ",\"r\":" + n(item.r) + ",\"x\":" + n(item.x) + "}";
    }
    return out + "]";
}

// Works out the guild and the power afresh for each request, so a changed rank counts from the
// next one on. A player whose guild does not list him has power 0.
GuildState::Reply GuildState::dispatch(const Route& route, const Form& form, Account& acc, Player& me,
                                       int64_t now) {
    Guild* g = guildOf(me);
    const Member* self = g ? memberOf(*g, acc.playerId) : nullptr;
    const int power = self ? self->power : 0;
    if (route.member && (!g || power < route.minPower)) return {};
    return route.answer(*this, Call{form, acc, me, now, g});
}

// Puts a piece into the guild's armoury under its serial. A missing serial reads as 0 and is
// refused, as are a serial already stored and a full armoury; the refusal still sends the current
// list.
GuildState::Reply GuildState::deposit(const Call& c) {
    Guild* g = c.g;
    const int serial = c.form.getInt("i", 0);
    const bool stored =
        std::any_of(g->stored.begin(), g->stored.end(), [&](const Piece& p) { return p.x == serial; });
    if (serial <= 0 || stored || static_cast<int>(g->stored.size()) >= g->armoury)
        return {"EIN_NG", ",\"lst\":" + pieceList(*g)};
    // The plain piece stands unless the catalogue knows the serial: serial 1 becomes the wooden
    // sword with v 5, and serial 7 stays plain with v 1.
    Piece piece{serial, 1, "装備品", 1, 1, 1};
    for (const Catalogue& k : kPieces)
        if (k.serial == serial) piece = Piece{serial, k.i, k.n, 1, k.et, k.v};
    g->stored.push_back(piece);
    g->news.push_back({c.now, 2, c.acc.nickname + "さんが「" + piece.n + "」を預け入れました。"});
    return {"EIN_OK", ",\"get\":{\"t\":4,\"x\":" + n(serial) + ",\"del\":1},\"lst\":" + pieceList(*g)};
}

GuildState::Reply GuildState::withdraw(const Call& c) {
    Guild* g = c.g;
    const auto it = std::find_if(g->stored.begin(), g->stored.end(),
                                 [&](const Piece& p) { return p.x == c.form.getInt("i", 0); });
    if (it == g->stored.end()) return {"EOUT_NG", ",\"lst\":" + pieceList(*g)};
    // Copied because erasing ends the life of the stored piece, while the reply still needs its
    // values.
    const Piece piece = *it;
    g->stored.erase(it);
    return {"EOUT_OK", ",\"get\":{\"t\":4,\"x\":" + n(piece.x) + ",\"i\":" + n(piece.i) +
                           ",\"n\":" + q(piece.n) + ",\"r\":" + n(piece.r) + ",\"et\":" + n(piece.et) +
                           ",\"l\":0,\"ma\":0,\"a\":0,\"s\":0,\"fa\":0,\"v\":" + n(piece.v) +
                           ",\"mi\":0},\"lst\":" + pieceList(*g)};
}

// Pays for an upgrade from the guild's funds, not the player's money. An unknown or already bought
// id gives the error answer, too little money SBUY_NG. Funds equal to the price are enough: 100
// buys upgrade 1 and leaves 0.
GuildState::Reply GuildState::buyUpgrade(const Call& c) {
    Guild* g = c.g;
    const int id = c.form.getInt("i", 0);
    const auto u = std::find_if(std::begin(kUpgrades), std::end(kUpgrades),
                                [&](const Upgrade& up) { return up.x == id; });
    if (u == std::end(kUpgrades) || std::find(g->bought.begin(), g->bought.end(), id) != g->bought.end())
        return {};
    if (g->funds < u->m) return {"SBUY_NG", ",\"gld\":" + guild(*g, c.acc.playerId)};
    g->funds -= u->m;
    g->bought.push_back(id);
    // Adds to the room deposit() checks against, so upgrade 1 lets the guild store 5 more pieces
    // at once.
    if (u->t == 3) g->armoury += u->v;
    return {"SBUY_OK", ",\"gld\":" + guild(*g, c.acc.playerId) + ",\"lst\":" + upgrades(*g)};
}

// Founds a guild for a player who has none, at the cost of one key. The checks come before the key
// is taken, so a taken or unfit name costs nothing. Names count as taken only when they match byte
// for byte.
GuildState::Reply GuildState::make(const Form& form, Account& acc, Player& me, int64_t now) {
    if (me.guildId != 0) return {};
    const std::string name = form.get("n");
    const bool taken =
        std::any_of(guilds_.begin(), guilds_.end(), [&](const auto& e) { return e.second.name == name; });
    if (me.keys < 1 || taken || !isValidGuildName(name)) return {"MAKE_NG", ",\"usr\":" + user(acc, me)};
    --me.keys;
    Guild g;
    g.id = nextGuildId_++;
    g.name = name;
    g.ownerId = acc.playerId;
    g.ownerName = acc.nickname;
    g.members.push_back({acc.playerId, acc.nickname, 9, 0, 1, 1});
    // An applicant is put in from the start, so the founder has someone to accept or turn away.
    g.members.push_back({kRivalId, "なかま", 1, 0, 2, 4});
    g.news.push_back({now, 1, "ギルド「" + name + "」が作成されました。"});
    g.news.push_back({now, 5, "なかまさんが加入を申請しました。"});
    // From here on user() reports the new guild, so this has to come before the reply is built.
    me.guildId = g.id;
    guilds_[g.id] = std::move(g);
    return {"MAKE_OK", ",\"usr\":" + user(acc, me) + ",\"item\":{\"t\":2,\"i\":" + n(kKeyItem) +
                           ",\"c\":" + n(me.keys) + "}"};
}

// Changes a member's power, where 0 removes the member. Players cannot change their own, the
// owner's 9 is fixed, and only 2, 5 and 8 can be given, so nobody is turned back into an applicant
// or made a second owner. A missing "p" reads as -1 and is refused.
GuildState::Reply GuildState::chpow(const Form& form, Account& acc, Guild& g) {
    const int target = form.getInt("i", 0);
    const int power = form.getInt("p", -1);
    Member* m = memberOf(g, target);
    if (!m || target == acc.playerId || m->power == 9 ||
        (power != 0 && power != 2 && power != 5 && power != 8))
        return {};
    // A function, not a ready string, because both lists have to be built after the change to show
    // it.
    const auto tail = [&] {
        return ",\"lst\":" + membersList(g, acc.playerId) + ",\"gld\":" + guild(g, acc.playerId);
    };
    // Serves both to turn an applicant away and to expel a member. It returns at once, since m may
    // no longer point at the target after the erase.
    if (power == 0) {
        g.members.erase(std::remove_if(g.members.begin(), g.members.end(),
                                       [&](const Member& x) { return x.playerId == target; }),
                        g.members.end());
        return {"CHPOW_OK", tail()};
    }
    const auto joined =
        std::count_if(g.members.begin(), g.members.end(), [](const Member& x) { return x.power > 1; });
    // Only accepting an applicant takes up a place. With a capacity of 10 and 10 joined, an
    // applicant is refused, but a member can still go from 2 to 5.
    if (m->power == 1 && joined >= g.capacity)
        return {"CHPOW_NG", ",\"lst\":" + membersList(g, acc.playerId)};
    m->power = power;
    return {"CHPOW_OK", tail()};
}

// Moves the player's money into the guild. The funds can be spent again by buyUpgrade(), while the
// invested total only grows here and sets the level.
GuildState::Reply GuildState::invest(const Form& form, Account& acc, Player& me, Guild& g, int64_t now) {
    const int amount = form.getInt("m", 0);
    // The amount has to stay below the player's money, so at least 1 is left: with 1000, 999
    // passes and 1000 is refused. The minimum also keeps out zero and negative amounts.
    if (amount < kMinInvest || amount >= me.money) return {};
    me.money -= amount;
    g.funds += amount;
    g.invested += amount;
    if (Member* self = memberOf(g, acc.playerId)) self->amount += amount;
    // With 900 invested the level works out as 1; another 100 makes 1000 and gives 2.
    const int level = 1 + g.invested / kLevelStep;
    const bool up = level > g.level;
    // The level never falls here: a guild that starts at 3 with little invested keeps its 3, and
    // "lvup" is 0 until the investments reach level 4.
    g.level = std::max(g.level, level);
    g.news.push_back({now, 2, acc.nickname + "さんが" + n(amount) + "qv投資しました。"});
    return {"INVEST_OK", ",\"usr\":" + user(acc, me) + ",\"gld\":" + guild(g, acc.playerId) +
                             ",\"lvup\":" + (up ? "1" : "0")};
}

// Sells one hourglass for money and herbs together. Both are checked before either is taken, so a
// refused trade costs nothing: goods 801 need 100 money and 1 herb.
GuildState::Reply GuildState::shopTrade(const Form& form, Account& acc, Player& me) {
    const int id = form.getInt("i", 0);
    const Goods* item = nullptr;
    for (const Goods& g : kGoods)
        if (g.x == id) item = &g;
    if (!item) return {};
    if (me.money < item->m || me.herbs < item->herbs) return {"TRADE_NG", ",\"usr\":" + user(acc, me)};
    me.money -= item->m;
    me.herbs -= item->herbs;
    // The count raised is the account's own, the same one the raid's shop adds to, so "c" in the
    // reply is the total from both.
    int* held = item->i == 50 ? &acc.sandT1 : &acc.sandT2;
    ++*held;
    return {"TRADE_OK", ",\"usr\":" + user(acc, me) + ",\"item\":[{\"t\":1,\"i\":" + n(kHerbItem) +
                            ",\"c\":" + n(me.herbs) + "}],\"get\":{\"t\":2,\"i\":" + n(item->i) +
                            ",\"n\":" + q(item->n) + ",\"c\":" + n(*held) + ",\"r\":" + n(item->r) + "}"};
}

void GuildState::Member::keep(StateArchive& a) {
    a("player_id", playerId);
    a("name", name);
    a("power", power);
    a("amount", amount);
    a("mob_image", mobImage);
    a("mob_level", mobLevel);
}

void GuildState::Piece::keep(StateArchive& a) {
    a("x", x);
    a("i", i);
    a("n", n);
    a("r", r);
    a("et", et);
    a("v", v);
}

void GuildState::News::keep(StateArchive& a) {
    a("at", at);
    a("tp", tp);
    a("text", text);
}

// The same calls write and read a guild, so each name serves both directions.
void GuildState::Guild::keep(StateArchive& a) {
    a("id", id);
    a("name", name);
    a("level", level);
    a("capacity", capacity);
    a("funds", funds);
    a("invested", invested);
    a("armoury", armoury);
    a("tags", tags);
    a("profile", profile);
    a("owner_id", ownerId);
    a("owner_name", ownerName);
    a("members", members);
    a("news", news);
    a("stored", stored);
    a("bought", bought);
}

void GuildState::Player::keep(StateArchive& a) {
    a("guild_id", guildId);
    a("money", money);
    a("keys", keys);
    a("herbs", herbs);
}

// The next id is kept with the guilds; otherwise a guild founded after a restart could take the id
// of a saved one and replace it. Forced codes are left out and end with the server.
void GuildState::keep(StateArchive& a) {
    a("guilds", guilds_);
    a("players", players_);
    a("next_guild_id", nextGuildId_);
}

} // namespace qvdev
