/*
 * Wraps a layer in a fresh scene, passing a failed layer on as null.
 */
#include "core/SceneHolding.h"

eng::Ptr<eng::Scene> sceneHolding(const eng::Ptr<eng::Node>& layer) {
    if (!layer) return nullptr;
    eng::Ptr<eng::Scene> scene = eng::Scene::create();
    if (!scene) return nullptr;
    scene->addChild(layer);
    return scene;
}
