#include "dungeon/DungWait.h"

eng::Ptr<DungWait> DungWait::create() {
    eng::Ptr<DungWait> layer(new DungWait());
    return layer->init() ? layer : nullptr;
}
