/*
 * Builds the hub's scene and, once its transition has ended, lets QVDelegate deal with a kept
 * purchase.
 */
#include "startup/MainScene.h"

#include "core/QVDM.h"
#include "core/QVDelegate.h"
#include "eng/Director.h"

eng::Ptr<eng::Scene> MainScene::scene() {
    eng::Ptr<eng::Scene> scene = eng::Scene::create();
    eng::Ptr<MainScene> hub(new MainScene());
    if (!scene || !hub->init()) return nullptr;
    // Set only after init succeeds, so a failed creation leaves the scene kind unchanged.
    QVDM::sharedDM()->sceneKind = QVDM::kSceneHub;
    scene->addChild(hub.get(), 0, kHubTag);
    return scene;
}

void MainScene::postNotificationAll() { eng::director().getNotificationCenter().post(kEventEntry); }

void MainScene::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    // Deferred through the scheduler, outside the transition's callback.
    scheduleOnce("keptPurchase", [](float) { QVDelegate::handKeptPurchase(); }, 0);
}

eng::Node* MainScene::getLayer() const { return getChildByTag(50); }
