#include "minigames/MinigamesScreens.h"

#include "eng/Director.h"
#include "eng/Transition.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "minigames/AdventureGame.h"
#include "minigames/EscapeGame.h"

namespace {
constexpr float kEscapeFade = 0.2f;
}

void MinigamesScreens::registerAll() {
    Navigator::addScene(ScreenId::AdventureGame, [] { return AdventureGame::scene(); }, {.sound = nullptr});
    // No screen of the game opens it; it is registered so that it can be reached by id.
    Navigator::addScene(ScreenId::EscapeGame, [] { return EscapeGame::scene(); },
                        {.sound = nullptr, .fadeSeconds = kEscapeFade});
}

void MinigamesScreens::goHub(float seconds) {
    eng::Ptr<eng::Scene> hub = MainScene::scene();
    if (!hub) return;
    eng::director().replaceScene(eng::TransitionCrossFade::create(seconds, hub));
}
