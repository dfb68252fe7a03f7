/*
 * Turns one JSON object into a streak record, with empty and zero fallbacks.
 */
#include "raid/QVPvpLog.h"

eng::Ptr<QVPvpLog> QVPvpLog::create(const eng::JsonValue& o) {
    if (!o.isObject()) return nullptr;
    eng::Ptr<QVPvpLog> log(new QVPvpLog());
    log->on = o.getString("on", "");
    log->c = o.getInt("c", 0);
    return log;
}
