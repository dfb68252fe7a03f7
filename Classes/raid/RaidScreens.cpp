/*
 * Gives Navigator one factory for each raid screen id. The factories take no argument, a room id
 * or a RaidRoomArgs, and the type given to addLayer must match the lambda's parameter.
 */
#include "raid/RaidScreens.h"

#include "core/RaidRoomArgs.h"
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
    Navigator::addLayer<RaidRoomArgs>(ScreenId::RaidRoom, [](const RaidRoomArgs& args) {
        // The room is created from its id, then filled from the reply already at hand. A failed
        // creation returns before the setters run.
        eng::Ptr<EnemyEntry> room = EnemyEntry::create(args.roomId);
        if (!room) return room;
        room->setGuildWarMark(args.guildWarMark);
        room->setRoom(args.reply["rom"]);
        room->setActs(args.reply["act"]);
        return room;
    });
}
