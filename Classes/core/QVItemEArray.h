// The held equipment, owned by QVDM and shared by reference with the screens that show it;
// changes apply in place.
#pragma once
#include <vector>

#include "core/QVItemE.h"
#include "eng/Ref.h"

class QVItemEArray : public eng::Ref {
  public:
    // Sort order: worn pieces first, by worn value ascending only; the others by favourite,
    // value "v", id and level, each descending. A strict weak ordering.
    static bool compareItemE(const QVItemE& a, const QVItemE& b);

    // Merges a piece into the list: the piece with the same serial takes "l", "ma" (when above 0),
    // "a" (when 0 or more), "fa" and "s"; putting a piece on takes off the piece of the same type
    // that the same beast wore; a new serial is inserted first with the new flag. Returns the kept
    // or inserted record; null for a null record or serial 0. The list is not sorted again.
    QVItemE* setUpdate(const eng::Ptr<QVItemE>& record);
    // Removes the piece with that serial; false when none (or serial 0).
    bool removeSerial(int serial);
    QVItemE* findSerial(int serial) const;
    void sort();

    size_t size() const { return items.size(); }
    QVItemE* at(size_t index) const { return index < items.size() ? items[index].get() : nullptr; }

    std::vector<eng::Ptr<QVItemE>> items;
};
