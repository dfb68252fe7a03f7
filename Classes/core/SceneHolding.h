// Every full-screen layer is shown in a scene of its own; the scene is made here once.
#pragma once
#include "eng/Scene.h"

// A new engine scene holding `layer`, or null when the layer is null (its init failed) or the
// scene could not be made, so a layer's scene() is `return sceneHolding(create());`.
eng::Ptr<eng::Scene> sceneHolding(const eng::Ptr<eng::Node>& layer);
