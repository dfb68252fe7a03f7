/*
 * Creates the point counters and resets them for a new distribution.
 */
#include "startup/QVUpper.h"

eng::Ptr<QVUpper> QVUpper::create() {
    return eng::makeRef<QVUpper>();
}

void QVUpper::clear(int32_t left) {
    points = left;
    stamina = attack = defense = luck = 0;
}
