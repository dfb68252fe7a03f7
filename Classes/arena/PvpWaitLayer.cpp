#include "arena/PvpWaitLayer.h"

eng::Ptr<PvpWaitLayer> PvpWaitLayer::create() {
    return eng::initialized(new PvpWaitLayer());
}

bool PvpWaitLayer::init() {
    if (!QVMainLayers::init())
        return false;
    setLayerID(kEnemyId);
    setTitle("闘技場ロビー");
    return true;
}
