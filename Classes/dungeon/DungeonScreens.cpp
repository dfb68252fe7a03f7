#include "dungeon/DungeonScreens.h"

#include "dungeon/DungLayer.h"
#include "dungeon/DungWait.h"
#include "hub/Navigator.h"

void DungeonScreens::registerAll() {
    Navigator::addLayer(ScreenId::DungLayer, [] { return DungLayer::create(); });
    Navigator::addLayer(ScreenId::DungWait, [] { return DungWait::create(); });
}
