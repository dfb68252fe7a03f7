/*
 * Builds a member row from a JSON object, filling the inherited summary before the row's own
 * fields.
 */
#include "guild/QVGuildMemb.h"

eng::Ptr<QVGuildMemb> QVGuildMemb::create(const eng::JsonValue& obj) {
    if (!obj.isObject()) return nullptr;
    eng::Ptr<QVGuildMemb> row(new QVGuildMemb());
    row->setOther(obj);
    row->m = obj.getInt64Text("m");
    row->p = obj.getInt("p");
    row->me = obj.getInt("me");
    return row;
}
