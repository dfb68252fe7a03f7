/*
 * Names the account fields that go into the state file, with one function serving both writing and
 * reading.
 */
#include "Account.h"

#include "StateArchive.h"

namespace qvdev {

void Account::keep(StateArchive& a) {
    a.need("code", code);
    a.need("player_id", playerId);
    a("registered", registered);
    a("nickname", nickname);
    a("has_mob", hasMob);
    a("mob_name", mobName);
    a("bonus_given", bonusGiven);
    a("handover_id", handoverId);
    a("sand_t1", sandT1);
    a("sand_t2", sandT2);
    a("raid_coins", raidCoins);
    a("coin_uptime", coinUptime);
    a("coin_item", coinItem);
    a("coin_item_m", coinItemM);
    a("points", points);
    // Checked after the fields are read, and only then; zero is fine, but a single -1 makes the
    // whole read fail.
    if (a.reading() && (sandT1 < 0 || sandT2 < 0 || raidCoins < 0 || coinUptime < 0 || coinItem < 0 ||
                        coinItemM < 0 || points < 0))
        a.fail("has a negative count");
}

} // namespace qvdev
