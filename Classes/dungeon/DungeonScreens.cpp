#include "dungeon/DungeonScreens.h"

#include "core/DungWaitArgs.h"
#include "dungeon/DungLayer.h"
#include "dungeon/DungWait.h"
#include "hub/Navigator.h"

void DungeonScreens::registerAll() {
    Navigator::addLayer(ScreenId::DungLayer, [] { return DungLayer::create(); });
    Navigator::addLayer<DungWaitArgs>(ScreenId::DungWait, [](const DungWaitArgs& args) {
        eng::Ptr<DungWait> wait = DungWait::create();
        if (wait) {
            wait->setDung(args.dung);
            wait->setDlog(args.dlog);
        }
        return wait;
    });
}
