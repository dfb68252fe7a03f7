#include "items/ItemsScreens.h"

#include "hub/Navigator.h"
#include "items/ItemLayer.h"
#include "items/PboxLayer.h"
#include "items/ShopLayer.h"
#include "items/ZptLayer.h"

void ItemsScreens::registerAll() {
    Navigator::addLayer(ScreenId::ItemLayer, [] { return ItemLayer::create(); },
                        {.ownIds = {QVMainLayers::kItemId}});
    Navigator::addLayer(ScreenId::ShopLayer, [] { return ShopLayer::create(); },
                        {.ownIds = {QVMainLayers::kShopId}});
    Navigator::addLayer(ScreenId::ZptLayer, [] { return ZptLayer::create(); });
    Navigator::addLayer(ScreenId::PboxLayer, [] { return PboxLayer::create(); },
                        {.ownIds = {QVMainLayers::kPboxId}});
}
