#include "startup/TitleScene.h"

eng::Ptr<eng::Scene> TitleScene::scene() {
    eng::Ptr<eng::Scene> scene = eng::Scene::create();
    eng::Ptr<TitleScene> layer(new TitleScene());
    if (!scene || !layer->init()) return nullptr;
    scene->addChild(layer.get());
    return scene;
}
