#include "guild/GvgDefense.h"

eng::Ptr<GvgDefense> GvgDefense::create() {
    return eng::initialized(new GvgDefense());
}

bool GvgDefense::init() {
    if (!QVMainLayers::init())
        return false;
    setLayerID(kGvgDefenseId);
    setTitle("ギルド対抗戦");
    return true;
}
