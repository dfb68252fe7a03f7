/*
 * Sets up a playback's enemy at full strength and reports its remaining share.
 */
#include "raid/QVEnemy.h"

#include "raid/QVRoom.h"

eng::Ptr<QVEnemy> QVEnemy::make(const QVRoom& room) {
    eng::Ptr<QVEnemy> e(new QVEnemy());
    e->id = room.ex;
    e->name = room.en;
    e->level = room.el;
    e->hp = e->hpMax = room.es;
    return e;
}

// Limited to 0 to 100; 1 point left of 300 already reads 0.
int QVEnemy::percent() const {
    if (hpMax <= 0) return 0; // a room without hit points: no division
    const float p = static_cast<float>(hp) * 100.0f / static_cast<float>(hpMax);
    return p <= 0 ? 0 : p >= 100 ? 100 : static_cast<int>(p);
}
