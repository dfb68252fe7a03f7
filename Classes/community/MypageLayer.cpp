#include "community/MypageLayer.h"

eng::Ptr<MypageLayer> MypageLayer::create() {
    return eng::initialized(new MypageLayer());
}

bool MypageLayer::init() {
    if (!QVMainLayers::init())
        return false;
    setLayerID(kMypageId);
    setTitle("マイページ");
    return true;
}
