#include "core/QVHub.h"

#include "core/QVDM.h"
#include "eng/Director.h"

QVHub* QVHub::running() {
    if (QVDM::sharedDM()->sceneKind != QVDM::kSceneHub) return nullptr;
    eng::Director* director = eng::Director::current();
    if (!director || director->isInTransition()) return nullptr;
    eng::Scene* scene = director->getRunningScene();
    if (!scene || !scene->isRunning()) return nullptr;
    return dynamic_cast<QVHub*>(scene->getChildByTag(kHubTag));
}
