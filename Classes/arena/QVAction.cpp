/*
 * Turns the "act" JSON into nested lists of actions, giving absent keys 0 or an empty string.
 */
#include "arena/QVAction.h"

eng::Ptr<QVAction> QVAction::create(const eng::JsonValue& o) {
    if (!o.isObject()) return nullptr;
    eng::Ptr<QVAction> action(new QVAction());
    action->s = o.getInt("s", 0);
    action->v = o.getInt("v", 0);
    action->t = o.getInt("t", 0);
    action->f = o.getString("f", "");
    action->d = o.getInt("d", 0);
    return action;
}

QVTurnList makeTurnList(const eng::JsonValue& act) {
    QVTurnList turns;
    if (!act.isArray()) return turns;
    turns.reserve(act.size());
    for (size_t k = 0; k < act.size(); ++k) {
        const eng::JsonValue turn = act[k];
        QVTurn actions;
        // An element that is no array skips this loop but is still added as an empty turn, so
        // later turns keep their index.
        for (size_t i = 0; turn.isArray() && i < turn.size(); ++i)
            actions.push_back(QVAction::create(turn[i]));
        turns.push_back(std::move(actions));
    }
    return turns;
}
