#include "AuctionState.h"

#include <algorithm>
#include <ctime>

#include "Fixtures.h"

namespace qvdev {

namespace {

constexpr int kRival = 2002;
constexpr long long kDay = 24 * 3600;

std::string str(std::string_view text) { return "\"" + Fixtures::escapeJson(text) + "\""; }
std::string num(long long n) { return std::to_string(n); }

GameReply answer(std::string body) {
    GameReply reply{200, "ok", {}};
    reply.vars["json_body"] = std::move(body);
    return reply;
}


} // namespace

const std::vector<std::string_view>& AuctionState::paths() {
    static const std::vector<std::string_view> kPaths = {"auct/get", "auct/disp", "auct/bid"};
    return kPaths;
}

bool AuctionState::handles(std::string_view path) {
    const auto& p = paths();
    return std::find(p.begin(), p.end(), path) != p.end();
}

std::vector<AuctionState::Lot>& AuctionState::lots() {
    if (!seeded_) {
        seeded_ = true;
        const long long now = static_cast<long long>(std::time(nullptr));
        lots_ = {
            {1, 2, 1, 100, 2001, now + kDay, {}},
            {2, 4, 5, 150, 2003, now + kDay, {{kRival, "じろう", 160, now - 600}}},
            {3, 1, 2, 100, 2001, now + kDay, {}},
        };
    }
    return lots_;
}

std::string AuctionState::lotJson(const Lot& lot, long long now) {
    const long long bm = lot.bids.empty() ? 0 : lot.bids.front().bm;
    const int bi = lot.bids.empty() ? 0 : lot.bids.front().bi;
    return "{\"i\":" + num(lot.i) + ",\"it\":" + num(lot.it) + ",\"ii\":" + num(lot.ii) + ",\"in\":" +
           str(ItemState::itemName(lot.it, lot.ii)) + ",\"ir\":2,\"lm\":" + num(lot.lm) + ",\"bm\":" + str(num(bm)) +
           ",\"bi\":" + num(bi) + ",\"t\":" + num(std::max(0LL, lot.endsAt - now)) + ",\"ev\":12,\"et\":1,\"el\":0,\"eg\":10}";
}

std::string AuctionState::logJson(const Lot& lot, long long now) {
    std::string out = "[";
    for (const Bid& b : lot.bids)
        out += std::string(out.size() > 1 ? "," : "") + "{\"bi\":" + num(b.bi) + ",\"un\":" + str(b.un) + ",\"bm\":" +
               num(b.bm) + ",\"t\":" + num(std::max(0LL, now - b.at)) + "}";
    return out + "]";
}

GameReply AuctionState::handle(std::string_view path, const Form& form, Account* acc, ItemState& items) {
    if (!acc || !acc->registered) return GameReply{200, "error", {}};
    Account& a = *acc;
    const long long now = static_cast<long long>(std::time(nullptr));
    std::vector<Lot>& all = lots();
    if (path == "auct/get") {
        static const char* kKeys[] = {"", "ac", "as", "at", "ae"};
        std::string body = "\"ret\":\"OK\"";
        for (int k = 1; k <= 4; ++k) {
            std::string list = "[";
            for (const Lot& l : all)
                if (l.it == k && l.endsAt > now) list += std::string(list.size() > 1 ? "," : "") + lotJson(l, now);
            body += ",\"" + std::string(kKeys[k]) + "\":" + list + "]";
        }
        return answer(body);
    }
    auto lot = std::find_if(all.begin(), all.end(), [&](const Lot& l) { return l.i == form.getInt("i", 0); });
    if (lot == all.end()) return answer("\"ret\":\"ERR\"");
    auto refresh = [&](std::string_view ret) {
        return answer("\"ret\":" + str(ret) + ",\"usr\":" + items.userJson(a) + ",\"log\":" + logJson(*lot, now) +
                      ",\"auct\":" + lotJson(*lot, now));
    };
    const bool playerHighest = !lot->bids.empty() && lot->bids.front().bi == a.playerId;
    if (path == "auct/disp") {
        // The rival answers the player's first bid once the player looks again.
        if (playerHighest && !lot->rivalDone && lot->endsAt > now) {
            lot->rivalDone = true;
            const Bid& mine = lot->bids.front();
            items.money(a) += mine.bm * 1000; // the outbid player's money comes back
            lot->bids.insert(lot->bids.begin(), Bid{kRival, "じろう", mine.bm + 10, now});
        }
        return refresh("DISP_OK");
    }
    // auct/bid
    if (lot->seller == a.playerId) return answer("\"ret\":\"BID_OWNER_NG\"");
    const long long bid = form.getInt("m", 0);
    const long long current = lot->bids.empty() ? 0 : lot->bids.front().bm;
    if (lot->endsAt <= now || bid <= current || bid < lot->lm) return refresh("BID_NG");
    if (playerHighest) return refresh("BID_LOG_NG");
    long long& money = items.money(a);
    if (bid * 1000 > money) return refresh("BID_NG");
    money -= bid * 1000;
    lot->bids.insert(lot->bids.begin(), Bid{a.playerId, a.nickname, bid, now});
    if (lot->rivalDone) lot->endsAt = now; // the rival gives up: the lot ends
    return refresh("BID_OK");
}

} // namespace qvdev
