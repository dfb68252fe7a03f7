#include "community/FriendLayer.h"

eng::Ptr<FriendLayer> FriendLayer::create() {
    eng::Ptr<FriendLayer> layer(new FriendLayer());
    return layer->init() ? layer : nullptr;
}

bool FriendLayer::init() {
    if (!QVMainLayers::init())
        return false;
    setLayerID(kFriendId);
    setTitle("フレンドリスト");
    return true;
}
