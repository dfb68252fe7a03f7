/*
 * Holds the helpers with which the war screens place and animate their elements, switch the music
 * and build the six area buttons. place returns null when there is nothing to add, and fadeIn
 * accepts that null, so the calls can be nested without a check between them.
 */
#include "guild/GvgCommon.h"

#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVSM.h"
#include "core/SpriteMenu.h"
#include "eng/CompositeActions.h"
#include "eng/IntervalActions.h"
#include "guild/QVGuildMenu.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "widgets/SlidingName.h"

namespace {

constexpr const char* kAreaNames[] = {"獣", "魔", "霊", "地", "龍", "無"};
constexpr int kHubMusic = 1;

} // namespace

const char* GvgCommon::areaName(int area) {
    // Areas count from 1 and the array from 0: area 1 reads entry 0, while 0 and 7 give the empty
    // text.
    return area >= 1 && area <= 6 ? kAreaNames[area - 1] : "";
}

void GvgCommon::startMusic() {
    if (QVDM::sharedDM()->bgmId == kMusic) return;
    QVSM::stopBackgroundMusic();
    QVSM::playBackgroundMusic("BG06.m4a", kMusic);
}

void GvgCommon::endMusic(const MainScene* hub) {
    // This asks which layer the hub shows now, so it works only if the hub already names the new
    // screen when the old one leaves. Without a hub the id is -1, which matches no war screen.
    const int showing = hub ? hub->getLayerID() : -1;
    if (showing == QVMainLayers::kGvgId || showing == QVMainLayers::kGvgDefenseId) return;
    // The battle that replaces the hub plays its own music.
    if (QVDM::sharedDM()->sceneKind == QVDM::kSceneBattle) return;
    QVSM::stopBackgroundMusic();
    QVSM::playBackgroundMusic("BG01.m4a", kHubMusic);
}

void GvgCommon::slideIn(eng::Node* node, float delay) {
    SlidingName::run(node, {.seconds = 0.2f, .delay = delay});
}

void GvgCommon::fadeIn(eng::Node* node, float delay, float seconds) {
    if (!node) return;
    node->setOpacity(0);
    node->runAction(eng::Sequence::create({eng::DelayTime::create(delay), eng::FadeIn::create(seconds)}));
}

void GvgCommon::openWarTop(MainScene* hub) {
    if (!hub) return;
    Navigator::open(ScreenId::GuildLayer, true, {.direction = -1, .whileBusy = true, .sound = nullptr});
}

std::vector<eng::Ptr<SpriteMenu>> GvgCommon::addAreaButtons(eng::Node* parent, const AreaRows& rows,
                                                            std::function<void(eng::Node*)> onTap) {
    std::vector<eng::Ptr<SpriteMenu>> buttons;
    for (int n = 1; n <= 6; ++n) {
        // Integer division puts two buttons in each row: 1 and 2 give row 0, 5 and 6 give row 2.
        // With buttonY 190 and step 150, row 2 lies at -110.
        const float r = static_cast<float>((n - 1) / 2);
        // The odd button brings the frame of its row, two depths below itself so that it lies
        // behind both buttons.
        if (n % 2 == 1)
            slideIn(place(parent, eng::Sprite::createWithSpriteFrameName("shpv3.011.png"),
                          QV::cpB(50, rows.frameY - rows.step * r), n - 3));
        const std::string name = "gvg/10" + std::to_string(n);
        eng::Ptr<SpriteMenu> button =
            SpriteMenu::create(name + ".png", name + "_o.png", onTap, rows.priority);
        if (place(parent, button, QV::cpB(n % 2 == 1 ? rows.oddX : 200, rows.buttonY - rows.step * r), n - 1,
                  n - 1)) {
            place(button.get(), eng::Sprite::create("gvg/107.png"), {270, 0}, rows.markerDepth);
            slideIn(button.get());
        }
        // A missing button is pushed as null too, so that index n - 1 stays area n.
        buttons.push_back(button);
    }
    return buttons;
}
