/*
 * Answers the shop and point-shop requests with JSON text put together by hand. handle() looks up
 * the route, finds the player in ItemState and passes both on in a Call, whose `usr` is written
 * before the handler runs. Handlers that only list things can use that text; trade(), enhance()
 * and buy() change money, points or items and so ask ItemState for the player's record again
 * afterwards. Each of these three makes all its checks before it takes anything. The enhancement
 * log is shared by all accounts, while purchase counts and history are kept by account code.
 */
#include "ShopState.h"

#include <algorithm>
#include <ctime>

#include "Fixtures.h"
#include "StateArchive.h"

namespace qvdev {

namespace {

// The item kinds as ItemState takes them: the first argument of detailJson() and the kind given to
// held() and give().
constexpr int kCollection = 1, kSpecial = 2, kEquipment = 4;
constexpr int kMaterial = 2; // iron ore: the enhancement's material
// enhance() refuses a piece already at this level, so the last step it allows is 19 to 20.
constexpr int kTopLevel = 20;

struct Shop {
    int i;
    const char* n;
    int ev;
};
constexpr Shop kShops[] = {{1, "よろず屋", 1}, {2, "鍛冶屋", 0}};

// A trade good: what it gives, its money cost and the one material it takes (none: id 0).
struct Goods {
    // `x` is the number a request names and `shop` the `i` of a row in kShops; `t` and `i` are the
    // kind and item handed to give(), `m` the money taken and `c` the pieces given.
    int x, shop, t, i, m, c;
    int needId, needCount;
};
constexpr Goods kGoods[] = {
    {101, 1, kSpecial, 1, 100, 1, 1, 1},           // a box for money and one herb
    {102, 1, kCollection, 2, 50, 2, 0, 0},         // two pieces of ore for money
    {201, 2, kEquipment, 5, 500, 1, kMaterial, 1}, // an iron sword for money and ore
};

// Sold for points.
struct PointItem {
    // `p` is the price of one piece in points and `l` the most pieces one account may buy, where 0
    // means no limit: item 61 costs 100 and stops at 3.
    int i, p, r, ev, l;
};
constexpr PointItem kPointItems[] = {{60, 30, 3, 0, 0}, {61, 100, 4, 1, 3}, {50, 20, 2, 0, 0}};

struct Pack {
    int p, m;
    const char* ti;
};
constexpr Pack kPacks[] = {{1000, 1000, "qv.zpt.1000"}, {3000, 2800, "qv.zpt.3000"}};

using replies::answer;
using replies::code;
using replies::num;
using replies::str;

// Null for an unknown number. No row has 0, so callers can use 0 as the default for a missing form
// value.
const Goods* goodsOf(int x) {
    for (const Goods& g : kGoods)
        if (g.x == x) return &g;
    return nullptr;
}
const PointItem* pointItem(int i) {
    for (const PointItem& p : kPointItems)
        if (p.i == i) return &p;
    return nullptr;
}

// An item object with the catalogue's detail and the keys of a goods row.
std::string withKeys(std::string detail, const std::string& extra) {
    // The keys go in before the closing brace: {"n":1} with "c":2 becomes {"n":1,"c":2}. The comma
    // is written first, so the object must already have a member. A text too short to be an object
    // is returned as it came, which also keeps size() - 1 from wrapping on an empty one.
    if (detail.size() > 1) detail.insert(detail.size() - 1, "," + extra);
    return detail;
}

} // namespace

const RouteTable<ShopState::Handler>& ShopState::routes() {
    static const RouteTable<Handler> kRoutes = {
        {"shop/get_v3",
         [](ShopState&, const Call& c) {
             // A list starts as "[", so a size above 1 means an element is already there and a
             // comma is due. The other lists here use the same test.
             std::string shp = "[";
             for (const Shop& s : kShops)
                 shp += std::string(shp.size() > 1 ? "," : "") + "{\"i\":" + num(s.i) + ",\"n\":" + str(s.n) +
                        ",\"g\":0,\"ev\":" + num(s.ev) + "}";
             return answer("\"ret\":\"OK\"" + c.usr + ",\"shp\":" + shp +
                           "],\"lst\":" + num(c.p.listings > 0 ? 1 : 0));
         }},
        {"shop/data",
         [](ShopState&, const Call& c) {
             const int id = c.form.getInt("s", 0);
             const Shop* shop = nullptr;
             for (const Shop& s : kShops)
                 if (s.i == id) shop = &s;
             if (!shop) return code("NO_SHOP");
             std::string lst = "[";
             for (const Goods& g : kGoods)
                 if (g.shop == id)
                     lst += std::string(lst.size() > 1 ? "," : "") +
                            withKeys(ItemState::detailJson(g.t, g.i),
                                     "\"x\":" + num(g.x) + ",\"m\":" + num(g.m) + ",\"c\":" + num(g.c));
             return answer("\"ret\":\"DATA_OK\"" + c.usr + ",\"shp\":{\"i\":" + num(shop->i) + ",\"n\":" +
                           str(shop->n) + ",\"g\":0,\"ev\":" + num(shop->ev) + "},\"lst\":" + lst + "]");
         }},
        {"shop/disp",
         [](ShopState&, const Call& c) {
             // Unknown goods and goods without a material both give an empty list; goods 201 gives
             // the ore with a count of 1.
             const Goods* g = goodsOf(c.form.getInt("i", 0));
             std::string trd = "[";
             if (g && g->needId)
                 trd += withKeys(ItemState::detailJson(kCollection, g->needId), "\"c\":" + num(g->needCount));
             return answer("\"ret\":\"DISP_OK\",\"trd\":" + trd + "]");
         }},
        {"shop/trade", [](ShopState& s, const Call& c) { return s.trade(c.form, c.a, c.items); }},
        {"shop/e_log",
         [](ShopState& s, const Call&) {
             std::string lst = "[";
             // Read once, so that all ages in the list are measured from the same moment. The ages
             // are in seconds and do not go below 0 if the clock was set back.
             const long long now = static_cast<long long>(std::time(nullptr));
             for (const Log& l : s.log_)
                 lst += std::string(lst.size() > 1 ? "," : "") + "{\"x\":" + num(l.x) + ",\"n\":" + str(l.n) +
                        ",\"i\":" + num(l.i) + ",\"l\":" + num(l.l) + ",\"r\":" + num(l.r) +
                        ",\"t\":" + num(std::max(0LL, now - l.at)) + "}";
             return answer("\"ret\":\"ELOG_OK\",\"lst\":" + lst + "]");
         }},
        {"shop/equip", [](ShopState& s, const Call& c) { return s.equip(c.form, c.a, c.items); }},
        {"shop/enhan", [](ShopState& s, const Call& c) { return s.enhance(c.form, c.a, c.items); }},
        {"zpt/get",
         [](ShopState& s, const Call& c) {
             return answer("\"ret\":\"OK\"" + c.usr + ",\"lst\":" + s.pointItems(c.a));
         }},
        {"zpt/buy", [](ShopState& s, const Call& c) { return s.buy(c.form, c.a, c.items); }},
        {"zpt/purch",
         [](ShopState&, const Call&) {
             std::string lst = "[";
             for (const Pack& k : kPacks)
                 lst += std::string(lst.size() > 1 ? "," : "") + "{\"p\":" + num(k.p) + ",\"m\":" + num(k.m) +
                        ",\"ti\":" + str(k.ti) + "}";
             return answer("\"ret\":\"LIST_OK\",\"lst\":" + lst + "]");
         }},
        {"zpt/p_log",
         [](ShopState& s, const Call& c) {
             std::string lst = "[";
             // The entries are finished JSON objects written by credit(), so they are joined
             // without quoting.
             for (const std::string& h : s.history_[c.a.code])
                 lst += std::string(lst.size() > 1 ? "," : "") + h;
             return answer("\"ret\":\"PLOG_OK\",\"lst\":" + lst + "]");
         }},
    };
    return kRoutes;
}

const std::vector<std::string_view>& ShopState::paths() {
    return routes().paths();
}

bool ShopState::sells(const Form& form) {
    return goodsOf(form.getInt("i", 0)) != nullptr;
}

void ShopState::credit(Account& acc, long long now) {
    acc.points += kPackPoints;
    // Starts empty so that a time gmtime cannot convert is kept as an empty text. The time is
    // written in UTC.
    char when[32] = "";
    const std::time_t t = static_cast<std::time_t>(now);
    if (const std::tm* tm = std::gmtime(&t)) std::strftime(when, sizeof when, "%Y/%m/%d %H:%M", tm);
    auto& h = history_[acc.code];
    // Put in front to keep the newest first. The label is a fixed text, so it has to be changed
    // together with kPackPoints.
    h.insert(h.begin(), "{\"t\":" + str(when) + ",\"l\":" + str("1,000Zpt") + "}");
}

GameReply ShopState::handle(std::string_view path, const Form& form, Account* acc, ItemState& items) {
    const Handler* route = routes().find(path);
    // An unknown path is answered before the account is looked at, so it gives 404 even without a
    // login.
    if (!route) return GameReply{404, "", {}};
    if (!acc || !acc->registered) return GameReply{200, "error", {}};
    ItemState::Player& p = items.player(*acc);
    return (*route)(*this, Call{form, *acc, items, p, ",\"usr\":" + items.user(*acc, p)});
}

GameReply ShopState::trade(const Form& form, Account& a, ItemState& items) {
    ItemState::Player& p = items.player(a);
    const Goods* g = goodsOf(form.getInt("i", 0));
    if (!g) return code("NO_GOODS");
    // A material held as a favourite does not count.
    const bool favourite = g->needId && p.favourites[kCollection][g->needId] != 0;
    // Goods without a material have needId and needCount 0, so the comparison below becomes 0 < 0
    // and only the money decides.
    const int had = g->needId ? ItemState::held(p, a, kCollection, g->needId) : 0;
    if (p.money < g->m || favourite || had < g->needCount)
        return answer("\"ret\":\"TRADE_NG\",\"usr\":" + items.user(a, p));
    // From here on the trade goes through. Goods 201 takes 500 money and one ore, and the count
    // written into `changed` is the one left after that.
    p.money -= g->m;
    std::string changed = "[";
    if (g->needId) {
        ItemState::held(p, a, kCollection, g->needId) -= g->needCount;
        changed += ItemState::countJson(p, a, kCollection, g->needId);
    }
    std::vector<std::string> gets;
    items.give(p, a, g->t, g->i, g->c, gets);
    // The player's record is built after give(), so it shows both the payment and the new item.
    std::string body = "\"ret\":\"TRADE_OK\",\"usr\":" + items.user(a, p) + ",\"item\":" + changed + "]";
    if (!gets.empty()) body += ",\"get\":" + gets.back();
    return answer(body);
}

GameReply ShopState::equip(const Form& form, Account& a, ItemState& items) {
    ItemState::Player& p = items.player(a);
    const ItemState::Piece* piece = ItemState::findPiece(p, form.getInt("i", 0));
    if (!piece) return code("NO_PIECE");
    // The price of the next level, by the same rule that enhance() charges; the two must stay in
    // step. A piece at level 4 is offered level 5 for 500 money and 1 ore, one at level 5 is
    // offered level 6 for 600 and 2.
    const int next = piece->l + 1;
    const std::string ehn =
        withKeys(ItemState::detailJson(kCollection, kMaterial),
                 "\"m\":" + num(100LL * next) + ",\"c\":" + num(next > 5 ? 2 : 1) + ",\"g\":1");
    return answer("\"ret\":\"EQUIP_OK\",\"usr\":" + items.user(a, p) +
                  ",\"item\":" + ItemState::detailJson(kEquipment, piece->i) + ",\"ehn\":" + ehn);
}

GameReply ShopState::enhance(const Form& form, Account& a, ItemState& items) {
    ItemState::Player& p = items.player(a);
    ItemState::Piece* piece = ItemState::findPiece(p, form.getInt("i", 0));
    if (!piece) return code("NO_PIECE");
    const int next = piece->l + 1;
    const int needed = next > 5 ? 2 : 1;
    int& ore = ItemState::held(p, a, kCollection, kMaterial);
    // All refusals share one answer and leave money, ore and options untouched.
    if (piece->s != 0 || piece->l >= kTopLevel || p.money < 100LL * next || ore < needed)
        return code("ENHAN_REFUSED");
    // Taken before the outcome is known, so a failed attempt costs as much as a successful one.
    p.money -= 100LL * next;
    ore -= needed;
    std::string changed = "[" + ItemState::countJson(p, a, kCollection, kMaterial);
    // An option counts only when it is both asked for and held; asking for one that is not held
    // does not refuse the enhancement, which goes on without it.
    const bool swing = form.getInt("s1", 0) == 1 && ItemState::held(p, a, kSpecial, 60) > 0;
    const bool hammer = form.getInt("s2", 0) == 1 && ItemState::held(p, a, kSpecial, 61) > 0;
    for (const auto& [used, id] : {std::pair{swing, 60}, std::pair{hammer, 61}})
        if (used) {
            ItemState::held(p, a, kSpecial, id) -= 1;
            changed += "," + ItemState::countJson(p, a, kSpecial, id);
        }
    // At level 4 the piece succeeds and becomes 5. At level 5 it fails and stays there, unless the
    // hammer takes it to 6.
    const bool success = piece->l % 2 == 0 || hammer;
    // Logged before the level is raised, so the entry holds the level the attempt started from.
    log_.push_front({a.playerId, a.nickname, piece->i, piece->l, success ? 1 : 0,
                     static_cast<long long>(std::time(nullptr))});
    // One entry is added per attempt, so dropping one is enough to hold the log at 20.
    if (log_.size() > 20) log_.pop_back();
    if (success) piece->l = next;
    // Worked out from the level as it now stands: after a failure at 5 the offer is again for
    // level 6, after a success it is for 7.
    const int after = piece->l + 1;
    const std::string ehn =
        withKeys(ItemState::detailJson(kCollection, kMaterial),
                 "\"m\":" + num(100LL * after) + ",\"c\":" + num(after > 5 ? 2 : 1) + ",\"g\":1");
    return answer(std::string("\"ret\":") + (success ? "\"ENHAN_OK\"" : "\"ENHAN_NG\"") +
                  ",\"usr\":" + items.user(a, p) + ",\"item\":" + changed + "],\"ehn\":" + ehn +
                  ",\"get\":" + ItemState::pieceJson(*piece));
}

std::string ShopState::pointItems(const Account& a) const {
    // Looked up with find() because this method is const and [] would add an entry; an account
    // that has bought nothing shows 0 throughout.
    const auto it = bought_.find(a.code);
    std::string lst = "[";
    for (const PointItem& pi : kPointItems) {
        // `so` becomes 1 once the count reaches a limit: item 61 at 3 pieces has it, item 60 with
        // limit 0 never does.
        const int c = it == bought_.end() ? 0 : (it->second.count(pi.i) ? it->second.at(pi.i) : 0);
        lst += std::string(lst.size() > 1 ? "," : "") +
               withKeys(ItemState::detailJson(kSpecial, pi.i),
                        "\"p\":" + num(pi.p) + ",\"ev\":" + num(pi.ev) + ",\"l\":" + num(pi.l) +
                            ",\"c\":" + num(c) + ",\"so\":" + num(pi.l > 0 && c >= pi.l ? 1 : 0));
    }
    return lst + "]";
}

GameReply ShopState::buy(const Form& form, Account& a, ItemState& items) {
    ItemState::Player& p = items.player(a);
    const PointItem* pi = pointItem(form.getInt("i", 0));
    const int count = form.getInt("c", 0);
    // A missing count reads as 0 and is refused here. A negative one must not get further, as it
    // would add points instead of taking them.
    if (!pi || count < 1) return code("BUY_NG");
    // A reference into the map, so the addition below is what gets kept. The entry starts at 0 and
    // stays so if the purchase is refused.
    int& bought = bought_[a.code][pi->i];
    // The limit covers all purchases of the account together: with 2 of item 61 bought, asking for
    // 2 more makes 4 > 3. It has its own answer, apart from the lack of points.
    if (pi->l > 0 && bought + count > pi->l) return code("BUY_NG2");
    // No more than 99 of an item can be held this way: with 97 in hand, 2 more pass and 3 are
    // refused.
    if (a.points < count * pi->p || ItemState::held(p, a, kSpecial, pi->i) + count > 99)
        return code("BUY_NG");
    a.points -= count * pi->p;
    // Raised before pointItems() runs for the reply, so the returned list already shows the new
    // count.
    bought += count;
    std::vector<std::string> gets;
    items.give(p, a, kSpecial, pi->i, count, gets);
    return answer("\"ret\":\"BUY_OK\",\"usr\":" + items.user(a, p) + ",\"get\":[" +
                  (gets.empty() ? "" : gets.back()) + "],\"lst\":" + pointItems(a));
}

// The same list serves writing and reading. The keys are the names in the file: under a new name
// an old value would not be found and the field would keep its default.
void ShopState::Log::keep(StateArchive& a) {
    a("x", x);
    a("n", n);
    a("i", i);
    a("l", l);
    a("r", r);
    a("at", at);
}

void ShopState::keep(StateArchive& a) {
    a("log", log_);
    a("bought", bought_);
    a("history", history_);
}

} // namespace qvdev
