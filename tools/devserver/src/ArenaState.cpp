/*
 * Plays the arena for the development server from fixed data. handle looks up the route, refuses
 * players who are not signed up, and gives a forced answer if one is set; otherwise the route's
 * handler works on the Player kept under the account code. A match runs in order: start pays a
 * coin and enters the lobby, check is polled until the match comes out, and result books it. The
 * inLobby and matchOut flags hold this order, and requests out of turn get an NG answer.
 */
#include "ArenaState.h"

#include <algorithm>

#include "Fixtures.h"
#include "StateArchive.h"

namespace qvdev {

namespace {

constexpr int kWeek = 7 * 86400;

// Name, index, and the points from which and up to which a rank holds, the upper end not included.
// Each range starts where the one before ends, so rankOf tests the upper end only. The last range
// is empty: it is reached as the fallback, not by the test.
constexpr ArenaState::Rank kRanks[] = {
    {"d", 0, 0, 1000},      {"c", 1, 1000, 1100}, {"b", 2, 1100, 1300},
    {"a", 3, 1300, 1600},   {"s", 4, 1600, 2000}, {"ss", 5, 2000, 2500},
    {"sss", 6, 2500, 3000}, {"x", 7, 3000, 4000}, {"z", 8, 4000, 4000},
};

// Rivals of the ranking: name, points, win rate, streak, beast picture.
struct Rival {
    int ox;
    const char* on;
    int p, a, c, mi;
};
// The win rates are per thousand, as in standing: 612 means 61.2 percent.
constexpr Rival kRivals[] = {
    {9002, "じろう", 1240, 612, 3, 5}, {9003, "さぶろう", 1090, 540, 0, 3}, {9004, "しろう", 980, 455, 1, 4}};

// The match of three turns, p1 the player: each turn's hit points after it, and the actions' kinds.
struct Turn {
    int p1After, p2After;
    int s1, t1, s2, t2, d;
    const char* caption;
};
constexpr Turn kTurns[] = {
    {860, 700, 3, 0, 0, 0, 0, ""},
    {720, 380, 10, 1, 24, 0, 0, "会心の一撃！"},
    {600, 0, 1, 0, 0, 1, 2, ""},
};

using replies::answer;
using replies::num;
using replies::str;

// Only name, level and state vary. The handlers pass state 3 for a beast waiting in the lobby and
// 0 otherwise.
std::string mobJson(const std::string& name, int level, int state) {
    return "{\"x\":1,\"tx\":1,\"i\":1,\"s\":" + num(state) + ",\"n\":" + str(name) + ",\"l\":" + num(level) +
           ",\"st\":10,\"a\":10,\"d\":10,\"lk\":10,\"p\":0,\"xp\":0,\"ea\":0,\"ed\":0,\"t\":0,\"r\":0,\"u\":"
           "0,\"b\":0,"
           "\"tn\":\"駆け出し\"}";
}

// The arena goods: the trade shops' goods with these ids, so that their trade goes through.
struct Goods {
    int x, t, i, m, c;
};
constexpr Goods kGoods[] = {{101, 2, 1, 100, 1}, {102, 1, 2, 50, 2}};

} // namespace

const RouteTable<ArenaState::Handler>& ArenaState::routes() {
    // Built once, on the first call, and shared from then on. The handlers keep nothing
    // themselves; what they change lies in the Call's account and player.
    static const RouteTable<Handler> kRoutes = {
        {"pvp/mypage",
         [](ArenaState& s, const Call& c) {
             Player& p = c.p;
             std::string body = "\"ret\":\"OK\"" + c.usr +
                                ",\"mob\":" + mobJson(c.beastName, c.beastLevel, p.inLobby ? 3 : 0) +
                                ",\"pvp\":" + s.standing(p, c.now);
             if (!p.reportGiven) {
                 // Last week's report, with one coin item as the rank bonus.
                 p.reportGiven = true;
                 ++c.a.coinItem;
                 body +=
                     ",\"get\":{\"p\":1180,\"w\":6,\"l\":4,\"n\":\"b\",\"b\":{\"t\":2,\"i\":802,\"c\":1}}";
             }
             return answer(body);
         }},
        {"pvp/start",
         [](ArenaState&, const Call& c) {
             Account& a = c.a;
             Player& p = c.p;
             // A match whose result has not been fetched blocks the next start, so no second coin
             // is spent before the first match is booked.
             if (a.raidCoins < 1 || p.matchOut) return answer("\"ret\":\"START_NG\"" + c.usr);
             // With a full set no coin was being counted, so the clock starts now. This has to be
             // tested before the coin is taken: going from 5 to 4 starts the clock, going from 4
             // to 3 leaves it running.
             if (a.raidCoins >= 5) a.coinUptime = static_cast<int>(c.now);
             --a.raidCoins;
             p.inLobby = true;
             p.polls = 0;
             return answer("\"ret\":\"START_OK\"" + c.usr +
                           ",\"mob\":" + mobJson(c.beastName, c.beastLevel, 3));
         }},
        {"pvp/check",
         [](ArenaState&, const Call& c) {
             Player& p = c.p;
             if (!p.inLobby) return answer("\"ret\":\"CHECK_NG\"" + c.usr);
             // The poll is counted first, so the check numbered kMatchPoll since the start brings
             // the match, and those before it get CHECK_OK.
             if (++p.polls < kMatchPoll) return answer("\"ret\":\"CHECK_OK\"" + c.usr);
             p.inLobby = false;
             p.matchOut = true;
             return answer("\"ret\":\"CHECK_GO\"" + c.usr + "," + match(p, c.a, true));
         }},
        {"pvp/result",
         [](ArenaState&, const Call& c) {
             Player& p = c.p;
             if (!p.matchOut) return answer("\"ret\":\"RESULT_NG\"" + c.usr);
             // Cleared as the win is booked, so asking for the same result again gets RESULT_NG
             // and adds no points.
             p.matchOut = false;
             p.points += kWinPoints;
             ++p.wins;
             ++p.streak;
             ++p.periods;
             return answer("\"ret\":\"RESULT_OK\"" + c.usr +
                           ",\"mob\":" + mobJson(c.beastName, c.beastLevel, 0) + "," + match(p, c.a, false) +
                           ",\"lvup\":1");
         }},
        {"pvp/rank", [](ArenaState&, const Call& c) { return ranking(c); }},
        {"pvp/trade",
         [](ArenaState&, const Call& c) {
             std::string lst = "[";
             for (const Goods& g : kGoods) {
                 std::string item = ItemState::itemObject(g.t, g.i);
                 // The extra fields go in just before the closing brace. The size test also keeps
                 // size() - 1 from wrapping around on an empty string.
                 if (item.size() > 1)
                     item.insert(item.size() - 1,
                                 ",\"x\":" + num(g.x) + ",\"m\":" + num(g.m) + ",\"c\":" + num(g.c));
                 lst += std::string(lst.size() > 1 ? "," : "") + item;
             }
             return answer("\"ret\":\"TRADE_OK\"" + c.usr + ",\"lst\":" + lst + "]");
         }},
    };
    return kRoutes;
}

const std::vector<std::string_view>& ArenaState::paths() {
    return routes().paths();
}

// Takes the first rank whose upper end lies above the points: 1099 gives "c", 1100 already "b".
// From 4000 on no range fits and the last rank, "z", is returned.
ArenaState::Rank ArenaState::rankOf(int points) {
    for (const Rank& r : kRanks)
        if (points < r.to) return r;
    return kRanks[std::size(kRanks) - 1];
}

std::string ArenaState::standing(const Player& p, int64_t now) const {
    const Rank r = rankOf(p.points);
    // Seconds to the next whole week since the epoch, which turns on Thursday at 00:00 UTC.
    // Exactly on the turn it is a full week, 604800, not 0.
    const int64_t left = kWeek - now % kWeek;
    const int games = p.wins + p.losses;
    return "{\"p\":" + num(p.points) + ",\"w\":" + num(p.wins) + ",\"l\":" + num(p.losses) +
           ",\"a\":" + num(games ? p.wins * 1000 / games : 0) + ",\"c\":" + num(p.streak) +
           ",\"pn\":" + num(r.from) + ",\"px\":" + num(r.to) + ",\"r\":" + str(r.name) +
           ",\"pi\":" + num(r.index) + ",\"t\":" + num(left) + "}";
}

// Check asks for the turns as well, result only for the outcome. The rival is the first of the
// table each time, and the outcome is fixed, so only the player's own data change.
std::string ArenaState::match(const Player& p, const Account& acc, bool withTurns) {
    const Rival& rival = kRivals[0];
    std::string rom = "{\"s\":2,\"w\":1,\"p\":" + num(kWinPoints) + ",\"e\":" + num(kWinExperience) +
                      ",\"p1\":{\"ox\":" + num(acc.playerId) + ",\"on\":" + str(acc.nickname) +
                      ",\"pr\":" + str(rankOf(p.points).name) + ",\"i\":1,\"n\":" + str(acc.nickname) +
                      ",\"l\":1,\"x\":1,\"me\":1}" + ",\"p2\":{\"ox\":" + num(rival.ox) +
                      ",\"on\":" + str(rival.on) + ",\"pr\":" + str(rankOf(rival.p).name) +
                      ",\"i\":" + num(rival.mi) + ",\"n\":" + str(rival.on) + ",\"l\":12,\"x\":1,\"me\":0}}";
    if (!withTurns) return "\"rom\":" + rom;
    std::string act = "[";
    for (const Turn& t : kTurns) {
        if (act.size() > 1) act += ",";
        // Each turn is a pair of actions, the player's first, and each carries the hit points left
        // to the other side: the first turn gives 700 in the player's action and 860 in the
        // rival's.
        act += "[{\"s\":" + num(t.s1) + ",\"v\":" + num(t.p2After) + ",\"t\":" + num(t.t1) +
               ",\"f\":" + str(t.caption) + ",\"d\":" + num(t.d) + "},{\"s\":" + num(t.s2) +
               ",\"v\":" + num(t.p1After) + ",\"t\":" + num(t.t2) + ",\"f\":\"\",\"d\":0}]";
    }
    return "\"rom\":" + rom + ",\"act\":" + act + "]";
}

GameReply ArenaState::handle(std::string_view path, const Form&, Account* acc, ItemState& items, int64_t now,
                             const std::string& beastName, int beastLevel) {
    const Handler* route = routes().find(path);
    // A refusal is still sent with status 200 and the plain body "error". It comes before the
    // player lookup, so refused requests leave no entry behind.
    if (!acc || !acc->registered || !route) return GameReply{200, "error", {}};
    Account& a = *acc;
    // The first request of an account makes its Player, with the starting values.
    Player& p = players_[a.code];
    // Built before the handler runs, so it shows the account as it stood when the request came in.
    const std::string usr = ",\"usr\":" + items.userJson(a);
    // A forced answer replaces the handler altogether: no coin is spent, no poll counted and no
    // match booked.
    if (const std::optional<std::string> ret = forced_.take(path))
        return answer("\"ret\":" + str(*ret) + usr);
    return (*route)(*this, Call{a, p, usr, now, beastName, beastLevel});
}

GameReply ArenaState::ranking(const Call& c) {
    const Account& a = c.a;
    const Player& p = c.p;
    struct Row {
        int ox;
        std::string on;
        int p, a, c, mi;
    };
    const int games = p.wins + p.losses;
    std::vector<Row> rows = {
        {a.playerId, a.nickname, p.points, games ? p.wins * 1000 / games : 0, p.streak, 1}};
    for (const Rival& r : kRivals) rows.push_back({r.ox, r.on, r.p, r.a, r.c, r.mi});
    // The player was put in first and the sort is stable, so on equal points the player stands
    // above the rival: 1240 ranks ahead of the rival with 1240.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& x, const Row& y) { return x.p > y.p; });
    std::string lst = "[";
    for (const Row& r : rows)
        lst += std::string(lst.size() > 1 ? "," : "") + "{\"ox\":" + num(r.ox) + ",\"on\":" + str(r.on) +
               ",\"p\":" + num(r.p) + ",\"a\":" + num(r.a) + ",\"c\":" + num(r.c) +
               ",\"r\":\"\",\"mi\":" + num(r.mi) + "}";
    // The player's own periods: one from before, and one per match booked since.
    std::string log = "[{\"ox\":" + num(a.playerId) + ",\"on\":" + str(a.nickname) +
                      ",\"p\":1180,\"a\":600,\"c\":1,\"r\":\"b\",\"mi\":1,\"gn\":\"闘技場の星\"}";
    // At most five rows follow the fixed one. They are worked out, not stored: k = 0 gives the
    // starting points plus one win and a streak of 2, going on from the streak of 1 in the fixed
    // row.
    for (int k = 0; k < p.periods && k < 5; ++k)
        log += ",{\"ox\":" + num(a.playerId) + ",\"on\":" + str(a.nickname) +
               ",\"p\":" + num(kStartPoints + kWinPoints * (k + 1)) + ",\"a\":1000,\"c\":" + num(k + 2) +
               ",\"r\":\"c\",\"mi\":1,\"gn\":\"\"}";
    return answer("\"ret\":\"RANK_OK\"" + c.usr + ",\"lst\":" + lst + "],\"pvp\":" + log + "]");
}

// The names are the keys in the state file, so renaming one cuts the field off from files already
// written.
void ArenaState::Player::keep(StateArchive& a) {
    a("points", points);
    a("wins", wins);
    a("losses", losses);
    a("streak", streak);
    a("periods", periods);
    a("polls", polls);
    a("in_lobby", inLobby);
    a("match_out", matchOut);
    a("report_given", reportGiven);
}

// Only the players are kept; forced answers do not outlast the server.
void ArenaState::keep(StateArchive& a) {
    a("players", players_);
}

} // namespace qvdev
