#include "guild/GuildScreens.h"

#include "guild/GuildLayer.h"
#include "guild/GvgDefense.h"
#include "hub/Navigator.h"

void GuildScreens::registerAll() {
    // A guild screen showing opens a new one.
    Navigator::addLayer(ScreenId::GuildLayer, [] { return GuildLayer::create(); });
    Navigator::addLayer(ScreenId::GvgDefense, [] { return GvgDefense::create(); });
}
