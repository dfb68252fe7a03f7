#include "raid/RaidScreens.h"

#include "hub/Navigator.h"
#include "raid/EnemyEntry.h"
#include "raid/EnemyMain.h"

void RaidScreens::registerAll() {
    Navigator::addLayer(ScreenId::EnemyMain, [] { return EnemyMain::create(); });
    Navigator::addLayer<int>(ScreenId::EnemyEntry, [](int roomId) { return EnemyEntry::create(roomId); });
    Navigator::addLayer(ScreenId::GvgRoom, [] { return EnemyEntry::createGuildWarRoom(); });
}
