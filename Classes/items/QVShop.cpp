/*
 * Reads one JSON object into a shop entry, with 0 or empty text for absent fields.
 */
#include "items/QVShop.h"

eng::Ptr<QVShop> QVShop::create(const eng::JsonValue& obj) {
    if (!obj.isObject()) return nullptr;
    eng::Ptr<QVShop> shop(new QVShop());
    shop->i = obj.getInt("i", 0);
    shop->n = obj.getString("n", "");
    shop->g = obj.getInt("g", 0);
    shop->ev = obj.getInt("ev", 0);
    return shop;
}
