#include "guild/GuildLayer.h"

eng::Ptr<GuildLayer> GuildLayer::create() {
    eng::Ptr<GuildLayer> layer(new GuildLayer());
    return layer->init() ? layer : nullptr;
}

bool GuildLayer::init() {
    if (!QVMainLayers::init())
        return false;
    setLayerID(kGuildId);
    setTitle("ギルド");
    return true;
}
