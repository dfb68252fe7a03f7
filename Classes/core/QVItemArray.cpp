/*
 * Searches, changes and orders the list by linear passes over items, whose elements must not be
 * null because they are dereferenced unchecked.
 */
#include "core/QVItemArray.h"

#include <algorithm>
#include <tuple>

// With b on the left, larger keys come first: when isNew is equal, fa 1 with g 2 precedes fa 0
// with g 5.
bool QVItemArray::compareItem(const QVItem& a, const QVItem& b) {
    // Descending in every key; new (true) before old.
    return std::tie(b.isNew, b.fa, b.g, b.i) < std::tie(a.isNew, a.fa, a.g, a.i);
}

QVItem* QVItemArray::find(int id) const {
    for (const auto& it : items)
        if (it->i == id) return it.get();
    return nullptr;
}

void QVItemArray::update(const eng::Ptr<QVItem>& item) {
    if (!item) return;
    for (auto& it : items) {
        if (it->i == item->i) {
            it = item;
            return;
        }
    }
}

void QVItemArray::insertFront(eng::Ptr<QVItem> item) {
    if (item) items.insert(items.begin(), std::move(item));
}

bool QVItemArray::remove(const QVItem* item) {
    auto pos = std::find_if(items.begin(), items.end(), [&](const auto& it) { return it.get() == item; });
    if (pos == items.end()) return false;
    items.erase(pos);
    return true;
}

void QVItemArray::sort() {
    // Not stable: records equal in all four keys may swap places.
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return compareItem(*a, *b); });
}
