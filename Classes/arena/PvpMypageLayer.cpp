#include "arena/PvpMypageLayer.h"

eng::Ptr<PvpMypageLayer> PvpMypageLayer::create() { return eng::initialized(new PvpMypageLayer()); }

bool PvpMypageLayer::init() {
    if (!QVMainLayers::init())
        return false;
    setLayerID(kPvpId);
    setTitle("幻獣闘技場");
    return true;
}
