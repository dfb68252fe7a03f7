/*
 * Keeps the equipment list in step with changes to single records, finding pieces by serial "x" in
 * linear scans. An update rewrites the stored record instead of replacing it, so whoever holds
 * that record sees the change. Ordering is a separate step: sort applies compareItemE to the whole
 * list.
 */
#include "core/QVItemEArray.h"

#include <algorithm>
#include <tuple>

bool QVItemEArray::compareItemE(const QVItemE& a, const QVItemE& b) {
    bool wornA = a.isWorn(), wornB = b.isWorn();
    if (wornA != wornB) return wornA;
    if (wornA) return a.s < b.s;
    // The swapped operands make the ascending tuple comparison a descending one: fa 1 comes before
    // fa 0, and v decides only between equal fa.
    return std::tie(b.fa, b.v, b.i, b.l) < std::tie(a.fa, a.v, a.i, a.l);
}

QVItemE* QVItemEArray::setUpdate(const eng::Ptr<QVItemE>& record) {
    if (!record || record->x == 0) return nullptr;
    const bool putOn = record->s > 0;
    const int wearer = record->wearerTx();
    QVItemE* kept = nullptr;
    for (const auto& e : items) {
        if (e->x == record->x) {
            e->l = record->l;
            if (record->ma > 0) e->ma = record->ma;
            if (record->a >= 0) e->a = record->a;
            e->fa = record->fa;
            e->s = record->s;
            // The scan goes on after the match, since the worn piece that has to come off may
            // stand later in the list.
            kept = e.get();
        } else if (putOn && e->et == record->et && e->s > 0 && e->wearerTx() == wearer) {
            // One piece of each type per beast: the one it wore comes off.
            e->s = 0;
        }
    }
    if (kept) return kept;
    record->isNew = true;
    items.insert(items.begin(), record);
    return record.get();
}

bool QVItemEArray::removeSerial(int serial) {
    if (serial == 0) return false;
    auto pos = std::find_if(items.begin(), items.end(), [&](const auto& e) { return e->x == serial; });
    if (pos == items.end()) return false;
    items.erase(pos);
    return true;
}

QVItemE* QVItemEArray::findSerial(int serial) const {
    for (const auto& e : items)
        if (e->x == serial) return e.get();
    return nullptr;
}

void QVItemEArray::sort() {
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return compareItemE(*a, *b); });
}
