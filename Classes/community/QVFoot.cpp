/*
 * Fills the inherited player part through setOther, then adds the footprint's own kind.
 */
#include "community/QVFoot.h"

eng::Ptr<QVFoot> QVFoot::make(const eng::JsonValue& obj) {
    if (!obj.isObject()) return nullptr;
    auto foot = eng::makeRef<QVFoot>();
    foot->setOther(obj);
    foot->tp = obj.getInt("tp", 0);
    return foot;
}
