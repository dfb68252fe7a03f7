#include "items/ShopLayer.h"

eng::Ptr<ShopLayer> ShopLayer::create() {
    eng::Ptr<ShopLayer> layer(new ShopLayer());
    return layer->init() ? layer : nullptr;
}

bool ShopLayer::init() {
    if (!QVMainLayers::init())
        return false;
    setLayerID(kShopId);
    setTitle("ショップ");
    return true;
}
