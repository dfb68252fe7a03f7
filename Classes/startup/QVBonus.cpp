/*
 * Reads a login bonus from JSON; a value that is no object gives null.
 */
#include "startup/QVBonus.h"

eng::Ptr<QVBonus> QVBonus::make(const eng::JsonValue& obj) {
    if (!obj.isObject()) return nullptr;
    auto bonus = eng::makeRef<QVBonus>();
    bonus->c = obj.getInt("c");
    bonus->n = obj.getString("n");
    return bonus;
}
