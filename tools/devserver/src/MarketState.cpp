/*
 * Answers the player market's requests: a path is looked up in a route table, the form is packed
 * into a Call, and the matching method builds a JSON reply. Rival offers are one stock shared by
 * the accounts, while own listings are held per account code; both are created on first use, so
 * methods reach them through offers() and listings() rather than the fields. Purchases and
 * settlements change the stock here and the money and items in the item state passed in with the
 * request. Listings move from put up, through a simulated sale while the player polls, to closing.
 */
#include "MarketState.h"

#include <algorithm>
#include <ctime>

#include "StateArchive.h"

namespace qvdev {

namespace {

constexpr int kEquipment = 4;

using replies::answer;
using replies::code;
using replies::num;
using replies::str;

// Slot 0 is a filler so that kinds 1 to 4 index the table directly; the range check keeps other
// numbers from reading outside it.
const char* kindKey(int kind) {
    static const char* kKeys[] = {"", "mc", "ms", "mt", "me"};
    return kind >= 1 && kind <= 4 ? kKeys[kind] : "";
}
// An unknown letter gives 0, a kind that none of the seeded offers has, so a search with it finds
// nothing among them.
int kindOfLetter(std::string_view letter) {
    if (letter == "c") return 1;
    if (letter == "s") return 2;
    if (letter == "t") return 3;
    if (letter == "e") return 4;
    return 0;
}

} // namespace

std::vector<MarketState::Offer>& MarketState::offers() {
    // A flag rather than an empty check decides the seeding, and it is kept with the offers, so a
    // restart brings back the reduced stock instead of a fresh one. In the first row, kind 2, item
    // 1 costs 300 with 5 in stock.
    if (!seeded_) {
        seeded_ = true;
        // Offer ids lie apart from item ids, so a purchase that names the item is refused.
        offers_ = {
            {7001, 2, 1, 300, 5, 0, 2001, "はなこ", 1},    {7002, 2, 1, 350, 2, 0, 2002, "じろう", 1},
            {7003, 2, 50, 500, 3, 0, 2002, "じろう", 2},   {7004, 1, 2, 80, 10, 0, 2001, "はなこ", 1},
            {7005, 3, 1, 1000, 1, 0, 2003, "さぶろう", 1}, {7006, 4, 5, 900, 1, 3, 2003, "さぶろう", 1},
        };
    }
    return offers_;
}

// The reference points into a map node, so it stays valid when other accounts are added. An
// account that has closed all its listings keeps an empty vector and is therefore not given the
// starting one again.
std::vector<MarketState::Listing>& MarketState::listings(const Account& acc) {
    auto it = listings_.find(acc.code);
    if (it != listings_.end()) return it->second;
    // Every player starts with one listing put up earlier: three herbs.
    return listings_.emplace(acc.code, std::vector<Listing>{{nextListing_++, 1, 1, 120, 3, 3, 0, {}, false}})
        .first->second;
}

// Sold-out offers stay in the vector and are only left out here. The text starts as "[", so a size
// above 1 means that an entry is already there and a comma is due.
std::string MarketState::offersJson(const std::vector<Offer>& offers, int kind, int id) {
    std::string out = "[";
    for (const Offer& o : offers)
        if (o.t == kind && o.i == id && o.c > 0)
            out += std::string(out.size() > 1 ? "," : "") + "{\"x\":" + str(num(o.x)) + ",\"m\":" + num(o.m) +
                   ",\"c\":" + num(o.c) + ",\"l\":" + num(o.l) + ",\"a2\":0,\"ux\":" + num(o.ux) +
                   ",\"un\":" + str(o.un) + "}";
    return out + "]";
}

std::string MarketState::listingJson(const Listing& l) {
    return "{\"x\":" + str(num(l.x)) + ",\"i\":" + num(l.i) + ",\"n\":" + str(ItemState::itemName(l.t, l.i)) +
           ",\"m\":" + num(l.m) + ",\"c\":" + num(l.left) + ",\"mc\":" + num(l.listed) +
           ",\"a2\":0,\"d\":" + num(l.left > 0 ? 0 : 1) + "}";
}

// Equipment is listed as a single piece under the item id passed in; other kinds take item and
// count from the form. Going through listings() means a first-time seller also gets the starting
// listing. The count is stored twice, as the fixed total and as what is left.
void MarketState::listed(const Account& acc, const Form& form, int itemId) {
    const int kind = form.getInt("t", 0);
    const int count = kind == kEquipment ? 1 : form.getInt("c", 1);
    const long long price = form.getInt("m", 0);
    listings(acc).push_back({nextListing_++,
                             kind,
                             kind == kEquipment ? itemId : form.getInt("i", 0),
                             price,
                             count,
                             count,
                             0,
                             {},
                             false});
}

const RouteTable<MarketState::Handler>& MarketState::routes() {
    static const RouteTable<Handler> kRoutes = {
        {"market/get_v2", &MarketState::onOffer}, {"market/search_items", &MarketState::search},
        {"market/disp", &MarketState::display},   {"market/buy", &MarketState::buy},
        {"market/my", &MarketState::myListings},  {"market/myitem", &MarketState::buyers},
        {"market/close", &MarketState::close},
    };
    return kRoutes;
}

const std::vector<std::string_view>& MarketState::paths() {
    return routes().paths();
}

// The Call holds references to the form, account and items, so it must not outlive the request. A
// missing t or i becomes 0.
GameReply MarketState::handle(std::string_view path, const Form& form, Account* acc, ItemState& items) {
    const Handler* route = routes().find(path);
    if (!acc || !acc->registered || !route) return GameReply{200, "error", {}};
    return (this->*(*route))(Call{form, *acc, items, form.getInt("t", 0), form.getInt("i", 0)});
}

GameReply MarketState::onOffer(const Call&) {
    const std::vector<Offer>& all = offers();
    std::string body = "\"ret\":\"OK\"";
    for (int k = 1; k <= 4; ++k) {
        std::vector<const Offer*> shown;
        // Each item appears once per kind, represented by its first offer in stock. Offers 7001
        // and 7002 are both kind 2, item 1, so the item is shown once with the class of 7001; if
        // that one sells out, 7002 takes its place.
        for (const Offer& o : all)
            if (o.t == k && o.c > 0 &&
                std::none_of(shown.begin(), shown.end(), [&](const Offer* s) { return s->i == o.i; }))
                shown.push_back(&o);
        std::string ids = "[", classes = "[";
        for (const Offer* o : shown) {
            ids += std::string(ids.size() > 1 ? "," : "") + num(o->i);
            classes += std::string(classes.size() > 1 ? "," : "") + num(o->fs);
        }
        body += ",\"" + std::string(kindKey(k)) + "\":{\"i\":" + ids + "],\"fs\":" + classes + "]}";
    }
    return answer(body);
}

GameReply MarketState::search(const Call& c) {
    const int k = kindOfLetter(c.form.get("mt"));
    const std::string text = c.form.get("in");
    std::string ids = "[";
    std::vector<int> seen;
    // An empty search text is found in every name, so it returns all distinct items of the kind.
    for (const Offer& o : offers())
        if (o.t == k && std::find(seen.begin(), seen.end(), o.i) == seen.end() &&
            ItemState::itemName(o.t, o.i).find(text) != std::string::npos) {
            seen.push_back(o.i);
            ids += std::string(ids.size() > 1 ? "," : "") + num(o.i);
        }
    return answer(std::string("\"ret\":") + (seen.empty() ? "\"SEARCH_NG\"" : "\"OK\"") + ",\"id\":" + ids +
                  "]");
}

GameReply MarketState::display(const Call& c) {
    return answer("\"ret\":\"DISP_OK\",\"usr\":" + c.items.userJson(c.acc) + ",\"item\":" +
                  ItemState::itemObject(c.kind, c.id) + ",\"mkt\":" + offersJson(offers(), c.kind, c.id));
}

GameReply MarketState::buy(const Call& c) {
    std::vector<Offer>& all = offers();
    Account& a = c.acc;
    ItemState& items = c.items;
    const int count = c.form.getInt("c", 0);
    // The id must match together with the kind; the item's own id does not select an offer.
    auto it =
        std::find_if(all.begin(), all.end(), [&](const Offer& o) { return o.x == c.id && o.t == c.kind; });
    if (it == all.end() || count < 1) return code("ERR");
    const std::string before = offersJson(all, it->t, it->i);
    // Stock is checked before money, and too large a count returns the current offers so that the
    // player sees what is left. Past this point count is at most the stock, which bounds the price
    // computed below.
    if (count > it->c)
        return answer("\"ret\":\"BUY_NG\",\"usr\":" + items.userJson(a) + ",\"mkt\":" + before);
    long long& money = items.money(a);
    if (it->m * count > money) return code("ERR");
    // Nothing is changed until all checks have passed. Two pieces of offer 7001 take 600 from the
    // money and leave 3 in stock, which the offers in the reply already show.
    money -= it->m * count;
    it->c -= count;
    const std::vector<std::string> gets = items.giveItems(a, it->t, it->i, count);
    std::string got = gets.empty() ? std::string() : ",\"get\":" + gets.back();
    return answer("\"ret\":\"BUY_OK\",\"usr\":" + items.userJson(a) +
                  ",\"mkt\":" + offersJson(all, it->t, it->i) + got);
}

GameReply MarketState::myListings(const Call& c) {
    std::vector<Listing>& mine = listings(c.acc);
    // A rival buys one piece of each listing once the player has looked at it before.
    const long long now = static_cast<long long>(std::time(nullptr));
    // The first look only marks a listing, the second sells one piece, and later looks sell
    // nothing because a buyer is recorded. The starting listing thus shows 3 left, then 2, and
    // stays there.
    for (Listing& l : mine) {
        if (!l.polled) {
            l.polled = true;
            continue;
        }
        if (l.buyers.empty() && l.left >= 1) {
            --l.left;
            l.buyers.push_back({2001, "はなこ", 1, now});
        }
    }
    std::string body = "\"ret\":\"MY_OK\"";
    for (int k = 1; k <= 4; ++k) {
        std::string list = "[";
        for (const Listing& l : mine)
            if (l.t == k) list += std::string(list.size() > 1 ? "," : "") + listingJson(l);
        body += ",\"" + std::string(kindKey(k)) + "\":" + list + "]";
    }
    return answer(body);
}

// The pointer leads into the account's vector, so adding or erasing a listing makes it invalid.
MarketState::Listing* MarketState::ownListing(const Call& c) {
    std::vector<Listing>& mine = listings(c.acc);
    auto own = std::find_if(mine.begin(), mine.end(),
                            [&](const Listing& l) { return l.x == c.id && l.t == c.kind; });
    return own == mine.end() ? nullptr : &*own;
}

GameReply MarketState::buyers(const Call& c) {
    const Listing* own = ownListing(c);
    if (!own) return code("ERR");
    const long long now = static_cast<long long>(std::time(nullptr));
    std::string log = "[";
    for (const Buyer& b : own->buyers)
        log += std::string(log.size() > 1 ? "," : "") + "{\"x\":" + num(b.x) + ",\"n\":" + str(b.n) +
               ",\"c\":" + num(b.c) + ",\"t\":" + num(std::max(0LL, now - b.at)) + "}";
    return answer("\"ret\":\"MYITEM_OK\",\"mkt\":" + listingJson(*own) +
                  ",\"item\":" + ItemState::itemObject(own->t, own->i) + ",\"log\":" + log + "]");
}

// The sales less a fee of 5 %, the unsold pieces back.
GameReply MarketState::close(const Call& c) {
    Listing* own = ownListing(c);
    if (!own) return code("ERR");
    Account& a = c.acc;
    ItemState& items = c.items;
    const int sold = own->listed - own->left;
    // The fee is rounded down to a whole number: one piece sold at 120 gives 120 - 600 / 100 =
    // 114.
    const long long sales = own->m * sold - own->m * sold * 5 / 100;
    items.money(a) += sales;
    const std::vector<std::string> gets =
        own->left > 0 ? items.giveItems(a, own->t, own->i, own->left) : std::vector<std::string>{};
    std::string get = "[";
    for (const std::string& g : gets) get += std::string(get.size() > 1 ? "," : "") + g;
    std::vector<Listing>& mine = listings(a);
    // The pointer's distance from the start of the vector gives the position to erase. This comes
    // after the last use of own; the reply below needs only sold and sales, which were computed
    // before.
    mine.erase(mine.begin() + (own - mine.data()));
    items.listingEnded(a);
    return answer("\"ret\":\"CLOSE_OK\",\"usr\":" + items.userJson(a) + ",\"get\":" + get +
                  "],\"cls\":{\"c\":" + num(sold) + ",\"m\":" + num(sales) + "}");
}

void MarketState::Offer::keep(StateArchive& a) {
    a("x", x);
    a("t", t);
    a("i", i);
    a("m", m);
    a("c", c);
    a("l", l);
    a("ux", ux);
    a("un", un);
    a("fs", fs);
}

void MarketState::Buyer::keep(StateArchive& a) {
    a("x", x);
    a("n", n);
    a("c", c);
    a("at", at);
}

void MarketState::Listing::keep(StateArchive& a) {
    a("x", x);
    a("t", t);
    a("i", i);
    a("m", m);
    a("listed", listed);
    a("left", left);
    a("l", l);
    a("buyers", buyers);
    a("polled", polled);
}

// The listing counter is kept too, so that new listings do not reuse ids of restored ones.
void MarketState::keep(StateArchive& a) {
    a("offers", offers_);
    a("seeded", seeded_);
    a("listings", listings_);
    a("next_listing", nextListing_);
}

} // namespace qvdev
