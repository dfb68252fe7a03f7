/*
 * Saves or restores the server's state through one archive in a single pass, accounts travelling
 * as a list that is rebuilt into a map keyed by code, and the subsystems following under their own
 * keys.
 */
#include "KeptState.h"

#include <algorithm>
#include <vector>

#include "StateArchive.h"

namespace qvdev {

void KeptState::keep(StateArchive& a) {
    a("next_player_id", nextPlayerId);
    std::vector<Account> list;
    if (!a.reading())
        for (const auto& [code, acc] : accounts) list.push_back(acc);
    a.need("accounts", list);
    if (a.reading()) {
        accounts.clear();
        for (Account& acc : list) {
            if (acc.code.empty() || acc.playerId <= 0 || accounts.count(acc.code))
                return a.fail("has an account without a code or id, or one code twice");
            // Ids handed out later must not repeat a kept one, whatever the file's counter says.
            nextPlayerId = std::max(nextPlayerId, acc.playerId + 1);
            // The key is a separate copy because acc, its own code included, is moved into the map
            // by the same call.
            std::string code = acc.code;
            accounts.emplace(std::move(code), std::move(acc));
        }
    }
    a("dungeons", dungeons);
    a("market", market);
    a("auction", auction);
    a("guilds", guilds);
    a("guild_war", gvg);
    a("guild_raid", guildRaid);
    a("raids", raids);
    a("items", items);
    a("community", community);
    a("shops", shops);
    a("raid_rooms", rooms);
    a("arena", arena);
    a("brawl", brawls);
}

} // namespace qvdev
