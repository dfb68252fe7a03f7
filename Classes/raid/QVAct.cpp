/*
 * Turns reply JSON into place records, leaving out array elements that are not objects.
 */
#include "raid/QVAct.h"

eng::Ptr<QVAct> QVAct::make(const eng::JsonValue& object) {
    if (!object.isObject()) return nullptr;
    eng::Ptr<QVAct> act(new QVAct());
    // A missing id reads as 0, which isFilled() takes as an empty place.
    act->x = static_cast<unsigned>(object.getInt("x", 0));
    act->ow = object.getInt("ow", 0) != 0;
    act->mi = object.getInt("mi", 0);
    act->mp = object.getInt("mp", 0);
    act->mn = object.getString("mn", "");
    act->ml = object.getInt("ml", 0);
    // One number fills both fields, so stamina starts full.
    act->stamina = act->staminaMax = object.getInt("ms", 0);
    return act;
}

std::vector<eng::Ptr<QVAct>> QVAct::makeAll(const eng::JsonValue& array) {
    std::vector<eng::Ptr<QVAct>> out;
    if (!array.isArray()) return out;
    for (size_t k = 0; k < array.size(); ++k)
        if (eng::Ptr<QVAct> act = make(array[k])) out.push_back(act);
    return out;
}
