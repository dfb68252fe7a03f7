/*
 * Reads one match participant from JSON; only a "me" of 1 marks the player's own side, and hit
 * points start full whatever the reply holds.
 */
#include "arena/QVPlayer.h"

eng::Ptr<QVPlayer> QVPlayer::create(const eng::JsonValue& o) {
    if (!o.isObject()) return nullptr;
    eng::Ptr<QVPlayer> player(new QVPlayer());
    player->ox = o.getInt("ox", 0);
    player->on = o.getString("on", "");
    player->pr = o.getString("pr", "");
    player->i = o.getInt("i", 0);
    player->n = o.getString("n", "");
    player->l = o.getInt("l", 0);
    player->x = o.getInt("x", 0);
    player->me = o.getInt("me", 0) == 1;
    return player;
}
