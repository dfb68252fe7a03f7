#include "items/ShopLayer.h"

eng::Ptr<ShopLayer> ShopLayer::create() {
    return eng::initialized(new ShopLayer());
}

bool ShopLayer::init() {
    if (!QVMainLayers::init())
        return false;
    setLayerID(kShopId);
    setTitle("ショップ");
    return true;
}
