/*
 * Copies a raid template's fields from JSON, with 0 or an empty name for missing keys.
 */
#include "raid/QVEMake.h"

eng::Ptr<QVEMake> QVEMake::create(const eng::JsonValue& o) {
    eng::Ptr<QVEMake> m(new QVEMake());
    m->x = o.getInt("x", 0);
    m->n = o.getString("n", "");
    m->t = o.getInt("t", 0);
    m->l = o.getInt("l", 0);
    m->r = o.getInt("r", 0);
    m->ep = o.getInt("ep", 0);
    m->ev = o.getInt("ev", 0);
    return m;
}
