/*
 * Finds the hub afresh from the director's running scene on each call, without caching it. The
 * scene kind is tested first, before the stage is looked at.
 */
#include "core/QVHub.h"

#include "core/QVDM.h"
#include "eng/Director.h"
#include "eng/Transition.h"

QVHub* QVHub::running() {
    if (QVDM::sharedDM()->sceneKind != QVDM::kSceneHub) return nullptr;
    eng::Director* director = eng::Director::current();
    if (!director || director->isInTransition()) return nullptr;
    eng::Scene* scene = director->getRunningScene();
    if (!scene || !scene->isRunning()) return nullptr;
    // Null also when the tagged child is missing or is not a hub.
    return dynamic_cast<QVHub*>(scene->getChildByTag(kHubTag));
}

QVHub* QVHub::current() {
    if (QVHub* hub = running()) return hub;
    if (QVDM::sharedDM()->sceneKind != QVDM::kSceneHub) return nullptr;
    eng::Director* director = eng::Director::current();
    // During a transition the running scene is the transition itself, so the hub sits under its
    // incoming scene.
    auto* transition = director ? dynamic_cast<eng::TransitionScene*>(director->getRunningScene()) : nullptr;
    eng::Scene* scene = transition ? transition->inScene() : nullptr;
    return scene ? dynamic_cast<QVHub*>(scene->getChildByTag(kHubTag)) : nullptr;
}
