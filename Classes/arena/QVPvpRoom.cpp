/*
 * Builds a match from JSON and answers questions about its sides from their "me" marks, testing p1
 * first.
 */
#include "arena/QVPvpRoom.h"

eng::Ptr<QVPvpRoom> QVPvpRoom::create(const eng::JsonValue& o) {
    if (!o.isObject()) return nullptr;
    eng::Ptr<QVPvpRoom> room(new QVPvpRoom());
    room->s = o.getInt("s", 0);
    room->p1 = QVPlayer::create(o["p1"]);
    room->p2 = QVPlayer::create(o["p2"]);
    room->w = o.getInt("w", 0);
    room->p = o.getInt("p", 0);
    room->e = o.getInt("e", 0);
    return room;
}

QVPlayer* QVPvpRoom::opponent() const {
    if (p1 && p1->me) return p2.get();
    if (p2 && p2->me) return p1.get();
    return p2.get();
}

QVPlayer* QVPvpRoom::own() const {
    if (p1 && p1->me) return p1.get();
    if (p2 && p2->me) return p2.get();
    return nullptr;
}

// The outcome names a side, not the player: 3 is a loss when p1 is own. A draw gives false.
bool QVPvpRoom::playerWon() const {
    if (p1 && p1->me) return s == kP1Won;
    if (p2 && p2->me) return s == kP2Won;
    return false;
}
