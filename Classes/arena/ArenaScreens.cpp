/*
 * Gives the navigator a factory for each of three arena screens, so a screen is built when its
 * factory runs, not here.
 */
#include "arena/ArenaScreens.h"

#include "arena/PvpMypageLayer.h"
#include "arena/PvpShopLayer.h"
#include "arena/PvpWaitLayer.h"
#include "hub/Navigator.h"

void ArenaScreens::registerAll() {
    Navigator::addLayer(ScreenId::PvpWaitLayer, [] { return PvpWaitLayer::create(); });
    Navigator::addLayer(ScreenId::PvpMypageLayer, [] { return PvpMypageLayer::create(); });
    Navigator::addLayer(ScreenId::PvpShopLayer, [] { return PvpShopLayer::create(); });
}
