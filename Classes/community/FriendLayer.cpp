#include "community/FriendLayer.h"

eng::Ptr<FriendLayer> FriendLayer::create() {
    return eng::initialized(new FriendLayer());
}

bool FriendLayer::init() {
    if (!QVMainLayers::init())
        return false;
    setLayerID(kFriendId);
    setTitle("フレンドリスト");
    return true;
}
