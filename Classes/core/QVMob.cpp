/*
 * Turns beast objects from JSON into records, in two independent steps. The beast keys go through
 * set, which make also uses, and the form block through setForm; calling set again on a record
 * therefore leaves its earlier form values standing.
 */
#include "core/QVMob.h"

eng::Ptr<QVMob> QVMob::make(const eng::JsonValue& obj) {
    if (!obj.isObject()) return nullptr;
    auto mob = eng::makeRef<QVMob>();
    mob->set(obj);
    return mob;
}

void QVMob::set(const eng::JsonValue& obj) {
    x = obj.getInt("x", 1);
    tx = obj.getInt("tx", 1);
    i = obj.getInt("i");
    s = obj.getInt("s");
    n = obj.getString("n");
    l = obj.getInt("l");
    st = obj.getInt("st");
    a = obj.getInt("a");
    d = obj.getInt("d");
    lk = obj.getInt("lk");
    p = obj.getInt("p");
    xp = obj.getInt("xp");
    ea = obj.getInt("ea");
    ed = obj.getInt("ed");
    t = obj.getInt("t");
    r = obj.getInt("r");
    u = obj.getInt("u");
    b = obj.getInt("b");
    tn = obj.getString("tn");
}

// Takes the form object itself: keys such as "s", "a" and "l" also exist in the beast object with
// other meanings.
void QVMob::setForm(const eng::JsonValue& pr) {
    prN = pr.getString("n");
    prC = pr.getInt("c");
    prT = pr.getInt("t");
    prS = pr.getInt("s");
    prA = pr.getInt("a");
    prD = pr.getInt("d");
    prL = pr.getInt("l");
}
