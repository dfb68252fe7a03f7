#include "community/MissionLayer.h"

eng::Ptr<MissionLayer> MissionLayer::create() {
    return eng::initialized(new MissionLayer());
}

bool MissionLayer::init() {
    if (!QVMainLayers::init())
        return false;
    setLayerID(kMissionId);
    setTitle("ミッション");
    return true;
}
