#include "dungeon/DungeonScreens.h"

#include "dungeon/DungLayer.h"
#include "dungeon/DungWait.h"
#include "hub/Navigator.h"

void DungeonScreens::registerAll() {
    Navigator::addLayer(ScreenId::DungLayer, [] { return DungLayer::create(); });
    Navigator::addLayer<DungWaitArgs>(ScreenId::DungWait,
                                      [](const DungWaitArgs& reply) { return DungWait::create(reply); });
}
