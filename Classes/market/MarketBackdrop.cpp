/*
 * Sets a translucent white layer at depth 0 and the button at depth 100, which leaves the depths
 * between for the screen's own content. goBack later finds the layer by kVeilTag alone, so a
 * screen dressed here must not give that tag to another direct child.
 */
#include "market/MarketBackdrop.h"

#include "core/SpriteMenuAtlas.h"
#include "eng/LayerColor.h"
#include "hub/MainScene.h"
#include "hub/QVMainLayers.h"

namespace MarketBackdrop {

void dress(eng::Node* screen, std::function<void(eng::Node*)> back, eng::Vec2 place, int priority) {
    if (!screen) return;
    if (eng::Ptr<eng::LayerColor> white = eng::LayerColor::create({255, 255, 255, 170}))
        screen->addChild(white, 0, kVeilTag);
    if (eng::Ptr<SpriteMenuAtlas> button =
            SpriteMenuAtlas::create("sys.008.png", "sys.008_o.png", std::move(back), priority)) {
        button->setPosition(place);
        screen->addChild(button, 100);
    }
}

void goBack(QVMainLayers* screen, ScreenId id, const ScreenArgs& args) {
    const MainScene* hub = screen ? screen->getHub() : nullptr;
    if (!hub || hub->isBusy()) return;
    if (!Navigator::open(id, args, {.direction = -1, .sound = "SE010.caf"})) return;
    // Reached only after the navigator has accepted; a refused open leaves the screen as it was,
    // layer included.
    screen->removeChildByTag(kVeilTag);
}

} // namespace MarketBackdrop
