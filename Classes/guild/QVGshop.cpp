/*
 * Builds one shop upgrade from a JSON object; the price alone is read as a 64-bit number.
 */
#include "guild/QVGshop.h"

eng::Ptr<QVGshop> QVGshop::create(const eng::JsonValue& obj) {
    if (!obj.isObject()) return nullptr;
    eng::Ptr<QVGshop> row(new QVGshop());
    row->x = obj.getInt("x");
    row->t = obj.getInt("t");
    row->v = obj.getInt("v");
    row->m = obj.getInt64Text("m");
    row->gt = obj.getInt("gt");
    row->gi = obj.getInt("gi");
    return row;
}
