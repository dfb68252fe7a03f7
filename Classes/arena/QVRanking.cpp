/*
 * Copies one ranking or history row from JSON into typed fields, and yields null instead of a row
 * for a non-object.
 */
#include "arena/QVRanking.h"

eng::Ptr<QVRanking> QVRanking::create(const eng::JsonValue& o) {
    if (!o.isObject()) return nullptr;
    eng::Ptr<QVRanking> row(new QVRanking());
    row->p = o.getInt("p", 0);
    row->a = o.getInt("a", 0);
    row->c = o.getInt("c", 0);
    row->r = o.getString("r", "");
    row->ox = o.getInt("ox", 0);
    row->on = o.getString("on", "");
    row->mi = o.getInt("mi", 0);
    row->gn = o.getString("gn", "");
    return row;
}
