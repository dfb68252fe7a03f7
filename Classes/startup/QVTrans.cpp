/*
 * Turns one JSON list element into an entry, or null if it is no object.
 */
#include "startup/QVTrans.h"

eng::Ptr<QVTrans> QVTrans::make(const eng::JsonValue& obj) {
    if (!obj.isObject()) return nullptr;
    eng::Ptr<QVTrans> entry = eng::makeRef<QVTrans>();
    entry->mi = obj.getInt("mi", 0);
    entry->i = obj.getInt("i", 0);
    entry->n = obj.getString("n", "");
    return entry;
}
