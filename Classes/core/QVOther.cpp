/*
 * Builds a player row from one JSON object: make checks the type and allocates, setOther
 * overwrites the seven base members.
 */
#include "core/QVOther.h"

eng::Ptr<QVOther> QVOther::make(const eng::JsonValue& obj) {
    if (!obj.isObject()) return nullptr;
    auto row = eng::makeRef<QVOther>();
    row->setOther(obj);
    return row;
}

void QVOther::setOther(const eng::JsonValue& obj) {
    x = obj.getInt("x");
    n = obj.getString("n");
    mi = obj.getInt("mi");
    ml = obj.getInt("ml");
    mn = obj.getString("mn");
    mr = obj.getInt("mr");
    t = obj.getInt("t");
}
