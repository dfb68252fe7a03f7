#include "minigames/MinigamesScreens.h"

#include "hub/Navigator.h"
#include "minigames/AdventureGame.h"

void MinigamesScreens::registerAll() {
    Navigator::addScene(ScreenId::AdventureGame, [] { return AdventureGame::scene(); }, {.sound = nullptr});
}
