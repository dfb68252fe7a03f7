// One player known to the development server, from its account order on.
#pragma once
#include <string>

namespace qvdev {

class StateArchive;

struct Account {
    std::string code; // the account code the client keeps; its identity at every login
    int playerId = 0;
    bool registered = false; // a nickname was accepted: the player is signed up
    std::string nickname;
    bool hasMob = false;
    std::string mobName;
    bool bonusGiven = false; // the login bonus comes with the first login only
    std::string handoverId;
    std::string handoverPass; // empty: no hand-over pending
    bool handoverExpired = false;
    // Hourglasses held: item 50 takes time off an exploration, item 51 ends it. A new account
    // starts with one of each.
    int sandT1 = 1;
    int sandT2 = 1;
    // Raid coins held (at most 5) and the epoch second the next one is counted from; coin items
    // 802 (one coin) and 808 (a full set). A new account starts full with one 802.
    int raidCoins = 5;
    int coinUptime = 0;
    int coinItem = 1;
    int coinItemM = 0;
    int points = 50; // premium points: bought through the store, spent in the points shop

    // The kept fields: all but the hand-over password, a one-time secret. A read refuses
    // negative counts.
    void keep(StateArchive& a);
};

} // namespace qvdev
