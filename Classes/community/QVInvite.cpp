/*
 * Takes the invitation's keys from JSON under their own names, a missing "l" giving 0.
 */
#include "community/QVInvite.h"

eng::Ptr<QVInvite> QVInvite::make(const eng::JsonValue& obj) {
    if (!obj.isObject()) return nullptr;
    auto invite = eng::makeRef<QVInvite>();
    invite->l = obj.getInt("l", 0);
    invite->k = obj.getString("k");
    invite->i = obj.getString("i");
    return invite;
}
