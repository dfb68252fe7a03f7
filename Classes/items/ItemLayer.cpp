#include "items/ItemLayer.h"

eng::Ptr<ItemLayer> ItemLayer::create() {
    eng::Ptr<ItemLayer> layer(new ItemLayer());
    return layer->init() ? layer : nullptr;
}

bool ItemLayer::init() {
    if (!QVMainLayers::init())
        return false;
    setLayerID(kItemId);
    setTitle("アイテム");
    return true;
}
