/*
 * Reads one attack's numbers from JSON, taking 0 for missing ones.
 */
#include "raid/QVAttack.h"

eng::Ptr<QVAttack> QVAttack::make(const eng::JsonValue& obj) {
    if (!obj.isObject()) return nullptr;
    auto attack = eng::makeRef<QVAttack>();
    attack->d = obj.getInt("d", 0);
    attack->s = obj.getInt("s", 0);
    return attack;
}
