/*
 * Parses a piece of equipment and derives two things from its numbers: the wearer's order and the
 * badge picture's path.
 */
#include "core/QVItemE.h"

#include <cstdint>

eng::Ptr<QVItemE> QVItemE::make(const eng::JsonValue& obj) {
    if (!obj.isObject()) return nullptr;
    auto e = eng::makeRef<QVItemE>();
    e->t = kEquipment;
    e->i = obj.getInt("i");
    e->g = 0;
    e->fa = obj.getInt("fa");
    e->n = obj.getString("n");
    e->x = obj.getInt("x");
    e->r = obj.getInt("r", 1);
    e->et = obj.getInt("et");
    e->l = obj.getInt("l");
    e->ma = obj.getInt("ma");
    e->a = obj.getInt("a");
    e->s = obj.getInt("s");
    e->v = obj.getInt("v");
    e->mi = obj.getInt("mi");
    return e;
}

// Each wearer has two consecutive values, one per type: s 1 (et 1) and s 2 (et 2) give 1, s 3 and
// s 4 give 2.
int QVItemE::wearerOf(int s, int et) {
    if (s <= 0) return 0;
    // In 64 bits: server values near the int limits must not overflow.
    int64_t w = (int64_t{s} - et) / 2 + 1;
    return static_cast<int>(w);
}

std::string QVItemE::skillBadge(int et, int skill) {
    if (skill <= 0 || (et != kAttack && et != kDefence)) return {};
    // The type is 1 or 2 by now: et 1 with skill 7 gives "skb/a.7.png".
    return (et == kAttack ? "skb/a." : "skb/d.") + std::to_string(skill) + ".png";
}
