/*
 * Builds a guild record from a JSON object; init can also refill an existing record, overwriting
 * every field.
 */
#include "guild/QVGuild.h"

eng::Ptr<QVGuild> QVGuild::create(const eng::JsonValue& obj) {
    if (!obj.isObject()) return nullptr;
    eng::Ptr<QVGuild> guild(new QVGuild());
    guild->init(obj);
    return guild;
}

void QVGuild::init(const eng::JsonValue& obj) {
    if (!obj.isObject()) return;
    x = obj.getInt("x");
    i = obj.getInt("i");
    n = obj.getString("n");
    l = obj.getInt("l");
    mm = obj.getInt("mm");
    m = obj.getInt("m");
    const eng::JsonValue tags = obj["t"];
    // The array always ends up fully set: anything but an array gives three empty slots, and
    // surplus tags are ignored.
    for (size_t k = 0; k < t.size(); ++k) t[k] = tags.isArray() ? tags[k].asInt(0) : 0;
    p = obj.getString("p");
    ox = obj.getInt("ox");
    on = obj.getString("on");
    pw = obj.getInt("pw");
    pm = obj.getInt64Text("pm");
    pe = obj.getInt64Text("pe");
    q = obj.getInt("q");
}
