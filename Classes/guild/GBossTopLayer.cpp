#include "guild/GBossTopLayer.h"

eng::Ptr<GBossTopLayer> GBossTopLayer::create() {
    eng::Ptr<GBossTopLayer> layer(new GBossTopLayer());
    return layer->init() ? layer : nullptr;
}
