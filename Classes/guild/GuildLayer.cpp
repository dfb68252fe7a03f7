#include "guild/GuildLayer.h"

eng::Ptr<GuildLayer> GuildLayer::create() {
    return eng::initialized(new GuildLayer());
}

bool GuildLayer::init() {
    if (!QVMainLayers::init())
        return false;
    setLayerID(kGuildId);
    setTitle("ギルド");
    return true;
}
