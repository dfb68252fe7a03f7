#include "guild/GvgDefense.h"

eng::Ptr<GvgDefense> GvgDefense::create() {
    eng::Ptr<GvgDefense> layer(new GvgDefense());
    return layer->init() ? layer : nullptr;
}

bool GvgDefense::init() {
    if (!QVMainLayers::init())
        return false;
    setLayerID(kGvgDefenseId);
    setTitle("ギルド対抗戦");
    return true;
}
