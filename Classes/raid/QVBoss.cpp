/*
 * Copies a boss's fields from JSON without testing its type; missing keys give 0 or an empty name.
 */
#include "raid/QVBoss.h"

eng::Ptr<QVBoss> QVBoss::create(const eng::JsonValue& o) {
    eng::Ptr<QVBoss> b(new QVBoss());
    b->i = o.getInt("i", 0);
    b->s = o.getInt("s", 0);
    b->n = o.getString("n", "");
    b->l = o.getInt("l", 0);
    b->st = o.getInt("st", 0);
    b->mst = o.getInt("mst", 0);
    b->p = o.getInt("p", 0);
    b->mp = o.getInt("mp", 0);
    b->ti = o.getInt("ti", 0);
    b->ev = o.getInt("ev", 0);
    return b;
}
