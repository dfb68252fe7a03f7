#include "raid/BossList.h"

eng::Ptr<BossList> BossList::create() {
    eng::Ptr<BossList> layer(new BossList());
    return layer->init() ? layer : nullptr;
}

bool BossList::init() {
    if (!QVMainLayers::init()) return false;
    setLayerID(kBossId);
    setTitle("乱闘討伐");
    return true;
}
