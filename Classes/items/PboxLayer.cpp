#include "items/PboxLayer.h"

eng::Ptr<PboxLayer> PboxLayer::create() {
    eng::Ptr<PboxLayer> layer(new PboxLayer());
    return layer->init() ? layer : nullptr;
}

bool PboxLayer::init() {
    if (!QVMainLayers::init())
        return false;
    setLayerID(kPboxId);
    setTitle("プレゼントボックス");
    return true;
}
