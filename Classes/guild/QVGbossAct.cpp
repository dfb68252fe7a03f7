/*
 * Builds one raid participant from a JSON object, with 0 for each missing key.
 */
#include "guild/QVGbossAct.h"

eng::Ptr<QVGbossAct> QVGbossAct::create(const eng::JsonValue& obj) {
    if (!obj.isObject()) return nullptr;
    eng::Ptr<QVGbossAct> act(new QVGbossAct());
    act->userId = obj.getInt("user_id", 0);
    act->mobId = obj.getInt("mob_id", 0);
    act->lv = obj.getInt("lv", 0);
    return act;
}
