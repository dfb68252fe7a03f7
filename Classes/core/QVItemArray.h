// The held items of one kind (1 to 3), owned by QVDM and shared by reference with the screens
// that show it; changes apply in place.
#pragma once
#include <vector>

#include "core/QVItem.h"
#include "eng/Ref.h"

class QVItemArray : public eng::Ref {
  public:
    // Sort order of the lists: new records first, then favourite, grade and id, each descending.
    // A strict weak ordering.
    static bool compareItem(const QVItem& a, const QVItem& b);

    // The first record with that id, or null.
    QVItem* find(int id) const;
    // Replaces the element whose id equals the item's id; nothing when there is none.
    void update(const eng::Ptr<QVItem>& item);
    void insertFront(eng::Ptr<QVItem> item);
    // Removes the given record (by identity); false when it is not in the list.
    bool remove(const QVItem* item);
    void sort();

    size_t size() const { return items.size(); }
    QVItem* at(size_t index) const { return index < items.size() ? items[index].get() : nullptr; }

    std::vector<eng::Ptr<QVItem>> items;
};
