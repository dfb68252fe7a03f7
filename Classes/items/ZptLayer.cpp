#include "items/ZptLayer.h"

#include "core/QVDM.h"

eng::Ptr<ZptLayer> ZptLayer::create() {
    return eng::initialized(new ZptLayer());
}

bool ZptLayer::init() {
    if (!QVMainLayers::init())
        return false;
    setLayerID(kShopSubId);
    setTitle("Zptショップ");
    return true;
}

void ZptLayer::onEnter() {
    QVMainLayers::onEnter();
    QVDM::sharedDM()->zptDelegate = this;
}

void ZptLayer::onExit() {
    if (QVDM::sharedDM()->zptDelegate == this) QVDM::sharedDM()->zptDelegate = nullptr;
    QVMainLayers::onExit();
}
