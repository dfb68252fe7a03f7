/*
 * Turns one element of an offer list into a record and refuses anything but an object, so callers
 * have to check for null.
 */
#include "market/QVDisp.h"

eng::Ptr<QVDisp> QVDisp::create(const eng::JsonValue& obj) {
    if (!obj.isObject()) return nullptr;
    auto d = eng::makeRef<QVDisp>();
    const eng::JsonValue id = obj["x"];
    d->x = id.isString() ? id.asIntText(0) : 0;
    d->m = obj["m"].asInt64Text(0);
    d->c = obj.getInt("c", 0);
    d->l = obj.getInt("l", 0);
    d->a2 = obj.getInt("a2", 0);
    d->ux = obj.getInt("ux", 0);
    d->un = obj.getString("un", "");
    return d;
}
