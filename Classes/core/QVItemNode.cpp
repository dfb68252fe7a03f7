/*
 * Fills the shared item keys from JSON, overwriting all four each time.
 */
#include "core/QVItemNode.h"

void QVItemNode::setNode(const eng::JsonValue& obj) {
    t = obj.getInt("t");
    i = obj.getInt("i");
    g = obj.getInt("g");
    fa = obj.getInt("fa");
}
