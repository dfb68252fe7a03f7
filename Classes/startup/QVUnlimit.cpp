/*
 * Turns one JSON element into an entry, or null if not an object.
 */
#include "startup/QVUnlimit.h"

eng::Ptr<QVUnlimit> QVUnlimit::make(const eng::JsonValue& obj) {
    if (!obj.isObject()) return nullptr;
    eng::Ptr<QVUnlimit> entry = eng::makeRef<QVUnlimit>();
    entry->i = obj.getInt("i", 0);
    entry->n = obj.getString("n", "");
    return entry;
}
