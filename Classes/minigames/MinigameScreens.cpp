/*
 * Hands the adventure's factory to the loading scene and swaps in a new hub by cross-fade; when no
 * hub can be made, the running scene stays.
 */
#include "minigames/MinigameScreens.h"

#include "eng/Director.h"
#include "eng/Transition.h"
#include "minigames/AdventureGame.h"
#include "startup/LoadScene.h"
#include "startup/MainScene.h"

void MinigameScreens::registerAll() { LoadScene::setAdventureSceneFactory(&AdventureGame::scene); }

void MinigameScreens::goHub(float seconds) {
    eng::Ptr<eng::Scene> hub = MainScene::scene();
    if (!hub)
        return;
    eng::director().replaceScene(eng::TransitionCrossFade::create(seconds, hub.get()).get());
}
