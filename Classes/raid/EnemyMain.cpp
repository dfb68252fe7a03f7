#include "raid/EnemyMain.h"

eng::Ptr<EnemyMain> EnemyMain::create() {
    return eng::initialized(new EnemyMain());
}

bool EnemyMain::init() {
    if (!QVMainLayers::init())
        return false;
    setLayerID(kEnemyId);
    setTitle("幻獣討伐");
    return true;
}
