#include "items/PboxLayer.h"

eng::Ptr<PboxLayer> PboxLayer::create() {
    return eng::initialized(new PboxLayer());
}

bool PboxLayer::init() {
    if (!QVMainLayers::init())
        return false;
    setLayerID(kPboxId);
    setTitle("プレゼントボックス");
    return true;
}
