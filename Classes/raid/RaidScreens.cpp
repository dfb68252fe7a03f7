#include "raid/RaidScreens.h"

#include "raid/EnemyEntry.h"
#include "raid/EnemyMain.h"
#include "startup/HubScreens.h"

void RaidScreens::registerAll() {
    HubScreens::set(HubScreens::Screen::EnemyMain,
                    [](int) -> eng::Ptr<QVMainLayers> { return EnemyMain::create(); });
    HubScreens::set(HubScreens::Screen::EnemyEntry,
                    [](int argument) -> eng::Ptr<QVMainLayers> { return EnemyEntry::create(argument); });
    HubScreens::set(HubScreens::Screen::GvgRoom,
                    [](int) -> eng::Ptr<QVMainLayers> { return EnemyEntry::createGuildWarRoom(); });
}
