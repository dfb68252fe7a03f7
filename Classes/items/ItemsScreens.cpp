/*
 * Binds screen ids to the factories that build them, so that an opener needs only the id and the
 * argument type. registerAll fills the navigator's table and creates no screen itself; each
 * factory runs when its screen is wanted.
 */
#include "items/ItemsScreens.h"

#include "hub/Navigator.h"
#include "items/ItemDetail.h"
#include "items/ItemLayer.h"
#include "items/PandraLayer.h"
#include "items/PboxLayer.h"
#include "items/ShopEquip.h"
#include "items/ShopLayer.h"
#include "items/ShopTrade.h"
#include "items/ZptLayer.h"

void ItemsScreens::registerAll() {
    Navigator::addLayer(ScreenId::ItemLayer, [] { return ItemLayer::create(); },
                        {.ownIds = {QVMainLayers::kItemId}});
    Navigator::addLayer(ScreenId::ShopLayer, [] { return ShopLayer::create(); },
                        {.ownIds = {QVMainLayers::kShopId}});
    Navigator::addLayer<bool>(ScreenId::ZptLayer, [](bool eventOnly) { return ZptLayer::create(eventOnly); });
    Navigator::addLayer<int>(ScreenId::ShopTrade, [](int shopId) { return ShopTrade::create(shopId); });
    Navigator::addLayer(ScreenId::ShopEquip, [] { return ShopEquip::create(); });
    Navigator::addLayer(ScreenId::PboxLayer, [] { return PboxLayer::create(); },
                        {.ownIds = {QVMainLayers::kPboxId}});
    // An overlay with a depth taken from the item detail, not a layer. It opens without a sound
    // because the presentation plays its own effects.
    Navigator::addOverlay<PandraLayer::Args>(
        ScreenId::PandraLayer, [](const PandraLayer::Args& args) { return PandraLayer::create(args); },
        {.guarded = false, .sound = nullptr, .depth = ItemDetail::kPresentationDepth});
}
