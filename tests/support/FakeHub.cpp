/*
 * Builds a scene that owns a new FakeHub under kHubTag; the pointer handed back through hub is
 * only borrowed.
 */
#include "support/FakeHub.h"

#include "core/QVDM.h"

eng::Ptr<eng::Scene> FakeHub::scene(FakeHub** hub) {
    eng::Ptr<eng::Scene> scene = eng::Scene::create();
    eng::Ptr<FakeHub> node(new FakeHub());
    node->init();
    scene->addChild(node.get(), 0, kHubTag);
    QVDM::sharedDM()->sceneKind = QVDM::kSceneHub;
    if (hub) *hub = node.get();
    return scene;
}
