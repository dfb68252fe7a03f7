/*
 * Holds the session's state in one lazily created object and merges server reply objects into it.
 * The login-sized replies rebuild whole lists through setMobAll and the setItem functions, while
 * later replies patch single records in place through setUser, setMob and setItemCount. The beast
 * lists and the current beast share the same records, so one patch shows in each place that holds
 * that beast. Raid coins are worked out from the clock on request: updateCoinInterval switches the
 * rate when a planned time has come, and countCoins turns elapsed time into coins.
 */
#include "core/QVDM.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>

#include "eng/Clock.h"
#include "eng/Log.h"
#include "eng/UserDefault.h"

namespace {

constexpr const char* kTrialKey = "QV_AUTH_TRIAL";

std::unique_ptr<QVDM> gInstance;

int nowSeconds() {
    return static_cast<int>(eng::Clock::get().now());
}

// Comb sort on tx ascending with shrink factor 10/13. Not std::sort: beasts of equal tx must come
// in the order this algorithm gives, which the screens show.
void combSortByTx(QVMobList& list) {
    const size_t n = list.size();
    // For 10 records the gaps run 7, 5, 3, 2, 1. An empty list or a single record starts with gap
    // 0, which compares a record only with itself and then becomes 1.
    size_t gap = n * 10 / 13;
    bool sorted = false;
    while (!sorted) {
        // Only a pass with gap 1 that swaps nothing ends the loop, since wider gaps do not prove
        // that neighbours are in order.
        sorted = gap == 1;
        for (size_t i = 0; i + gap < n; ++i) {
            if (list[i + gap]->tx < list[i]->tx) {
                std::swap(list[i], list[i + gap]);
                sorted = false;
            }
        }
        gap = gap < 2 ? 1 : gap * 10 / 13;
    }
}

} // namespace

QVDM* QVDM::sharedDM() {
    // The constructor is private, so std::make_unique could not call it; this member function can.
    if (!gInstance) gInstance.reset(new QVDM());
    return gInstance.get();
}

void QVDM::resetInstance() {
    // A pointer obtained earlier from sharedDM() dangles after this.
    gInstance.reset();
}

void QVDM::setMyTrial(int step) {
    myTrial = step;
    auto& settings = eng::UserDefault::getInstance();
    settings.setIntegerForKey(kTrialKey, step);
    settings.flush();
}

void QVDM::releaseAllData() {
    user.reset();
    // With a party list, mob is left alone and keeps its record alive until something replaces it.
    if (party)
        party.reset();
    else
        mob.reset();
    itemC.reset();
    itemS.reset();
    itemT.reset();
    itemE.reset();
    shopList.reset();
    sceneKind = kSceneStartup;
    sysB = 0;
    sysEm = 0;
    token.clear();
    sysEp = 0;
}

// --- raid coins ---

void QVDM::setCoins(const eng::JsonValue& reply) {
    coin = reply.getInt("coin", coin);
    coinUptime = reply.getInt("coin_uptime", coinUptime);
    coinInterval = reply.getInt("coin_interval", coinInterval);
}

void QVDM::setFutureCoins(const eng::JsonValue& reply) {
    futureCoins.clear();
    const eng::JsonValue list = reply.getArray("future_coins");
    for (size_t k = 0, n = list.size(); k < n; ++k) {
        const eng::JsonValue e = list[k];
        if (!e.isObject()) continue;
        // A time that comes twice keeps the later interval.
        futureCoins[e.getInt("enable_time", 0)] = e.getInt("coin_interval", kDefaultCoinInterval);
    }
    for (const auto& [time, interval] : futureCoins) {
        char line[96];
        std::snprintf(line, sizeof line, "futureCoins: enable_time: %i, coin_interval: %i", time, interval);
        eng::logLine("QVDM", line);
    }
    pickNextSwitch(nowSeconds());
}

void QVDM::pickNextSwitch(int now) {
    // upper_bound is strict, so an entry whose time equals now is not picked; entries already past
    // stay in the map but cannot become pending.
    auto next = futureCoins.upper_bound(now);
    if (next == futureCoins.end()) {
        nextCoinTime = 0; // the intervals stay
        return;
    }
    nextCoinTime = next->first;
    nextCoinInterval = next->second;
}

// With entries 1000 -> 600 and 2000 -> 300, the first one pending and now at 1500, the interval
// becomes 600 and the switch at 2000 becomes pending. countCoins applies whatever interval is
// current to the whole time since coinUptime, so the order in which the two are called can change
// the number of coins.
bool QVDM::updateCoinInterval() {
    const int now = nowSeconds();
    if (nextCoinTime == 0 || now < nextCoinTime) return false;
    // After a long absence past several entries, the first one passed wins.
    coinInterval = nextCoinInterval;
    if (!futureCoins.empty() && futureCoins.rbegin()->first == nextCoinTime)
        nextCoinTime = 0;
    else
        pickNextSwitch(now);
    return true;
}

bool QVDM::countCoins() {
    // The interval test also protects the division below from zero.
    if (coin >= kMaxCoins || coinInterval <= 0) return false;
    // 64 bits: coinUptime comes from the server and may be anything.
    const int64_t now = nowSeconds();
    const int64_t elapsed = now - coinUptime;
    // This also covers a coinUptime in the future, where elapsed is negative.
    if (elapsed < coinInterval) return false;
    const int64_t gained = elapsed / coinInterval;
    // Example: coin 3, coinUptime 1000, interval 600 and now 2500 give elapsed 1500 and gained 2,
    // so coin becomes 5 and coinUptime 2200, keeping the 300 seconds already run. The minimum is
    // taken in 64 bits, so the cast back to int cannot overflow.
    coin = static_cast<int>(std::min<int64_t>(int64_t{coin} + gained, kMaxCoins));
    // The part of an interval already run carries over.
    coinUptime = static_cast<int>(now - elapsed % coinInterval);
    return true;
}

// --- user and beasts ---

eng::Ptr<QVUser> QVDM::setUser(const eng::JsonValue& usr) {
    if (!usr.isObject()) return nullptr;
    // The record is created once and then updated in place, so a screen holding the pointer sees
    // the new values.
    if (!user) user = eng::makeRef<QVUser>();
    user->set(usr);
    return user;
}

eng::Ptr<QVMob> QVDM::setMob(const eng::JsonValue& obj) {
    if (!obj.isObject()) return nullptr;
    const int x = obj.getInt("x", 1);
    // The party stands in slot order, so slot x is at index x - 1; should the order ever differ,
    // the beast of that slot is written, never a neighbour.
    QVMob* target = nullptr;
    if (party) {
        if (x >= 1 && static_cast<size_t>(x) <= party->size() && (*party)[x - 1]->x == x) {
            target = (*party)[x - 1].get();
        } else {
            auto it = std::find_if(party->begin(), party->end(), [x](const auto& m) { return m->x == x; });
            if (it != party->end()) target = it->get();
        }
    }
    if (target) {
        target->set(obj);
        return target;
    }
    // A beast of no party slot (the inn, a slot the list lacks) becomes the current beast, in no list.
    eng::Ptr<QVMob> fresh = QVMob::make(obj);
    mob = fresh;
    return fresh;
}

bool QVDM::setMobAll(const eng::JsonValue& array, int currentX) {
    if (!array.isArray()) return false;
    mob.reset();
    party.emplace();
    allMobs.emplace();
    for (size_t k = 0, n = array.size(); k < n; ++k) {
        const eng::JsonValue e = array[k];
        eng::Ptr<QVMob> rec = QVMob::make(e);
        if (!rec) continue;
        const eng::JsonValue pr = e["pr"];
        // The form block is applied only here; setMob leaves the form of a party beast as it was.
        if (pr.isObject()) rec->setForm(pr);
        if (rec->x <= kPartySlots) party->push_back(rec);
        // The same record goes into both lists, not a copy. A later setMob can therefore change tx
        // here without the list being sorted again.
        allMobs->push_back(rec);
        if (rec->x == currentX) mob = rec;
    }
    combSortByTx(*allMobs);
    return true;
}

eng::Ptr<QVMob> QVDM::getMobWithPrio(int x) const {
    if (!party) return nullptr;
    for (const auto& m : *party)
        if (m->x == x) return m;
    return nullptr;
}

eng::Ptr<QVMob> QVDM::getMobWithTruePrio(int tx) const {
    if (!allMobs) return nullptr;
    for (const auto& m : *allMobs)
        if (m->tx == tx) return m;
    return nullptr;
}

// --- items ---

void QVDM::setItemList(eng::Ptr<QVItemArray>& list, int kind, const eng::JsonValue& array) {
    // The new list is filled and sorted before it replaces the old one, so a screen still holding
    // the old list keeps it unchanged. Even without records it is non-null, which setItemCount
    // needs before it can insert anything.
    auto fresh = eng::makeRef<QVItemArray>();
    for (size_t k = 0, n = array.isArray() ? array.size() : 0; k < n; ++k) {
        eng::Ptr<QVItem> item = QVItem::make(array[k]);
        if (!item) continue;
        item->t = kind;
        fresh->items.push_back(std::move(item));
    }
    fresh->sort();
    list = fresh;
}

void QVDM::setItemC(const eng::JsonValue& array) {
    setItemList(itemC, QVItemNode::kCollection, array);
}
void QVDM::setItemS(const eng::JsonValue& array) {
    setItemList(itemS, QVItemNode::kSpecial, array);
}
void QVDM::setItemT(const eng::JsonValue& array) {
    setItemList(itemT, QVItemNode::kTransform, array);
}

void QVDM::setItemE(const eng::JsonValue& array) {
    auto fresh = eng::makeRef<QVItemEArray>();
    for (size_t k = 0, n = array.isArray() ? array.size() : 0; k < n; ++k) {
        eng::Ptr<QVItemE> piece = QVItemE::make(array[k]);
        if (piece) fresh->items.push_back(std::move(piece));
    }
    fresh->sort();
    itemE = fresh;
}

void QVDM::sortItem(int kind) {
    if (QVItemArray* list = itemList(kind)) list->sort();
}

void QVDM::sortItemE() {
    if (itemE) itemE->sort();
}

QVItemArray* QVDM::itemList(int kind) const {
    switch (kind) {
    case QVItemNode::kCollection:
        return itemC.get();
    case QVItemNode::kSpecial:
        return itemS.get();
    case QVItemNode::kTransform:
        return itemT.get();
    default:
        return nullptr;
    }
}

eng::Ptr<QVItemNode> QVDM::setItemCount(const eng::JsonValue& change) {
    if (!change.isObject()) return nullptr;
    const int kind = change.getInt("t");
    if (kind == QVItemNode::kEquipment) {
        if (!itemE) return nullptr;
        if (change.getInt("del") != 0) {
            itemE->removeSerial(change.getInt("x"));
            return nullptr;
        }
        return itemE->setUpdate(QVItemE::make(change));
    }
    QVItemArray* list = itemList(kind);
    if (!list) return nullptr;
    const int id = change.getInt("i");
    if (id <= 0) return nullptr;
    // This is the new total, not a difference: with 5 held, a change with "c" 3 leaves 3, and 0
    // removes the record.
    const int count = change.getInt("c");
    if (eng::Ptr<QVItem> held = list->find(id)) {
        held->c = count; // grade and favourite stay
        if (count > 0) return held;
        list->remove(held);
        return nullptr;
    }
    if (count <= 0) return nullptr;
    eng::Ptr<QVItem> item = QVItem::make(change);
    // Only an item that was not in the list gets the mark; a changed count leaves the mark of a
    // held one alone.
    item->isNew = true;
    list->insertFront(item);
    return item;
}

void QVDM::setBattleGains(const eng::JsonValue& reply) {
    // Each part may be absent: the setters ignore a value that is not an object, and setItemCounts
    // ignores a missing one.
    setUser(reply["usr"]);
    setMob(reply["mob"]);
    setItemCount(reply["item"]);
    setItemCounts(reply["get"]);
}

void QVDM::setItemCounts(const eng::JsonValue& value) {
    if (value.isMissing()) return;
    if (!value.isArray()) {
        setItemCount(value);
        return;
    }
    for (size_t k = 0, n = value.size(); k < n; ++k) setItemCount(value[k]);
}

int QVDM::getItemCount(int kind, int id, int slot, int favourite) const {
    if (kind == QVItemNode::kEquipment) {
        if (!itemE) return 0;
        return static_cast<int>(std::count_if(itemE->items.begin(), itemE->items.end(), [&](const auto& e) {
            if (e->i != id) return false;
            // A negative slot ends the test here, so favourite is ignored: kind 4, id 7, slot -1,
            // favourite 1 counts every piece with id 7.
            if (slot < 0) return true;
            return e->s == slot && (favourite < 0 || e->fa == favourite);
        }));
    }
    const QVItemArray* list = itemList(kind);
    if (!list) return 0;
    const QVItem* item = list->find(id);
    return item ? item->c : 0;
}
