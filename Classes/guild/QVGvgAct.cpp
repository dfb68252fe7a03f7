/*
 * Turns one JSON object into a guard record and refuses a value of another kind.
 */
#include "guild/QVGvgAct.h"

eng::Ptr<QVGvgAct> QVGvgAct::create(const eng::JsonValue& obj) {
    if (!obj.isObject()) return nullptr;
    eng::Ptr<QVGvgAct> g(new QVGvgAct());
    g->ux = obj.getInt("ux", 0);
    g->mi = obj.getInt("mi", 0);
    g->l = obj.getInt("l", 0);
    g->st = obj.getInt("st", 0);
    g->gn = obj.getString("gn", "");
    return g;
}
