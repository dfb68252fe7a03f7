/*
 * Reads missions from JSON and orders them for the list. The JSON's "t" and "i" go to title and
 * unmet, because the item part's t and i are filled from "rt" and "ri".
 */
#include "community/QVMission.h"

eng::Ptr<QVMission> QVMission::make(const eng::JsonValue& obj) {
    if (!obj.isObject()) return nullptr;
    auto m = eng::makeRef<QVMission>();
    m->t = obj.getInt("rt", 0);
    m->i = obj.getInt("ri", 0);
    m->mi = obj.getInt("mi", 0);
    m->title = obj.getString("t");
    m->unmet = obj.getString("i");
    m->tp = obj.getInt("tp", 0);
    m->ev = obj.getInt("ev", 0);
    m->cc = obj.getInt("cc", 0);
    m->p = obj.getInt("p", 0);
    m->cp = obj.getInt("cp", 0);
    return m;
}

// Key by key: a later key decides only when every earlier one is equal.
bool compareMission(const QVMission* a, const QVMission* b) {
    // An open mission at 2 of 5 (cp 0) thus precedes a received one at 5 of 5 (cp 1).
    if (a->cp != b->cp) return a->cp < b->cp;
    if (a->isAchieved() != b->isAchieved()) return a->isAchieved();
    if (a->ev != b->ev) return a->ev > b->ev;
    return a->mi < b->mi;
}
