#include "arena/ArenaScreens.h"

#include "arena/PvpMypageLayer.h"
#include "arena/PvpWaitLayer.h"
#include "startup/HubScreens.h"

void ArenaScreens::registerAll() {
    HubScreens::set(HubScreens::Screen::PvpWaitLayer,
                    [](int) -> eng::Ptr<QVMainLayers> { return PvpWaitLayer::create(); });
    HubScreens::set(HubScreens::Screen::PvpMypageLayer,
                    [](int) -> eng::Ptr<QVMainLayers> { return PvpMypageLayer::create(); });
}
