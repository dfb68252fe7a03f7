#include "arena/ArenaScreens.h"

#include "arena/PvpWaitLayer.h"
#include "hub/Navigator.h"

void ArenaScreens::registerAll() {
    Navigator::addLayer(ScreenId::PvpWaitLayer, [] { return PvpWaitLayer::create(); });
}
