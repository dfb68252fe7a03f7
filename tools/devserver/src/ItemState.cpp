#include "ItemState.h"

#include <algorithm>

#include "Fixtures.h"
#include "StateArchive.h"

namespace qvdev {

namespace {

constexpr int kCollection = 1, kSpecial = 2, kTransform = 3, kEquipment = 4;
constexpr int kSandT1 = 50, kSandT2 = 51, kHammer = 70, kBox = 1, kCoinItem = 802, kCoinItemM = 808,
              kGuildKey = 90;
constexpr int kMaxStack = 99, kMaxTransform = 10, kMaxEquipment = 120;
constexpr int kSendLimit = 5; // presents to one receiver until they are received

// What the catalogue says of an item.
struct Def {
    int t, i;
    const char* n;
    int m;  // sale price per piece
    int st; // use type of a special item
    int r;
    const char* f;
    // Equipment.
    int et = 0, v = 0, g = 0, el = 0, mi = 0;
};
const std::vector<Def>& catalogue() {
    static const std::vector<Def> kDefs = {
        {kCollection, 1, "薬草", 10, 0, 1, "どこにでも生えている草。"},
        {kCollection, 2, "鉄鉱石", 50, 0, 2, "鍛冶に使う鉱石。"},
        {kSpecial, kBox, "宝箱", 0, 1, 3, "開けると何かが出てくる。"},
        {kSpecial, kSandT1, "砂時計", 0, 0, 2, "探索の時間を30分縮める。"},
        {kSpecial, kSandT2, "大きな砂時計", 0, 0, 3, "探索をすぐに終える。"},
        {kSpecial, kHammer, "オークションの槌", 0, 0, 2, "オークションへの出品に使う。"},
        {kSpecial, kGuildKey, "ギルドの証", 0, 0, 3, "ギルドを一つ設立できる。"},
        {kSpecial, kCoinItem, "討伐コイン", 0, 2, 2, "討伐コインを1枚得る。"},
        {kSpecial, kCoinItemM, "討伐コインの袋", 0, 2, 3, "討伐コインを満タンにする。"},
        {kSpecial, 60, "渾身の一振り", 0, 0, 3, "強化の成功を後押しする。"},
        {kSpecial, 61, "BKハンマー", 0, 0, 4, "強化に失敗しても装備が壊れない。"},
        {kTransform, 1, "変化の石", 0, 0, 3, "幻獣の姿を変える石。"},
        {kEquipment, 1, "木の剣", 20, 0, 1, "木を削った剣。", 1, 5, 5, 1},
        {kEquipment, 2, "木の盾", 20, 0, 1, "木を組んだ盾。", 2, 4, 5, 1},
        {kEquipment, 3, "きぐるみ", 0, 0, 2, "幻獣のきぐるみ。", 2, 1, 0, 1, 2},
        {kEquipment, 5, "鉄の剣", 100, 0, 2, "鍛えた鉄の剣。", 1, 12, 10, 5},
    };
    return kDefs;
}
const Def* def(int t, int i) {
    for (const Def& d : catalogue())
        if (d.t == t && d.i == i) return &d;
    return nullptr;
}

// What a box gives: kind, id, count.
struct Gift {
    int t, i, c;
};
constexpr Gift kBoxGifts[] = {{kCollection, 1, 2}, {kTransform, 1, 1}};

using replies::answer;
using replies::code;
using replies::num;
using replies::str;

int limitOf(int kind) {
    return kind == kTransform ? kMaxTransform : kMaxStack;
}

} // namespace

const RouteTable<ItemState::Handler>& ItemState::routes() {
    static const RouteTable<Handler> kRoutes = {
        {"item/get",
         [](ItemState&, const Call& c) {
             return answer("\"ret\":\"GET_OK\",\"ic\":" + countsJson(c.p, c.a, kCollection) + ",\"is\":" +
                           countsJson(c.p, c.a, kSpecial) + ",\"it\":" + countsJson(c.p, c.a, kTransform) +
                           ",\"ie\":" + piecesJson(c.p, false));
         }},
        {"item/ebox",
         [](ItemState&, const Call& c) {
             return answer("\"ret\":\"EBOX_OK\",\"ie\":" + piecesJson(c.p, true));
         }},
        {"item/data", [](ItemState& s, const Call& c) { return s.data(c.form, c.p, c.a); }},
        {"item/used", [](ItemState& s, const Call& c) { return s.use(c.form, c.p, c.a, c.beast); }},
        {"item/eset", [](ItemState& s, const Call& c) { return s.equip(c.form, c.p, c.a, c.beast); }},
        {"pbox/get",
         [](ItemState& s, const Call& c) {
             return answer("\"ret\":\"OK\",\"usr\":" + s.user(c.a, c.p) + ",\"item\":" + presentsJson(c.p));
         }},
        {"pbox/recv", [](ItemState& s, const Call& c) { return s.receive(c.form, c.p, c.a); }},
        {"item/sell", [](ItemState& s, const Call& c) { return s.sell(c); }},
        {"item/esell",
         [](ItemState& s, const Call& c) {
             Player& p = c.p;
             Piece* piece = findPiece(p, c.id);
             const Def* d = piece ? def(kEquipment, piece->i) : nullptr;
             if (!piece || !d || piece->s != 0 || piece->fa != 0 || piece->inWardrobe)
                 return code("ESELL_NG");
             p.money += d->m;
             p.pieces.erase(p.pieces.begin() + (piece - p.pieces.data()));
             return answer("\"ret\":\"ESELL_OK\",\"usr\":" + s.user(c.a, p) +
                           ",\"item\":{\"t\":4,\"x\":" + num(c.id) + ",\"del\":1}");
         }},
        {"item/favcon", [](ItemState&, const Call& c) { return favourite(c); }},
        {"item/set_ebox",
         [](ItemState&, const Call& c) {
             Piece* piece = findPiece(c.p, c.id);
             const Def* d = piece ? def(kEquipment, piece->i) : nullptr;
             if (!piece || !d || d->mi < 1 || piece->s != 0) return code("SET_EBOX_NG");
             piece->inWardrobe = !piece->inWardrobe;
             if (piece->inWardrobe)
                 return answer("\"ret\":\"SET_EBOX_OK\",\"item\":{\"t\":4,\"x\":" + num(c.id) +
                               ",\"del\":1}");
             return answer("\"ret\":\"SET_EBOX_OK\",\"item\":" + pieceJson(*piece));
         }},
        {"market/put", [](ItemState&, const Call& c) { return putUp(c, false); }},
        {"auct/entry", [](ItemState&, const Call& c) { return putUp(c, true); }},
        {"pbox/send", [](ItemState& s, const Call& c) { return s.send(c); }},
    };
    return kRoutes;
}

const std::vector<std::string_view>& ItemState::paths() {
    return routes().paths();
}

ItemState::Player& ItemState::player(const Account& acc) {
    auto it = players_.find(acc.code);
    if (it != players_.end()) return it->second;
    Player p;
    p.counts[kCollection] = {{1, 3}};
    p.counts[kSpecial] = {
        {kBox, 2}, {kHammer, 1}, {kGuildKey, 1}}; // the guilds keep their own count of the key
    p.counts[kTransform] = {{1, 1}};
    p.pieces = {{1, 1, 0, 0, 0, 0, 0, false}, {2, 2, 0, 0, 0, 0, 0, false}, {3, 3, 0, 0, 0, 0, 0, true}};
    p.presents = {
        {1, 4, "", kCollection, 1, 2}, {2, 2001, "はなこ", kSpecial, kBox, 1}, {3, 3, "", kEquipment, 5, 1}};
    return players_.emplace(acc.code, std::move(p)).first->second;
}

int& ItemState::held(Player& p, Account& acc, int kind, int id) {
    if (kind == kSpecial && id == kSandT1) return acc.sandT1;
    if (kind == kSpecial && id == kSandT2) return acc.sandT2;
    // The raid-coin items are the raids' counts, kept on the account.
    if (kind == kSpecial && id == kCoinItem) return acc.coinItem;
    if (kind == kSpecial && id == kCoinItemM) return acc.coinItemM;
    return p.counts[kind][id];
}

std::string ItemState::user(const Account& acc, const Player& p) const {
    return "{\"x\":" + num(acc.playerId) + ",\"n\":" + str(acc.nickname) + ",\"s\":0,\"m\":" + num(p.money) +
           ",\"p\":" + num(acc.points) + ",\"g\":" + num(p.grade) +
           ",\"i\":0,\"f\":0,\"pb\":" + num(static_cast<long long>(p.presents.size())) +
           ",\"gx\":0,\"ex\":\"\",\"exv\":\"\"}";
}

std::string ItemState::detailJson(int kind, int id) {
    const Def* d = def(kind, id);
    return "{\"t\":" + num(kind) + ",\"i\":" + num(id) + ",\"n\":" + str(d ? d->n : "") +
           ",\"r\":" + num(d ? d->r : 1) + ",\"f\":" + str(d ? d->f : "") + ",\"g\":" + num(d ? d->g : 0) +
           ",\"v\":" + num(d ? d->v : 0) + ",\"et\":" + num(d ? d->et : 0) + "}";
}

std::string ItemState::beastJson(const Account& acc, const Player& p, const Beast& beast) {
    // The first beast (order 1) wears what is worn by wearer index 0.
    int ea = 0, ed = 0;
    for (const Piece& piece : p.pieces) {
        const Def* d = def(kEquipment, piece.i);
        if (!d || piece.s == 0 || (piece.s - d->et) / 2 != 0) continue;
        (d->et == 1 ? ea : ed) += d->v;
    }
    return "{\"x\":1,\"tx\":1,\"i\":1,\"s\":" + num(beast.exploring ? 1 : 0) +
           ",\"n\":" + str(acc.hasMob ? acc.mobName : "さなぎ") + ",\"l\":" + num(beast.level) +
           ",\"st\":10,\"a\":10,\"d\":10,\"lk\":10,\"p\":2,\"xp\":" + num(beast.xp) + ",\"ea\":" + num(ea) +
           ",\"ed\":" + num(ed) + ",\"t\":0,\"r\":0,\"u\":0,\"b\":0,\"tn\":\"\"}";
}

std::string ItemState::pieceJson(const Piece& piece) {
    const Def* d = def(kEquipment, piece.i);
    return "{\"t\":4,\"x\":" + num(piece.x) + ",\"i\":" + num(piece.i) + ",\"n\":" + str(d ? d->n : "") +
           ",\"r\":" + num(d ? d->r : 1) + ",\"et\":" + num(d ? d->et : 0) + ",\"l\":" + num(piece.l) +
           ",\"ma\":" + num(piece.ma) + ",\"a\":" + num(piece.a) + ",\"s\":" + num(piece.s) +
           ",\"fa\":" + num(piece.fa) + ",\"v\":" + num(d ? d->v : 0) + ",\"mi\":" + num(d ? d->mi : 0) + "}";
}

std::string ItemState::countJson(Player& p, Account& acc, int kind, int id) {
    return "{\"t\":" + num(kind) + ",\"i\":" + num(id) + ",\"g\":1,\"c\":" + num(held(p, acc, kind, id)) +
           ",\"fa\":" + num(p.favourites[kind][id]) + "}";
}

std::string ItemState::presentsJson(const Player& p) {
    std::string out = "[";
    for (const Present& pr : p.presents)
        out += std::string(out.size() > 1 ? "," : "") + "{\"x\":" + num(pr.x) + ",\"ux\":" + num(pr.ux) +
               ",\"un\":" + str(pr.un) + ",\"t\":" + num(pr.t) + ",\"i\":" + num(pr.i) +
               ",\"c\":" + num(pr.c) + "}";
    return out + "]";
}

ItemState::Piece* ItemState::findPiece(Player& p, int serial) {
    for (Piece& piece : p.pieces)
        if (piece.x == serial && serial != 0) return &piece;
    return nullptr;
}

void ItemState::give(Player& p, Account& acc, int kind, int id, int count, std::vector<std::string>& gets) {
    if (kind == kEquipment) {
        for (int k = 0; k < count; ++k) {
            const long long boxed =
                std::count_if(p.pieces.begin(), p.pieces.end(), [](const Piece& e) { return !e.inWardrobe; });
            if (boxed >= kMaxEquipment) return;
            Piece piece;
            piece.x = p.nextSerial++;
            piece.i = id;
            p.pieces.push_back(piece);
            gets.push_back(pieceJson(piece));
        }
        return;
    }
    if (kind < kCollection || kind > kTransform) return;
    int& n = held(p, acc, kind, id);
    n = std::min(n + count, limitOf(kind)); // the excess is discarded
    const Def* d = def(kind, id);
    gets.push_back("{\"t\":" + num(kind) + ",\"i\":" + num(id) + ",\"n\":" + str(d ? d->n : "") +
                   ",\"r\":" + num(d ? d->r : 1) + ",\"c\":" + num(n) + "}");
}

std::string ItemState::itemObject(int kind, int id) {
    const Def* d = def(kind, id);
    if (!d) return "{\"t\":" + num(kind) + ",\"i\":" + num(id) + ",\"n\":\"\",\"r\":1}";
    return "{\"t\":" + num(kind) + ",\"i\":" + num(id) + ",\"n\":" + str(d->n) + ",\"r\":" + num(d->r) +
           ",\"f\":" + str(d->f) + ",\"g\":" + num(d->g) + ",\"el\":" + num(d->el) + ",\"et\":" + num(d->et) +
           ",\"v\":" + num(d->v) + ",\"a1\":0}";
}

std::string ItemState::itemName(int kind, int id) {
    const Def* d = def(kind, id);
    return d ? d->n : "";
}

int ItemState::pieceItemId(const Account& acc, int serial) {
    const Piece* piece = findPiece(player(acc), serial);
    return piece ? piece->i : 0;
}

std::vector<std::string> ItemState::giveItems(Account& acc, int kind, int id, int count) {
    std::vector<std::string> gets;
    give(player(acc), acc, kind, id, count, gets);
    return gets;
}

void ItemState::listingEnded(const Account& acc) {
    int& n = player(acc).listings;
    if (n > 0) --n;
}

GameReply ItemState::handle(std::string_view path, const Form& form, Account* acc, const Beast& beast) {
    const Handler* route = routes().find(path);
    if (!route) return GameReply{404, "", {}};
    if (!acc || !acc->registered) return GameReply{200, "error", {}};
    return (*route)(*this, Call{form, player(*acc), *acc, beast, form.getInt("t", 0), form.getInt("i", 0),
                                form.getInt("c", 1)});
}

std::string ItemState::countsJson(Player& p, Account& a, int kind) {
    std::string out = "[";
    for (const auto& [id, n] : p.counts[kind])
        if (n > 0) out += (out.size() > 1 ? "," : "") + countJson(p, a, kind, id);
    if (kind == kSpecial)
        for (int id : {kSandT1, kSandT2, kCoinItem, kCoinItemM})
            if (held(p, a, kind, id) > 0) out += (out.size() > 1 ? "," : "") + countJson(p, a, kind, id);
    return out + "]";
}

std::string ItemState::piecesJson(const Player& p, bool wardrobe) {
    std::string out = "[";
    for (const Piece& piece : p.pieces)
        if (piece.inWardrobe == wardrobe) out += (out.size() > 1 ? "," : "") + pieceJson(piece);
    return out + "]";
}

GameReply ItemState::sell(const Call& c) {
    Player& p = c.p;
    for (int k = kCollection; k <= kTransform; ++k) {
        const Def* d = def(k, c.id);
        int& n = held(p, c.a, k, c.id);
        if (!d || d->m <= 0 || n <= 0) continue;
        if (c.count < 1 || c.count > n) return code("SELL_NG");
        n -= c.count;
        p.money += static_cast<long long>(d->m) * c.count;
        return answer("\"ret\":\"SELL_OK\",\"usr\":" + user(c.a, p) +
                      ",\"item\":" + countJson(p, c.a, k, c.id));
    }
    return code("SELL_NG");
}

GameReply ItemState::favourite(const Call& c) {
    Player& p = c.p;
    if (c.kind == kEquipment) {
        Piece* piece = findPiece(p, c.id);
        if (!piece) return code("FAV_NG");
        piece->fa = piece->fa ? 0 : 1;
        return answer("\"ret\":\"FAV_DATA_OK\",\"item\":" + pieceJson(*piece));
    }
    if (c.kind < kCollection || c.kind > kTransform || held(p, c.a, c.kind, c.id) <= 0) return code("FAV_NG");
    int& fav = p.favourites[c.kind][c.id];
    fav = fav ? 0 : 1;
    return answer("\"ret\":\"FAV_DATA_OK\",\"item\":" + countJson(p, c.a, c.kind, c.id));
}

GameReply ItemState::putUp(const Call& c, bool auction) {
    Player& p = c.p;
    if (!auction && p.listings >= p.grade * 3) return code("PUT_NG");
    std::string item;
    if (c.kind == kEquipment) {
        Piece* piece = findPiece(p, c.id);
        if (!piece || piece->s != 0 || piece->inWardrobe) return code("ERR");
        item = "{\"t\":4,\"x\":" + num(c.id) + ",\"del\":1}";
        p.pieces.erase(p.pieces.begin() + (piece - p.pieces.data()));
    } else {
        if (c.kind < kCollection || c.kind > kTransform) return code("ERR");
        int& n = held(p, c.a, c.kind, c.id);
        const int listed = auction ? 1 : c.count;
        if (listed < 1 || listed > n) return code("ERR");
        n -= listed;
        item = countJson(p, c.a, c.kind, c.id);
    }
    ++p.listings;
    if (!auction) return answer("\"ret\":\"PUT_OK\",\"item\":" + item);
    int& hammers = held(p, c.a, kSpecial, kHammer);
    if (hammers <= 0) return code("ERR");
    --hammers;
    return answer("\"ret\":\"ENTRY_OK\",\"get\":" + countJson(p, c.a, kSpecial, kHammer) +
                  ",\"item\":" + item);
}

GameReply ItemState::send(const Call& c) {
    Player& p = c.p;
    const int to = c.form.getInt("to", 0);
    if (c.kind < kCollection || c.kind > kTransform || to == 0) return code("ERR");
    int& n = held(p, c.a, c.kind, c.id);
    if (c.count < 1 || c.count > n) return code("ERR");
    if (p.sentTo[to] >= kSendLimit) return code("SEND_NG");
    ++p.sentTo[to];
    n -= c.count;
    return answer("\"ret\":\"SEND_OK\",\"usr\":" + user(c.a, p) +
                  ",\"item\":" + countJson(p, c.a, c.kind, c.id));
}

GameReply ItemState::data(const Form& form, Player& p, Account& acc) {
    const int kind = form.getInt("t", 0);
    const int id = form.getInt("i", 0);
    if (kind == kEquipment) {
        Piece* piece = findPiece(p, id);
        const Def* d = piece ? def(kEquipment, piece->i) : nullptr;
        if (!piece || !d) return code("DATA_NG");
        return answer("\"ret\":\"DATA_OK\",\"item\":{\"t\":4,\"i\":" + num(d->i) + ",\"n\":" + str(d->n) +
                      ",\"m\":" + num(d->m) + ",\"c\":1,\"r\":" + num(d->r) + ",\"f\":" + str(d->f) +
                      ",\"x\":" + num(piece->x) + ",\"g\":" + num(d->g) + ",\"el\":" + num(d->el) +
                      ",\"et\":" + num(d->et) + ",\"v\":" + num(d->v) + ",\"mi\":" + num(d->mi) +
                      ",\"d\":" + num(piece->inWardrobe ? 5 : 0) + ",\"fa\":" + num(piece->fa) +
                      ",\"ef\":\"\",\"exm\":0}");
    }
    const Def* d = def(kind, id);
    if (!d) return code("DATA_NG");
    const bool listable = kind != kSpecial || id == kBox;
    return answer("\"ret\":\"DATA_OK\",\"item\":{\"t\":" + num(kind) + ",\"i\":" + num(id) +
                  ",\"n\":" + str(d->n) + ",\"m\":" + num(d->m) + ",\"c\":" + num(held(p, acc, kind, id)) +
                  ",\"r\":" + num(d->r) + ",\"f\":" + str(d->f) + ",\"st\":" + num(d->st) +
                  ",\"fa\":" + num(p.favourites[kind][id]) + ",\"ef\":" + str(id == kBox ? "-mu" : "-nom") +
                  ",\"exm\":" + num(listable ? 0 : 3) + "}");
}

GameReply ItemState::use(const Form& form, Player& p, Account& acc, const Beast& beast) {
    const int id = form.getInt("i", 0);
    const int count = form.getInt("c", 1);
    const Def* d = def(kSpecial, id);
    int& n = held(p, acc, kSpecial, id);
    if (!d || d->st == 0 || count < 1 || count > n)
        return answer("\"ret\":\"USE_NG\",\"usr\":" + user(acc, p));
    n -= count;
    std::string body = "\"ret\":\"USE_OK\",\"usr\":" + user(acc, p) + ",\"mob\":" + beastJson(acc, p, beast) +
                       ",\"item\":" + countJson(p, acc, kSpecial, id);
    std::vector<std::string> gets;
    if (id == kBox)
        for (int k = 0; k < count; ++k)
            for (const Gift& g : kBoxGifts) give(p, acc, g.t, g.i, g.c, gets);
    if (!gets.empty()) {
        body += ",\"get\":[";
        for (size_t k = 0; k < gets.size(); ++k) body += (k ? "," : "") + gets[k];
        body += "]";
    }
    if (d->st == 2) body += ",\"info\":" + str("\n\n討伐コインを" + num(count) + "枚受け取りました。");
    return answer(std::move(body));
}

GameReply ItemState::equip(const Form& form, Player& p, Account& acc, const Beast& beast) {
    Piece* piece = findPiece(p, form.getInt("i", 0));
    const Def* d = piece ? def(kEquipment, piece->i) : nullptr;
    if (!piece || !d || piece->inWardrobe || beast.exploring) return code("SET_NG");
    if (piece->s != 0) {
        piece->s = 0;
    } else {
        if (beast.level < d->el) return code("SET_NG");
        // The first beast: wearer index 0. It wears one piece of each type.
        for (Piece& other : p.pieces) {
            const Def* od = def(kEquipment, other.i);
            if (&other != piece && od && od->et == d->et && other.s == d->et) other.s = 0;
        }
        piece->s = d->et;
    }
    return answer("\"ret\":\"SET_OK\",\"mob\":" + beastJson(acc, p, beast) +
                  ",\"item\":" + pieceJson(*piece));
}

GameReply ItemState::receive(const Form& form, Player& p, Account& acc) {
    const std::optional<std::string> one = form.find("i");
    std::vector<std::string> gets;
    std::vector<Present> kept;
    for (const Present& pr : p.presents) {
        if (one && *one != std::to_string(pr.x)) {
            kept.push_back(pr);
            continue;
        }
        give(p, acc, pr.t, pr.i, pr.c, gets);
    }
    if (one && kept.size() == p.presents.size()) return code("RECV_NG");
    p.presents = std::move(kept);
    std::string body = std::string("\"ret\":") + (one ? "\"RECV_ONE_OK\"" : "\"RECV_OK\"") +
                       ",\"usr\":" + user(acc, p) + ",\"get\":[";
    for (size_t k = 0; k < gets.size(); ++k) body += (k ? "," : "") + gets[k];
    return answer(body + "],\"item\":" + presentsJson(p));
}

void ItemState::Piece::keep(StateArchive& archive) {
    archive("x", x);
    archive("i", i);
    archive("l", l);
    archive("ma", ma);
    archive("a", a);
    archive("s", s);
    archive("fa", fa);
    archive("in_wardrobe", inWardrobe);
}

void ItemState::Present::keep(StateArchive& a) {
    a("x", x);
    a("ux", ux);
    a("un", un);
    a("t", t);
    a("i", i);
    a("c", c);
}

void ItemState::Player::keep(StateArchive& a) {
    a("counts", counts);
    a("favourites", favourites);
    a("pieces", pieces);
    a("presents", presents);
    a("sent_to", sentTo);
    a("money", money);
    a("grade", grade);
    a("listings", listings);
    a("next_serial", nextSerial);
}

void ItemState::keep(StateArchive& a) {
    a("players", players_);
}

} // namespace qvdev
