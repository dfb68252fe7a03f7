/*
 * Reads one own listing and then corrects the piece counts of equipment.
 */
#include "market/QVMylist.h"

eng::Ptr<QVMylist> QVMylist::create(const eng::JsonValue& obj, int kind) {
    if (!obj.isObject()) return nullptr;
    auto l = eng::makeRef<QVMylist>();
    l->t = kind;
    l->i = obj.getInt("i", 0);
    const eng::JsonValue id = obj["x"];
    l->x = id.isString() ? id.asIntText(0) : 0;
    l->n = obj.getString("n", "");
    l->m = obj["m"].asInt64Text(0);
    l->c = obj.getInt("c", 0);
    l->mc = obj.getInt("mc", 0);
    l->a2 = obj.getInt("a2", 0);
    if (kind == kEquipment) {
        l->d = obj.getInt("d", 0);
        // Has to follow the general reads, whose values it replaces. With d other than 0 the
        // reply's "c" stands.
        l->mc = 1;
        if (l->d == 0) l->c = 1;
    }
    return l;
}
