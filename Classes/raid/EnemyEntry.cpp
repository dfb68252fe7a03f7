#include "raid/EnemyEntry.h"

eng::Ptr<EnemyEntry> EnemyEntry::create(int roomId) {
    eng::Ptr<EnemyEntry> layer(new EnemyEntry());
    if (!layer->init())
        return nullptr;
    layer->roomId_ = roomId;
    return layer;
}

eng::Ptr<EnemyEntry> EnemyEntry::createGuildWarRoom() {
    eng::Ptr<EnemyEntry> layer = create();
    if (!layer)
        return nullptr;
    layer->setLayerID(kGvgDefenseId);
    layer->setTitle("ギルド対抗戦");
    return layer;
}

bool EnemyEntry::init() {
    if (!QVMainLayers::init())
        return false;
    setLayerID(kEnemyId);
    setTitle("討伐部屋");
    return true;
}
