/*
 * Reads one buyer: setOther() takes the player from the object, then "c" is added.
 */
#include "market/QVMyLog.h"

eng::Ptr<QVMyLog> QVMyLog::create(const eng::JsonValue& obj) {
    if (!obj.isObject()) return nullptr;
    auto l = eng::makeRef<QVMyLog>();
    l->setOther(obj);
    l->c = obj.getInt("c", 0);
    return l;
}
