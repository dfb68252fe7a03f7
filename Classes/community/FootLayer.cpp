#include "community/FootLayer.h"

eng::Ptr<FootLayer> FootLayer::create() {
    eng::Ptr<FootLayer> layer(new FootLayer());
    return layer->init() ? layer : nullptr;
}

bool FootLayer::init() {
    if (!QVMainLayers::init())
        return false;
    setLayerID(kNoId);
    return true;
}
