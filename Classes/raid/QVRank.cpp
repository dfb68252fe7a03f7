/*
 * Fills a row from one JSON object.
 */
#include "raid/QVRank.h"

eng::Ptr<QVRank> QVRank::make(const eng::JsonValue& obj) {
    if (!obj.isObject()) return nullptr;
    auto row = eng::makeRef<QVRank>();
    // The inherited part reads the same flat object as the fields below.
    row->setOther(obj);
    row->d = obj.getInt("d", 0);
    row->c = obj.getInt("c", 0);
    row->v = obj.getInt("v", 0);
    row->seconds = obj.getInt("t", 0);
    return row;
}
