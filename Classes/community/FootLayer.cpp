#include "community/FootLayer.h"

eng::Ptr<FootLayer> FootLayer::create() {
    return eng::initialized(new FootLayer());
}

bool FootLayer::init() {
    if (!QVMainLayers::init())
        return false;
    setLayerID(kNoId);
    return true;
}
