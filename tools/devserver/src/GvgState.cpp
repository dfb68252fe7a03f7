/*
 * Plays a guild war round in which each player holds a private set of bases, so one player's
 * conquests never show up for another. A request enters through handle(), which finds the route,
 * fetches the player's record by account code and runs the route's code; most answers are text
 * members put into one shared fixture. Entering the round comes first, because that step lays out
 * the bases the other routes search. An undefended base is struck directly and a defended one
 * opens a battle room, each at the price of one raid coin from the account. A base whose strength
 * reaches zero changes sides, which also opens the reward.
 */
#include "GvgState.h"

#include <algorithm>

#include "StateArchive.h"

namespace qvdev {

namespace {

constexpr auto n = replies::num;
constexpr auto q = replies::str;

// kPreEntry and kWar are values of state_, while kGuarding and kBattleRoom are states of the
// player's beast. The two scales are separate, so the shared 4 of kWar and kGuarding is no link
// between them.
constexpr int kPreEntry = 2, kWar = 4, kGuarding = 4, kBattleRoom = 5;
// Only reported in replies: nothing here adds coins as time passes.
constexpr int kCoinInterval = 600;
constexpr int kRewardItem = 802; // a raid coin

// The pattern enter() copies into each player's bases. h is the strength at entry, which lies
// below the full 1000 that enter() sets for every base.
struct Rival {
    const char* bx;
    const char* gn;
    int area;
    int h;
    int mi;
    bool guarded; // a guard stands: the attack opens a battle room
};
// Two rival bases in every area: one whose guards are all down, one defended.
constexpr Rival kRivals[] = {
    {"r11", "黒の牙", 1, 500, 3, false}, {"r12", "白の盾", 1, 900, 5, true},
    {"r21", "黒の牙", 2, 500, 3, false}, {"r22", "白の盾", 2, 900, 5, true},
    {"r31", "月の森", 3, 500, 6, false}, {"r32", "白の盾", 3, 900, 5, true},
    {"r41", "月の森", 4, 500, 6, false}, {"r42", "白の盾", 4, 900, 5, true},
    {"r51", "黒の牙", 5, 500, 3, false}, {"r52", "月の森", 5, 900, 5, true},
    {"r61", "黒の牙", 6, 500, 3, false}, {"r62", "月の森", 6, 900, 5, true},
};

} // namespace

// Built on the first call and used by both handle() and paths(), so a row added here is answered
// and listed at once. A row without the trailing false relies on needsEntry being true by default.
const RouteTable<GvgState::Route>& GvgState::routes() {
    // Every path but these four answers only a player who has entered the round.
    static const RouteTable<Route> kRoutes = {
        {"gvg/status",
         {[](GvgState& s, const Call& c) {
              // Fixed figures, the same for every player and moment; areas() is the route that
              // counts from the player's own bases.
              std::string fill = ",\"area\":{\"1\":40,\"2\":100,\"3\":75,\"4\":10,\"5\":99,\"6\":0}";
              return s.reply(c.me.entered ? "OK" : "NO_ENTRY", ",\"gvgf\":" + n(s.state_) +
                                                                   ",\"gld\":" + guild() +
                                                                   ",\"time\":" + n(kRoundSeconds) + fill);
          },
          false}},
        {"gvg/entry", {[](GvgState& s, const Call& c) { return s.entry(c); }, false}},
        {"gvg/area", {[](GvgState& s, const Call& c) { return s.areas(c); }}},
        {"gvg/base", {[](GvgState& s, const Call& c) { return s.bases(c, false); }}},
        {"gvg/mybase", {[](GvgState& s, const Call& c) { return s.bases(c, true); }}},
        {"gvg/detail", {[](GvgState& s, const Call& c) { return s.detail(c); }, false}},
        {"gvg/set_guard", {[](GvgState& s, const Call& c) {
             Player& me = c.me;
             Base* b = s.find(me, c.form.get("b"));
             // A base taken from a rival has def 1, so it is refused here just like an unknown or
             // foreign base.
             if (!b || !b->own || b->def != 0) return s.reply("STATUS_NG", "");
             if (me.guarding) return s.reply("NG", "");
             if (static_cast<int>(b->guards.size()) >= kGuardSlots) return s.reply("OVER_NG", "");
             // The row carries the account's player id, which is how gvg/cxl_guard finds it again.
             // Its down value of 0 means the guard stands.
             b->guards.push_back({c.acc.playerId, 1, c.level, 0, ""});
             me.guarding = true;
             return s.reply("SET_OK", ",\"mob\":" + mob(c.acc, kGuarding, c.level));
         }}},
        {"gvg/cxl_guard", {[](GvgState& s, const Call& c) {
             Player& me = c.me;
             if (!me.guarding) return s.reply("STATUS_NG", "");
             // No record says which base the beast guards, so every base is searched for the
             // player's id.
             for (Base& b : me.bases)
                 std::erase_if(b.guards, [&](const Guard& g) { return g.ux == c.acc.playerId; });
             me.guarding = false;
             return s.reply("CXL_OK", ",\"mob\":" + mob(c.acc, 0, c.level));
         }}},
        {"gvg/attack", {[](GvgState& s, const Call& c) { return s.attack(c.form, c.acc, c.me, c.level); }}},
        {"enemy/make", {[](GvgState& s, const Call& c) { return s.makeRoom(c.form, c.acc, c.me, c.level); }}},
        {"gvg/score", {[](GvgState& s, const Call& c) { return s.score(c); }, false}},
        {"gvg/reward", {[](GvgState& s, const Call& c) {
             Player& me = c.me;
             // One taken base is enough, and further ones add nothing: the reward is given once.
             // The order matters for the code sent, as a player without a conquest gets
             // STATUS_NG_2 and a repeated request gets NG.
             if (me.taken == 0) return s.reply("STATUS_NG_2", "");
             if (me.rewardGot) return s.reply("NG", "");
             me.rewardGot = true;
             // This raises coinItem, not the raidCoins that attacks spend. The reply's "c" is the
             // new total, so a player who had 2 is told 3.
             ++c.acc.coinItem;
             return s.reply("GET_OK", ",\"get\":[{\"t\":2,\"i\":" + n(kRewardItem) +
                                          ",\"c\":" + n(c.acc.coinItem) + ",\"n\":\"討伐コイン\"}]");
         }}},
    };
    return kRoutes;
}

const std::vector<std::string_view>& GvgState::paths() {
    return routes().paths();
}

// Tells whether a room request is meant for a base: the presence of "b" decides, not its value. An
// unknown base is turned down later, in makeRoom().
bool GvgState::makesRoom(const Form& form) {
    return form.find("b").has_value();
}

// Fills the login reply's guild and beast state, creating the player's record if there is none. A
// stale guard makes the beast appear on duty even for a player who never entered; it lasts until
// detail() is asked without a base or entry() succeeds.
void GvgState::login(const Account& acc, Fixtures::Vars& vars) {
    Player& me = players_[acc.code];
    if (guardedAtLogin_) me.staleGuard = true;
    vars["login_gx"] = me.staleGuard || me.entered ? n(kWarGuildId) : "0";
    vars["login_mob_state"] = me.staleGuard || me.guarding ? n(kGuarding) : "0";
}

// Refusals also go out with status 200, and only "ret" tells them apart. A non-empty `members`
// must start with a comma, since it follows "ret" in the fixture.
GameReply GvgState::reply(const std::string& ret, const std::string& members) const {
    GameReply out{200, "guild", {}};
    out.vars["ret"] = ret;
    out.vars["members"] = members;
    return out;
}

std::string GvgState::user(const Account& acc) {
    return "{\"x\":" + n(acc.playerId) + ",\"n\":" + q(acc.nickname) +
           ",\"s\":0,\"m\":3000,\"p\":50,\"g\":1,\"i\":0,\"f\":0,\"pb\":0,\"gx\":" + n(kWarGuildId) +
           ",\"ex\":\"\",\"exv\":\"\"}";
}

std::string GvgState::guild() {
    return "{\"x\":" + n(kWarGuildId) +
           ",\"i\":1,\"n\":\"竜の牙団\",\"l\":10,\"mm\":20,\"m\":6,\"t\":[1,0,0],\"p\":\"対抗戦に挑みます\","
           "\"ox\":1,\"on\":\"あるじ\","
           "\"pw\":9,\"pm\":5000,\"pe\":0,\"q\":2,\"ev\":0}";
}

// Only the state, name and level vary. An account without a beast still gets a full record, under
// a substitute name.
std::string GvgState::mob(const Account& acc, int state, int level) {
    return "{\"x\":1,\"tx\":1,\"i\":1,\"s\":" + n(state) +
           ",\"n\":" + q(acc.hasMob ? acc.mobName : std::string("さなぎ")) + ",\"l\":" + n(level) +
           ",\"st\":10,\"a\":10,\"d\":10,\"lk\":10,\"p\":0,\"xp\":0,\"ea\":0,\"ed\":0,\"t\":0,\"r\":0,\"u\":"
           "0,\"b\":0,\"tn\":\"\"}";
}

std::string GvgState::coins(const Account& acc) {
    return ",\"coin\":" + n(acc.raidCoins) + ",\"coin_uptime\":" + n(acc.coinUptime) +
           ",\"coin_interval\":" + n(kCoinInterval);
}

// Decides between attack() and makeRoom(): a guard with down 0 is on its feet. A base without
// guards counts as undefended.
bool GvgState::standing(const Base& b) {
    return std::any_of(b.guards.begin(), b.guards.end(), [](const Guard& g) { return g.down == 0; });
}

std::string GvgState::guardsJson(const Base& b) {
    std::string out = "[";
    for (const Guard& g : b.guards) {
        if (out.size() > 1) out += ",";
        out += "{\"ux\":" + n(g.ux) + ",\"mi\":" + n(g.mi) + ",\"l\":" + n(g.level) + ",\"st\":" + n(g.down) +
               ",\"gn\":" + q(g.gn) + "}";
    }
    return out + "]";
}

std::string GvgState::baseJson(const Base& b, const Player& me, int64_t now) {
    // Runs from half the round at entry down to 0 and is held there. It is sent only for a base
    // with def 0; others report 0.
    const int64_t left = std::max<int64_t>(0, me.enteredAt + kRoundSeconds / 2 - now);
    return "{\"bx\":" + q(b.bx) + ",\"gn\":" + q(b.gn) + ",\"a\":" + n(b.area) + ",\"h\":" + n(b.h) +
           ",\"hm\":" + n(b.hm) + ",\"mi\":" + n(b.mi) + ",\"dc\":" + n(b.own ? 0 : 1) +
           ",\"dp\":" + n(b.dp) + ",\"st\":" + n(b.def ? 0 : left) + ",\"def\":" + n(b.def) + "}";
}

// Lays out the player's bases afresh: one own base in the chosen area, then the rivals of all six
// areas. Pointers from find() into the old list are invalid afterwards.
void GvgState::enter(Player& me, int area, int64_t now) {
    me.entered = true;
    me.enteredAt = now;
    me.bases.clear();
    Base own{"m1", "竜の牙団", std::clamp(area, 1, 6), 1000, 1000, 4, 0, 0, true, {}};
    own.guards = {{9101, 4, 20, 0, ""}, {9102, 6, 18, 0, ""}};
    me.bases.push_back(own);
    for (const Rival& r : kRivals) {
        Base b{r.bx, r.gn, r.area, r.h, 1000, r.mi, 1, 20, false, {}};
        // This guard has a non-zero down value and so does not defend. Only the second one, added
        // for guarded rivals, makes standing() true.
        b.guards = {{9201, r.mi, 25, 1200, "竜の牙団"}};
        if (r.guarded) b.guards.push_back({9202, r.mi, 30, 0, ""});
        me.bases.push_back(b);
    }
}

// The pointer reaches into me.bases, so changes through it stay in the player's record. Before
// entry the list is empty and the result is null.
GvgState::Base* GvgState::find(Player& me, std::string_view bx) {
    for (Base& b : me.bases)
        if (b.bx == bx) return &b;
    return nullptr;
}

// Unknown paths give 404, and a missing or unregistered account gets the error fixture before any
// player record is made.
GameReply GvgState::handle(std::string_view path, const Form& form, Account* acc, int64_t now,
                           int beastLevel) {
    const Route* route = routes().find(path);
    if (!route) return GameReply{404, "", {}};
    if (!acc || !acc->registered) return GameReply{200, "error", {}};
    Player& me = players_[acc->code];
    // Taken before the entry check, so a forced code also reaches a player who has not entered.
    // The route's code is skipped, leaving bases and coins as they were.
    if (const std::optional<std::string> code = forced_.take(path))
        return reply(*code, ",\"usr\":" + user(*acc));
    if (route->needsEntry && !me.entered) return reply("STATUS_NG", "");
    return route->answer(*this, Call{form, *acc, me, now, beastLevel});
}

GameReply GvgState::entry(const Call& c) {
    Player& me = c.me;
    const int area = c.form.getInt("i", 0);
    // A repeated entry must stop here, or enter() would wipe the bases already won.
    if (me.entered) return reply("OK", ",\"gvgf\":" + n(state_) + ",\"gld\":" + guild());
    // Without an area one can join only during the war, and with an area only before it. For
    // example, i=3 is accepted in state 2 but gives STATUS_NG in state 4, where i=0 leads to area
    // 1.
    if (area == 0 ? state_ != kWar : state_ != kPreEntry) return reply("STATUS_NG", "");
    if (area == 2 || area > 6 || area < 0) return reply("ENTRY_NG", ""); // area 2 is full
    enter(me, area == 0 ? 1 : area, c.now);
    me.staleGuard = false;
    return reply("ENTRY_OK", "");
}

GameReply GvgState::areas(const Call& c) {
    const Player& me = c.me;
    if (state_ != kWar) return reply("STATUS_NG", "");
    const int64_t timeLeft = std::max<int64_t>(0, me.enteredAt + kRoundSeconds - c.now);
    std::string marks = ",\"area\":{";
    for (int a = 1; a <= 6; ++a) {
        // Counts the player's bases in this area. The text sent is capped at 9, keeping it to one
        // digit.
        const int owned = static_cast<int>(std::count_if(
            me.bases.begin(), me.bases.end(), [a](const Base& b) { return b.own && b.area == a; }));
        marks += (a > 1 ? ",\"" : "\"") + n(a) + "\":" + n(std::min(owned, 9));
    }
    return reply("OK", ",\"time\":" + n(timeLeft) + marks + "},\"base\":" + n(me.taken > 0 ? 1 : 0));
}

// Serves both lists: the player's own bases from all areas, or the rivals of area "i". A missing
// "i" reads as 0, which matches no rival and gives an empty list. A base that is taken moves from
// one list to the other.
GameReply GvgState::bases(const Call& c, bool own) {
    const int area = c.form.getInt("i", 0);
    std::string list = "[";
    for (const Base& b : c.me.bases)
        if (b.own == own && (own || b.area == area))
            list += (list.size() > 1 ? "," : "") + baseJson(b, c.me, c.now);
    return reply("OK", ",\"gvgf\":" + n(state_) + ",\"gld\":{\"n\":\"竜の牙団\"},\"base\":" + list + "]");
}

// Works without entry because a stale guard can belong to a player outside the round. Asked for a
// named base, such a player has none and gets STATUS_NG.
GameReply GvgState::detail(const Call& c) {
    Player& me = c.me;
    const std::optional<std::string> bx = c.form.find("b");
    if (!bx) {
        // The beast guards a base of an ended round: it comes home.
        me.staleGuard = false;
        Base* guarded = nullptr;
        for (Base& b : me.bases)
            if (b.own && me.guarding) guarded = &b;
        if (!guarded) return reply("STATUS_NG_2", ",\"mob\":" + mob(c.acc, 0, c.level));
        return reply("OK", ",\"base\":" + baseJson(*guarded, me, c.now) +
                               ",\"gld\":{\"n\":\"竜の牙団\"},\"gmob\":" + guardsJson(*guarded));
    }
    Base* b = find(me, *bx);
    if (!b) return reply("STATUS_NG", "");
    return reply("OK", ",\"base\":" + baseJson(*b, me, c.now) +
                           ",\"gld\":{\"n\":\"竜の牙団\"},\"gmob\":" + guardsJson(*b));
}

GameReply GvgState::score(const Call& c) {
    const Player& me = c.me;
    if (!me.entered) return reply("NO_ENTRY", "");
    // The order counts: a collected reward hides the fact that bases were taken, so REWARD_OK
    // appears only while the reward is still waiting.
    const char* code = me.rewardGot ? "REWARD_NG" : me.taken > 0 ? "REWARD_OK" : "OK";
    std::string held = "{";
    for (int a = 1; a <= 6; ++a) {
        const int owned = static_cast<int>(std::count_if(
            me.bases.begin(), me.bases.end(), [a](const Base& b) { return b.own && b.area == a; }));
        held += (a > 1 ? ",\"" : "\"") + n(a) + "\":" + n(owned);
    }
    // Reaching the other guild's fixed 1500 already wins first place. Taking r11 alone does it:
    // 500 for its strength plus 1000 for the conquest.
    const int rank = me.score >= 1500 ? 1 : me.score > 0 ? 2 : 3;
    std::string ranking = "[{\"gn\":\"竜の牙団\",\"ux\":" + n(c.acc.playerId) + ",\"p\":" + n(me.score) +
                          ",\"r\":" + n(rank) + ",\"mi\":1}";
    ranking += ",{\"gn\":\"白の盾\",\"ux\":9202,\"p\":1500,\"r\":" + n(rank == 1 ? 2 : 1) + ",\"mi\":5}]";
    // `held` comes without its closing brace: the first brace here ends it, and the next one ends
    // "base".
    return reply(code, ",\"usr\":" + user(c.acc) + ",\"base\":{\"gn\":\"竜の牙団\",\"a\":" + held +
                           "},\"p\":" + n(me.score) + ",\"r\":" + n(rank) + "},\"area\":" + ranking);
}

// Strikes a rival base that no guard defends. All refusals come before the coin is taken, so a
// failed attack costs nothing.
GameReply GvgState::attack(const Form& form, Account& acc, Player& me, int level) {
    Base* b = find(me, form.get("b"));
    if (!b || b->own) return reply("STATUS_NG", "");
    if (standing(*b)) return reply("NG", "");
    if (acc.raidCoins < 1) return reply("NG", "");
    --acc.raidCoins;
    // Capped at what is left, so strength never drops below zero and the score counts only damage
    // really done.
    const int blow = std::min(kBlow, b->h);
    b->h -= blow;
    me.score += blow;
    std::string code = "ATTACK_OK";
    if (b->h <= 0) {
        // Taken: the base is the guild's from now on, at full strength.
        code = "DOWN_OK";
        b->own = true;
        b->gn = "竜の牙団";
        b->h = b->hm;
        b->guards.clear();
        // Keeps gvg/set_guard from placing a beast on a conquered base and makes baseJson() send 0
        // for its "st".
        b->def = 1;
        me.score += 1000;
        ++me.taken;
    }
    return reply(code, ",\"usr\":" + user(acc) + ",\"mob\":" + mob(acc, 0, level) + coins(acc) +
                           ",\"act\":" + n(blow));
}

// The counterpart of attack() for defended bases. It changes only the coins and the room number;
// the base and its guards stay as they are.
GameReply GvgState::makeRoom(const Form& form, Account& acc, Player& me, int level) {
    Base* b = find(me, form.get("b"));
    if (!b || b->own) return reply("STATUS_NG", "");
    if (!standing(*b) || acc.raidCoins < 1) return reply("MAKE_NG", "");
    --acc.raidCoins;
    int defender = 0;
    // The last standing guard wins the choice. For r12 the first guard is down and the second
    // stands, so the index is 1, the position sent is 2 and the enemy level is 30.
    for (size_t k = 0; k < b->guards.size(); ++k)
        if (b->guards[k].down == 0) defender = static_cast<int>(k);
    const Guard& g = b->guards[static_cast<size_t>(defender)];
    GameReply out{200, "war", {}};
    // The counter is archived, so numbering goes on after a restart instead of repeating room ids.
    out.vars["room_id"] = n(nextRoomId_++);
    out.vars["places"] = "4";
    out.vars["locked"] = "0";
    out.vars["enemy_id"] = n(g.mi);
    out.vars["enemy_name"] = b->gn;
    out.vars["enemy_type"] = n(b->area);
    out.vars["enemy_level"] = n(g.level);
    out.vars["base_id"] = b->bx;
    out.vars["guild_name"] = b->gn;
    out.vars["area"] = n(b->area);
    out.vars["position"] = n(defender + 1);
    out.vars["player_id"] = n(acc.playerId);
    out.vars["nickname"] = acc.nickname;
    out.vars["mob_name"] = acc.hasMob ? acc.mobName : std::string("さなぎ");
    out.vars["mob_level"] = n(level);
    out.vars["mob_state"] = n(kBattleRoom);
    out.vars["coin"] = n(acc.raidCoins);
    out.vars["coin_uptime"] = n(acc.coinUptime);
    out.vars["coin_interval"] = n(kCoinInterval);
    return out;
}

void GvgState::Guard::keep(StateArchive& a) {
    a("ux", ux);
    a("mi", mi);
    a("level", level);
    a("down", down);
    a("gn", gn);
}

void GvgState::Base::keep(StateArchive& a) {
    a("bx", bx);
    a("gn", gn);
    a("area", area);
    a("h", h);
    a("hm", hm);
    a("mi", mi);
    a("def", def);
    a("dp", dp);
    a("own", own);
    a("guards", guards);
}

// Saves the bases with the player, and through them their guards, so a round under way survives a
// restart.
void GvgState::Player::keep(StateArchive& a) {
    a("entered", entered);
    a("guarding", guarding);
    a("stale_guard", staleGuard);
    a("reward_got", rewardGot);
    a("score", score);
    a("taken", taken);
    a("entered_at", enteredAt);
    a("bases", bases);
}

// state_, guardedAtLogin_ and the forced codes are not archived here.
void GvgState::keep(StateArchive& a) {
    a("players", players_);
    a("next_room_id", nextRoomId_);
}

} // namespace qvdev
