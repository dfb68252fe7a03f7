/*
 * Reads one JSON object into an item of the points shop, where an absent limit or sold-out mark
 * leaves the item unlimited and on sale.
 */
#include "items/QVZptItem.h"

eng::Ptr<QVZptItem> QVZptItem::create(const eng::JsonValue& obj) {
    if (!obj.isObject()) return nullptr;
    eng::Ptr<QVZptItem> item(new QVZptItem());
    item->p = obj.getInt("p", 0);
    item->i = obj.getInt("i", 0);
    item->n = obj.getString("n", "");
    item->r = obj.getInt("r", 0);
    item->f = obj.getString("f", "");
    item->ev = obj.getInt("ev", 0);
    item->l = obj.getInt("l", 0);
    item->c = obj.getInt("c", 0);
    item->so = obj.getInt("so", 0);
    return item;
}
