#include "guild/GvgTop.h"

eng::Ptr<GvgTop> GvgTop::create() {
    eng::Ptr<GvgTop> layer(new GvgTop());
    return layer->init() ? layer : nullptr;
}
