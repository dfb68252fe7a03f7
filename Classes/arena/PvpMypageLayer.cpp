#include "arena/PvpMypageLayer.h"

eng::Ptr<PvpMypageLayer> PvpMypageLayer::create() {
    eng::Ptr<PvpMypageLayer> layer(new PvpMypageLayer());
    return layer->init() ? layer : nullptr;
}

bool PvpMypageLayer::init() {
    if (!QVMainLayers::init())
        return false;
    setLayerID(kPvpId);
    setTitle("幻獣闘技場");
    return true;
}
