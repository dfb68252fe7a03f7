/*
 * Reads battle actions from JSON; a missing effect kind becomes 0, for which heals() is false.
 */
#include "raid/QVBact.h"

eng::Ptr<QVBact> QVBact::make(const eng::JsonValue& object) {
    if (!object.isObject()) return nullptr;
    eng::Ptr<QVBact> a(new QVBact());
    a->p = object.getInt("p", 0);
    a->s = object.getInt("s", 0);
    a->es = object.getInt("es", 0);
    a->k = object.getInt("k", 0);
    a->v = object.getInt("v", 0);
    a->d = object.getInt("d", 0);
    return a;
}

// Elements that are not objects are dropped, so later actions move up in the list.
std::vector<eng::Ptr<QVBact>> QVBact::makeAll(const eng::JsonValue& array) {
    std::vector<eng::Ptr<QVBact>> out;
    if (!array.isArray()) return out;
    for (size_t k = 0; k < array.size(); ++k)
        if (eng::Ptr<QVBact> a = make(array[k])) out.push_back(a);
    return out;
}
