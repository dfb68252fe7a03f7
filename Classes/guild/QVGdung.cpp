/*
 * Builds one dungeon row from a JSON object, copying its fields under the same short keys.
 */
#include "guild/QVGdung.h"

eng::Ptr<QVGdung> QVGdung::create(const eng::JsonValue& obj) {
    if (!obj.isObject()) return nullptr;
    eng::Ptr<QVGdung> row(new QVGdung());
    row->x = obj.getInt("x");
    row->n = obj.getString("n");
    row->un = obj.getString("un");
    row->m = obj.getInt("m");
    row->t = obj.getInt("t");
    return row;
}
