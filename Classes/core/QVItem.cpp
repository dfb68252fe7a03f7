/*
 * Fills the base fields through setNode, then the count; set can refill a record.
 */
#include "core/QVItem.h"

eng::Ptr<QVItem> QVItem::make(const eng::JsonValue& obj) {
    if (!obj.isObject()) return nullptr;
    auto item = eng::makeRef<QVItem>();
    item->set(obj);
    return item;
}

void QVItem::set(const eng::JsonValue& obj) {
    setNode(obj);
    c = obj.getInt("c");
}
