#include "community/MypageLayer.h"

eng::Ptr<MypageLayer> MypageLayer::create() {
    eng::Ptr<MypageLayer> layer(new MypageLayer());
    return layer->init() ? layer : nullptr;
}

bool MypageLayer::init() {
    if (!QVMainLayers::init())
        return false;
    setLayerID(kMypageId);
    setTitle("マイページ");
    return true;
}
