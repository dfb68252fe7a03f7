// Screens registered for a test: a stand-in title or mini-game scene in place of the real ones.
#pragma once
#include "core/ScreenRegistry.h"
#include "eng/Scene.h"
#include "hub/Navigator.h"

namespace screentest {

using SceneMaker = eng::Ptr<eng::Scene> (*)();

// `make` becomes the scene of `id`; null unregisters it.
inline void setScene(ScreenId id, SceneMaker make) {
    if (make)
        Navigator::addScene(id, make, {.sound = nullptr});
    else
        ScreenRegistry::set(id, {});
}
inline void setTitle(SceneMaker make) {
    setScene(ScreenId::Title, make);
}

} // namespace screentest
