#include "raid/EnemyMain.h"

eng::Ptr<EnemyMain> EnemyMain::create() {
    eng::Ptr<EnemyMain> layer(new EnemyMain());
    return layer->init() ? layer : nullptr;
}

bool EnemyMain::init() {
    if (!QVMainLayers::init())
        return false;
    setLayerID(kEnemyId);
    setTitle("幻獣討伐");
    return true;
}
