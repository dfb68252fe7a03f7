#include "raid/RaidScreens.h"

#include "hub/Navigator.h"
#include "raid/BossList.h"
#include "raid/EnemyEntry.h"
#include "raid/EnemyLayer.h"
#include "raid/EnemyMain.h"

void RaidScreens::registerAll() {
    Navigator::addLayer(ScreenId::EnemyMain, [] { return EnemyMain::create(); });
    Navigator::addLayer<int>(ScreenId::EnemyEntry, [](int roomId) { return EnemyEntry::create(roomId); });
    Navigator::addLayer<RaidRoomArgs>(
        ScreenId::GvgRoom, [](const RaidRoomArgs& reply) { return EnemyEntry::createGuildWarRoom(reply); });
    Navigator::addLayer(ScreenId::EnemyLayer, [] { return EnemyLayer::create(); });
    Navigator::addLayer(ScreenId::BossList, [] { return BossList::create(); });
}
