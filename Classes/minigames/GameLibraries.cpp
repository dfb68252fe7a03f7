/*
 * Runs each subsystem's own registerAll(), then gives the my-page layer and the loading scene the
 * same function pointer, AdventureGame::scene, so that both make the adventure's scene through a
 * single factory they are handed.
 */
#include "minigames/GameLibraries.h"

#include "arena/ArenaScreens.h"
#include "community/CommunityScreens.h"
#include "community/MypageLayer.h"
#include "dungeon/DungeonScreens.h"
#include "guild/GuildScreens.h"
#include "items/ItemsScreens.h"
#include "minigames/AdventureGame.h"
#include "raid/RaidScreens.h"
#include "startup/LoadScene.h"

void GameLibraries::connect() {
    DungeonScreens::registerAll();
    RaidScreens::registerAll();
    ArenaScreens::registerAll();
    GuildScreens::registerAll();
    ItemsScreens::registerAll();
    CommunityScreens::registerAll();
    MypageLayer::setAdventureSceneFactory(&AdventureGame::scene);
    LoadScene::setAdventureSceneFactory(&AdventureGame::scene);
}
