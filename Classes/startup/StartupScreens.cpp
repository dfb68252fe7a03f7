#include "startup/StartupScreens.h"

#include "hub/Navigator.h"
#include "startup/HomeLayer.h"
#include "startup/InnLayer.h"
#include "startup/TitleScene.h"
#include "startup/VisitedLayer.h"

void StartupScreens::registerAll() {
    Navigator::addScene(ScreenId::Title, [] { return TitleScene::scene(); },
                        {.sound = nullptr, .fadeSeconds = 0.3f});
    Navigator::addLayer(ScreenId::Home, [] { return HomeLayer::create(); },
                        {.ownIds = {QVMainLayers::kHomeId}});
    Navigator::addLayer(ScreenId::Visited, [] { return VisitedLayer::create(); });
    Navigator::addLayer(ScreenId::Inn, [] { return InnLayer::create(); });
}
