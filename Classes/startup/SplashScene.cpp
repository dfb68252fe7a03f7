#include "startup/SplashScene.h"

eng::Ptr<eng::Scene> SplashScene::scene() {
    eng::Ptr<eng::Scene> scene = eng::Scene::create();
    eng::Ptr<SplashScene> layer(new SplashScene());
    if (!scene || !layer->init()) return nullptr;
    scene->addChild(layer.get());
    return scene;
}
