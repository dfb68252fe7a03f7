#include "arena/PvpWaitLayer.h"

eng::Ptr<PvpWaitLayer> PvpWaitLayer::create() {
    eng::Ptr<PvpWaitLayer> layer(new PvpWaitLayer());
    return layer->init() ? layer : nullptr;
}

bool PvpWaitLayer::init() {
    if (!QVMainLayers::init())
        return false;
    setLayerID(kEnemyId);
    setTitle("闘技場ロビー");
    return true;
}
