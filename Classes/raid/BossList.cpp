#include "raid/BossList.h"

eng::Ptr<BossList> BossList::create() { return eng::initialized(new BossList()); }

bool BossList::init() {
    if (!QVMainLayers::init()) return false;
    setLayerID(kBossId);
    setTitle("乱闘討伐");
    return true;
}
