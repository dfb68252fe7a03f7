/*
 * Reads one JSON object into a new log row, the attempt form or the history form; fields of the
 * form that was not asked for keep their defaults.
 */
#include "items/QVLog.h"

eng::Ptr<QVLog> QVLog::create(const eng::JsonValue& obj) {
    if (!obj.isObject()) return nullptr;
    eng::Ptr<QVLog> log(new QVLog());
    log->x = obj.getInt("x", 0);
    log->n = obj.getString("n", "");
    log->i = obj.getInt("i", 0);
    log->l = obj.getInt("l", 0);
    log->r = obj.getInt("r", 0);
    log->t = obj.getInt("t", 0);
    return log;
}

eng::Ptr<QVLog> QVLog::createHistory(const eng::JsonValue& obj) {
    if (!obj.isObject()) return nullptr;
    eng::Ptr<QVLog> log(new QVLog());
    log->tText = obj.getString("t", "");
    log->lText = obj.getString("l", "");
    return log;
}
