#include "minigames/AdventureGame.h"

#include "core/QVDM.h"

eng::Ptr<eng::Scene> AdventureGame::scene() {
    eng::Ptr<eng::Scene> scene = eng::Scene::create();
    eng::Ptr<AdventureGame> layer = create();
    if (!scene || !layer)
        return nullptr;
    scene->addChild(layer.get());
    return scene;
}

eng::Ptr<AdventureGame> AdventureGame::create() {
    return eng::initialized(new AdventureGame());
}

bool AdventureGame::init() {
    if (!eng::Layer::init())
        return false;
    QVDM::sharedDM()->sceneKind = QVDM::kSceneOther;
    return true;
}
