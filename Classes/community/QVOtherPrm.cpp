/*
 * Reads a profile from JSON, through the same setOtherPrm for a new record and a refreshed one.
 */
#include "community/QVOtherPrm.h"

eng::Ptr<QVOtherPrm> QVOtherPrm::make(const eng::JsonValue& obj) {
    if (!obj.isObject()) return nullptr;
    auto prm = eng::makeRef<QVOtherPrm>();
    prm->setOtherPrm(obj);
    return prm;
}

void QVOtherPrm::setOtherPrm(const eng::JsonValue& obj) {
    setOther(obj);
    g = obj.getInt("g", 1);
    gx = obj.getInt("gx", 0);
    p = obj.getString("p");
    f = obj.getInt("f", 0);
    me = obj.getInt("me", 0);
    // The default is 1 because the index is 1-based: a missing key means the first beast.
    mp = obj.getInt("mp", 1);
    bk = obj.getInt("bk", 0);
}
