#include "guild/GuildScreens.h"

#include "guild/GuildLayer.h"
#include "guild/GvgDefense.h"
#include "startup/HubScreens.h"

void GuildScreens::registerAll() {
    HubScreens::set(HubScreens::Screen::GuildLayer,
                    [](int) -> eng::Ptr<QVMainLayers> { return GuildLayer::create(); });
    HubScreens::set(HubScreens::Screen::GvgDefense,
                    [](int) -> eng::Ptr<QVMainLayers> { return GvgDefense::create(); });
}
