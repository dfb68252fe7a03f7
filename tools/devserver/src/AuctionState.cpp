/*
 * Keeps auction lots in memory and answers requests that list them, bid on them and settle them.
 * handle() checks the account, gives the player a first lot and dispatches through routes();
 * requests about one lot go through withLot(), which finds it by number. Lot::bids has the highest
 * bid in front and Lot::held what each player has paid in, and settlement is worked out from these
 * two. A seller or highest bidder has to wait for endsAt before settling, while an outbid player
 * can take the money back earlier.
 */
#include "AuctionState.h"

#include <algorithm>
#include <ctime>

#include "StateArchive.h"

namespace qvdev {

namespace {

constexpr int kRival = 2002;
constexpr long long kDay = 24 * 3600;
constexpr int kTransform = 3, kEquipment = 4;

using replies::answer;
using replies::num;
using replies::str;

} // namespace

const RouteTable<AuctionState::Handler>& AuctionState::routes() {
    // A lot's requests name it by "i".
    static const RouteTable<Handler> kRoutes = {
        {"auct/get", [](AuctionState& s, const Call& c) { return s.onSale(c); }},
        {"auct/my", [](AuctionState& s, const Call& c) { return s.my(c.a, c.now); }},
        {"auct/disp", [](AuctionState& s, const Call& c) { return s.withLot(c, &AuctionState::display); }},
        {"auct/bid", [](AuctionState& s, const Call& c) { return s.withLot(c, &AuctionState::bid); }},
        {"auct/result",
         [](AuctionState& s, const Call& c) {
             return s.withLot(
                 c, [](AuctionState& st, const Call& k, Lot& lot) { return st.settle(true, lot, k); });
         }},
        {"auct/close",
         [](AuctionState& s, const Call& c) {
             return s.withLot(
                 c, [](AuctionState& st, const Call& k, Lot& lot) { return st.settle(false, lot, k); });
         }},
    };
    return kRoutes;
}

const std::vector<std::string_view>& AuctionState::paths() {
    return routes().paths();
}

// Seeds the rivals' lots on first use, so their day runs from then and not from the server's
// start. Adding a lot may move the vector's storage, so no pointer or reference into it may be
// held across a push_back.
std::vector<AuctionState::Lot>& AuctionState::lots() {
    if (!seeded_) {
        seeded_ = true;
        const long long now = static_cast<long long>(std::time(nullptr));
        // Numbers 1 to 3 stay below nextLot_, which starts at 100, so added lots can't collide
        // with them. Lot 2 opens with a bid of 160, so the lowest bid it accepts is 161.
        lots_ = {
            {1, 2, 1, 100, 2001, now + kDay, {}},
            {2, 4, 5, 150, 2003, now + kDay, {{kRival, "じろう", 160, now - 600}}},
            {3, 1, 2, 100, 2001, now + kDay, {}},
        };
    }
    return lots_;
}

// The insert tells whether the player is new, so the first lot is given once per player.
void AuctionState::seedSeller(int player, long long now) {
    if (sellers_.insert(player).second)
        lots().push_back({nextLot_++, kTransform, 1, 100, player, now + kDay, {}});
}

void AuctionState::entered(const Account& acc, const Form& form, int itemId) {
    seedSeller(acc.playerId, static_cast<long long>(std::time(nullptr)));
    const int kind = form.getInt("t", 0);
    // Here the form's "i" is an item, not a lot number as in the routes. Equipment takes its item
    // from itemId instead.
    Lot lot{nextLot_++,
            kind,
            kind == kEquipment ? itemId : form.getInt("i", 0),
            form.getInt("m", 0),
            acc.playerId,
            static_cast<long long>(std::time(nullptr)) + kDay,
            {}};
    lots().push_back(std::move(lot));
}

std::string AuctionState::lotJson(const Lot& lot, long long now, int player) {
    const long long bm = lot.bids.empty() ? 0 : lot.bids.front().bm;
    const int bi = lot.bids.empty() ? 0 : lot.bids.front().bi;
    const auto own = lot.held.find(player);
    const long long bbm = own == lot.held.end() ? 0 : own->second;
    // 1 without money in the lot, 2 as highest bidder, 0 when outbid. After a bid of 170 and the
    // rival's 180 the player gets st 0, bbm 170 and bm 180.
    const int st = own == lot.held.end() ? 1 : (bi == player ? 2 : 0);
    return "{\"i\":" + num(lot.i) + ",\"it\":" + num(lot.it) + ",\"ii\":" + num(lot.ii) +
           ",\"in\":" + str(ItemState::itemName(lot.it, lot.ii)) + ",\"ir\":2,\"lm\":" + num(lot.lm) +
           ",\"bm\":" + str(num(bm)) + ",\"bi\":" + num(bi) + ",\"bbm\":" + num(bbm) + ",\"st\":" + num(st) +
           ",\"oi\":" + num(lot.seller) + ",\"t\":" + num(std::max(0LL, lot.endsAt - now)) +
           ",\"ev\":12,\"et\":1,\"el\":0,\"eg\":10}";
}

// "t" is the age of a bid in seconds here, while lotJson() gives the time left under the same key.
std::string AuctionState::logJson(const Lot& lot, long long now) {
    std::string out = "[";
    for (const Bid& b : lot.bids)
        out += std::string(out.size() > 1 ? "," : "") + "{\"bi\":" + num(b.bi) + ",\"un\":" + str(b.un) +
               ",\"bm\":" + num(b.bm) + ",\"t\":" + num(std::max(0LL, now - b.at)) + "}";
    return out + "]";
}

std::string AuctionState::listJson(const std::vector<const Lot*>& lots, long long now, int player) {
    std::string out = "[";
    for (const Lot* l : lots) out += std::string(out.size() > 1 ? "," : "") + lotJson(*l, now, player);
    return out + "]";
}

GameReply AuctionState::my(Account& a, long long now) {
    std::vector<const Lot*> own, bidOn;
    for (Lot& l : lots()) {
        if (l.seller == a.playerId && !l.sellerSettled) {
            // The first look marks a lot without bids, the second moves its end to now, which lets
            // settle() accept the seller from that second on. A lot with a bid is left to run.
            if (l.endsAt > now && l.bids.empty()) {
                if (l.shownToSeller) l.endsAt = now;
                l.shownToSeller = true;
            }
            own.push_back(&l);
        }
        if (l.held.count(a.playerId)) bidOn.push_back(&l);
    }
    // erase() returns the number removed, so a settlement turns just the next look into "RES_OK".
    const bool settled = settledSinceLook_.erase(a.playerId) > 0;
    return answer(std::string("\"ret\":") + (settled ? "\"RES_OK\"" : "\"MY_OK\"") + ",\"ae\":" +
                  listJson(own, now, a.playerId) + ",\"ab\":" + listJson(bidOn, now, a.playerId));
}

GameReply AuctionState::settle(bool asSeller, Lot& lot, const Call& c) {
    Account& a = c.a;
    ItemState& items = c.items;
    const long long now = c.now;
    const bool ended = lot.endsAt <= now;
    const bool highest = !lot.bids.empty() && lot.bids.front().bi == a.playerId;
    const long long price = lot.bids.empty() ? 0 : lot.bids.front().bm;
    long long& money = items.money(a);
    std::vector<std::string> gets;
    if (asSeller) {
        // sellerSettled stops a repeated request from paying twice, since the lot itself stays in
        // lots_ after the settlement.
        if (lot.seller != a.playerId || lot.sellerSettled || !ended) return answer("\"ret\":\"ERR\"");
        lot.sellerSettled = true;
        if (lot.bids.empty())
            gets = items.giveItems(a, lot.it, lot.ii, 1);
        else
            money += price * 1000;
        items.listingEnded(a);
    } else {
        const auto own = lot.held.find(a.playerId);
        // An outbid player may withdraw while the lot runs. The highest bidder may not, or the top
        // bid would stand with no money behind it.
        if (own == lot.held.end() || (highest && !ended)) return answer("\"ret\":\"ERR\"");
        if (highest) {
            gets = items.giveItems(a, lot.it, lot.ii, 1);
            money += (own->second - price) * 1000;
        } else {
            money += own->second * 1000;
        }
        lot.held.erase(own);
    }
    settledSinceLook_.insert(a.playerId);
    std::string get = "[";
    for (const std::string& g : gets) get += std::string(get.size() > 1 ? "," : "") + g;
    return answer(std::string("\"ret\":") + (asSeller ? "\"RES_OK\"" : "\"CLOSE_OK\"") +
                  ",\"usr\":" + items.userJson(a) + ",\"get\":" + get + "]");
}

GameReply AuctionState::handle(std::string_view path, const Form& form, Account* acc, ItemState& items) {
    const Handler* route = routes().find(path);
    if (!acc || !acc->registered || !route) return GameReply{200, "error", {}};
    const long long now = static_cast<long long>(std::time(nullptr));
    seedSeller(acc->playerId, now);
    return (*route)(*this, Call{form, *acc, items, now});
}

GameReply AuctionState::onSale(const Call& c) {
    static const char* kKeys[] = {"", "ac", "as", "at", "ae"};
    std::string body = "\"ret\":\"OK\"";
    // The kinds 1 to 4 index kKeys directly, so slot 0 is a filler. The player's own lots are
    // listed too; bid() refuses them.
    for (int k = 1; k <= 4; ++k) {
        std::vector<const Lot*> shown;
        for (const Lot& l : lots())
            if (l.it == k && l.endsAt > c.now) shown.push_back(&l);
        body += ",\"" + std::string(kKeys[k]) + "\":" + listJson(shown, c.now, c.a.playerId);
    }
    return answer(body);
}

// The default 0 matches no lot, so a form without "i" gets "ERR". The handler receives a reference
// into lots_ and must not add lots while using it.
GameReply AuctionState::withLot(const Call& c, GameReply (*answerLot)(AuctionState&, const Call&, Lot&)) {
    std::vector<Lot>& all = lots();
    auto lot =
        std::find_if(all.begin(), all.end(), [&](const Lot& l) { return l.i == c.form.getInt("i", 0); });
    if (lot == all.end()) return answer("\"ret\":\"ERR\"");
    return answerLot(*this, c, *lot);
}

GameReply AuctionState::refresh(const Call& c, const Lot& lot, std::string_view ret) {
    return answer("\"ret\":" + str(ret) + ",\"usr\":" + c.items.userJson(c.a) +
                  ",\"log\":" + logJson(lot, c.now) + ",\"auct\":" + lotJson(lot, c.now, c.a.playerId));
}

GameReply AuctionState::display(AuctionState& s, const Call& c, Lot& lot) {
    // The rival answers the player's first bid once the player looks again.
    const bool playerHighest = !lot.bids.empty() && lot.bids.front().bi == c.a.playerId;
    // rivalDone limits the rival to one answer per lot, and the end check keeps a finished lot's
    // winner in place. A top bid of 170 is answered with 180, while the player's 170 stays in
    // held.
    if (playerHighest && !lot.rivalDone && lot.endsAt > c.now) {
        lot.rivalDone = true;
        lot.bids.insert(lot.bids.begin(), Bid{kRival, "じろう", lot.bids.front().bm + 10, c.now});
    }
    return s.refresh(c, lot, "DISP_OK");
}

// The player's money goes with the bid, less what the player's earlier bid holds.
GameReply AuctionState::bid(AuctionState& s, const Call& c, Lot& lot) {
    Account& a = c.a;
    const long long now = c.now;
    if (lot.seller == a.playerId) return answer("\"ret\":\"BID_OWNER_NG\"");
    const bool playerHighest = !lot.bids.empty() && lot.bids.front().bi == a.playerId;
    const long long bid = c.form.getInt("m", 0);
    const long long current = lot.bids.empty() ? 0 : lot.bids.front().bm;
    // A first bid may equal the minimum, a later one has to beat the top: 100 passes on an empty
    // lot with lm 100. The test against current also refuses zero and negative amounts, which
    // could otherwise raise the player's money.
    if (lot.endsAt <= now || bid <= current || bid < lot.lm) return s.refresh(c, lot, "BID_NG");
    if (playerHighest) return s.refresh(c, lot, "BID_LOG_NG");
    long long& money = c.items.money(a);
    const auto earlier = lot.held.find(a.playerId);
    // Bids count in thousands of money: holding 170 and bidding 200 costs (200 - 170) * 1000 =
    // 30000. The amount held is at most the top bid, so the cost stays positive.
    const long long cost = (bid - (earlier == lot.held.end() ? 0 : earlier->second)) * 1000;
    if (cost > money) return s.refresh(c, lot, "BID_NG");
    money -= cost;
    lot.held[a.playerId] = bid;
    lot.bids.insert(lot.bids.begin(), Bid{a.playerId, a.nickname, bid, now});
    if (lot.rivalDone) lot.endsAt = now; // the rival gives up: the lot ends
    return s.refresh(c, lot, "BID_OK");
}

void AuctionState::Bid::keep(StateArchive& a) {
    a("bi", bi);
    a("un", un);
    a("bm", bm);
    a("at", at);
}

void AuctionState::Lot::keep(StateArchive& a) {
    a("i", i);
    a("it", it);
    a("ii", ii);
    a("lm", lm);
    a("seller", seller);
    a("ends_at", endsAt);
    a("bids", bids);
    a("rival_done", rivalDone);
    a("held", held);
    a("seller_settled", sellerSettled);
    a("shown_to_seller", shownToSeller);
}

// seeded_ has to be kept with lots_, or lots() would overwrite the restored lots with the first
// three. nextLot_ keeps new numbers clear of the restored ones.
void AuctionState::keep(StateArchive& a) {
    a("lots", lots_);
    a("seeded", seeded_);
    a("next_lot", nextLot_);
    a("settled_since_look", settledSinceLook_);
    a("sellers", sellers_);
}

} // namespace qvdev
