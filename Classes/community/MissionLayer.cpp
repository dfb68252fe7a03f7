#include "community/MissionLayer.h"

eng::Ptr<MissionLayer> MissionLayer::create() {
    eng::Ptr<MissionLayer> layer(new MissionLayer());
    return layer->init() ? layer : nullptr;
}

bool MissionLayer::init() {
    if (!QVMainLayers::init())
        return false;
    setLayerID(kMissionId);
    setTitle("ミッション");
    return true;
}
