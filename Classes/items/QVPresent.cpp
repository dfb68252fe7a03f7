/*
 * Reads one JSON object into a new present.
 */
#include "items/QVPresent.h"

eng::Ptr<QVPresent> QVPresent::make(const eng::JsonValue& obj) {
    if (!obj.isObject()) return nullptr;
    auto p = eng::makeRef<QVPresent>();
    // The id is kept as text for either type, so a number 12 and a text "12" both give "12".
    const eng::JsonValue id = obj["x"];
    if (id.isNumber())
        p->x = std::to_string(id.asInt());
    else if (id.isString())
        p->x = id.asString();
    p->ux = obj.getInt("ux");
    p->un = obj.getString("un");
    p->t = obj.getInt("t");
    p->i = obj.getInt("i");
    p->c = obj.getInt("c");
    return p;
}
