/*
 * Runs the registerAll of nine screen libraries in turn and then hands the host a new AppDelegate,
 * which the host owns.
 */
#include "app/QVApp.h"

#include "arena/ArenaScreens.h"
#include "community/CommunityScreens.h"
#include "dungeon/DungeonScreens.h"
#include "guild/GuildScreens.h"
#include "items/ItemsScreens.h"
#include "market/MarketScreens.h"
#include "minigames/MinigamesScreens.h"
#include "raid/RaidScreens.h"
#include "startup/AppDelegate.h"
#include "startup/StartupScreens.h"

void QVApp::registerScreens() {
    StartupScreens::registerAll();
    DungeonScreens::registerAll();
    RaidScreens::registerAll();
    ItemsScreens::registerAll();
    MarketScreens::registerAll();
    GuildScreens::registerAll();
    ArenaScreens::registerAll();
    CommunityScreens::registerAll();
    MinigamesScreens::registerAll();
}

std::unique_ptr<AppDelegate> QVApp::create() {
    // Registration comes first, so the screens are already known when the host receives the
    // delegate and launches it.
    registerScreens();
    return std::make_unique<AppDelegate>();
}
