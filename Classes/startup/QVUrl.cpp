/*
 * Builds an entry without checking that the value is an object.
 */
#include "startup/QVUrl.h"

eng::Ptr<QVUrl> QVUrl::make(const eng::JsonValue& obj) {
    auto url = eng::makeRef<QVUrl>();
    url->v = obj.getInt("v");
    url->p = obj.getString("p");
    return url;
}
