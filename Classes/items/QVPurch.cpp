/*
 * Reads one JSON object into a point pack, with 0 or empty text for absent fields.
 */
#include "items/QVPurch.h"

eng::Ptr<QVPurch> QVPurch::create(const eng::JsonValue& obj) {
    if (!obj.isObject()) return nullptr;
    eng::Ptr<QVPurch> pack(new QVPurch());
    pack->p = obj.getInt("p", 0);
    pack->m = obj.getInt("m", 0);
    pack->ti = obj.getString("ti", "");
    return pack;
}
