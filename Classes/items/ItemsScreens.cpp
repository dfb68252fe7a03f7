#include "items/ItemsScreens.h"

#include "items/ItemLayer.h"
#include "items/PboxLayer.h"
#include "items/ShopLayer.h"
#include "items/ZptLayer.h"
#include "startup/HubScreens.h"

void ItemsScreens::registerAll() {
    HubScreens::set(HubScreens::Screen::ItemLayer,
                    [](int) -> eng::Ptr<QVMainLayers> { return ItemLayer::create(); });
    HubScreens::set(HubScreens::Screen::PboxLayer,
                    [](int) -> eng::Ptr<QVMainLayers> { return PboxLayer::create(); });
    HubScreens::set(HubScreens::Screen::ShopLayer,
                    [](int) -> eng::Ptr<QVMainLayers> { return ShopLayer::create(); });
    HubScreens::set(HubScreens::Screen::ZptLayer,
                    [](int) -> eng::Ptr<QVMainLayers> { return ZptLayer::create(); });
}
