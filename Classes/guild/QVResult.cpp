/*
 * Turns one JSON object into a ranking row and refuses a value of another kind.
 */
#include "guild/QVResult.h"

eng::Ptr<QVResult> QVResult::create(const eng::JsonValue& obj) {
    if (!obj.isObject()) return nullptr;
    eng::Ptr<QVResult> r(new QVResult());
    r->gn = obj.getString("gn", "");
    r->ux = obj.getInt("ux", 0);
    r->p = obj.getInt("p", 0);
    r->r = obj.getInt("r", 0);
    r->mi = obj.getInt("mi", 0);
    return r;
}
