#include "items/ItemLayer.h"

eng::Ptr<ItemLayer> ItemLayer::create() {
    return eng::initialized(new ItemLayer());
}

bool ItemLayer::init() {
    if (!QVMainLayers::init())
        return false;
    setLayerID(kItemId);
    setTitle("アイテム");
    return true;
}
