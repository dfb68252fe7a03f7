// Everything the development server keeps for its players across a restart: the accounts and
// the state of every subsystem. Session tokens, registration keys and pending hand-over passwords
// are not kept (short-lived secrets that a restart ends), nor the test controls: forced codes,
// faults, the announced event and the guild war's state. The caller holds the server's lock.
#pragma once
#include <map>
#include <string>

#include "Account.h"
#include "ArenaState.h"
#include "AuctionState.h"
#include "BrawlState.h"
#include "CommunityState.h"
#include "DungeonState.h"
#include "GuildRaidState.h"
#include "GuildState.h"
#include "GvgState.h"
#include "ItemState.h"
#include "MarketState.h"
#include "RaidRoomState.h"
#include "RaidState.h"
#include "ShopState.h"

namespace qvdev {

class StateArchive;

struct KeptState {
    std::map<std::string, Account, std::less<>> accounts; // by account code
    int nextPlayerId = 1001;
    DungeonState dungeons;
    MarketState market;
    AuctionState auction;
    GuildState guilds;
    GvgState gvg;
    GuildRaidState guildRaid;
    RaidState raids;
    ItemState items;
    CommunityState community;
    ShopState shops;
    RaidRoomState rooms;
    ArenaState arena;
    BrawlState brawls;

    // Reading refuses accounts without a code or id and repeated codes, and moves the id counter
    // past every kept id.
    void keep(StateArchive& a);
};

} // namespace qvdev
