/*
 * Builds one news entry from a JSON object: its age, kind and text.
 */
#include "guild/QVGuildInfo.h"

eng::Ptr<QVGuildInfo> QVGuildInfo::create(const eng::JsonValue& obj) {
    if (!obj.isObject()) return nullptr;
    eng::Ptr<QVGuildInfo> info(new QVGuildInfo());
    info->t = obj.getInt("t");
    info->tp = obj.getInt("tp");
    info->i = obj.getString("i");
    return info;
}
