/*
 * Registers two dungeon screens with the Navigator, filling the wait from the departure's reply,
 * dungeon before log because the dungeon loads the log's texts.
 */
#include "dungeon/DungeonScreens.h"

#include "dungeon/DungLayer.h"
#include "dungeon/DungWait.h"
#include "hub/Navigator.h"

void DungeonScreens::registerAll() {
    Navigator::addLayer(ScreenId::DungLayer, [] { return DungLayer::create(); });
    Navigator::addLayer<eng::JsonValue>(ScreenId::DungWait, [](const eng::JsonValue& departure) {
        eng::Ptr<DungWait> wait = DungWait::create();
        if (!wait)
            return wait;
        wait->setDung(departure["dun"]);
        wait->setDlog(departure["dog"]);
        return wait;
    });
}
