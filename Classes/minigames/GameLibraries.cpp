#include "minigames/GameLibraries.h"

#include "arena/ArenaScreens.h"
#include "dungeon/DungeonScreens.h"
#include "guild/GuildScreens.h"
#include "items/ItemsScreens.h"
#include "minigames/MinigameScreens.h"
#include "raid/RaidScreens.h"

void GameLibraries::connect() {
    DungeonScreens::registerAll();
    RaidScreens::registerAll();
    ArenaScreens::registerAll();
    GuildScreens::registerAll();
    ItemsScreens::registerAll();
    MinigameScreens::registerAll();
}
