#include "dungeon/DungeonScreens.h"

#include "dungeon/DungLayer.h"
#include "dungeon/DungWait.h"
#include "startup/HubScreens.h"

void DungeonScreens::registerAll() {
    HubScreens::set(HubScreens::Screen::DungLayer,
                    [](int) -> eng::Ptr<QVMainLayers> { return DungLayer::create(); });
    HubScreens::set(HubScreens::Screen::DungWait,
                    [](int) -> eng::Ptr<QVMainLayers> { return DungWait::create(); });
}
