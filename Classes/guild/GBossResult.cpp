/*
 * Fills a popup with a looping picture and a line of text a moment after it opens. onFirstEnter
 * schedules setDisp, which adds both under fixed tags, and onClose uses those tags to take them
 * away before the base class closes.
 */
#include "guild/GBossResult.h"

#include "core/QV.h"
#include "eng/Animate.h"
#include "eng/Animation.h"
#include "eng/CompositeActions.h"
#include "eng/IntervalActions.h"
#include "eng/Sprite.h"

namespace {

constexpr const char* kStrip = "gldb/270.png";
constexpr int kFrames = 8;
constexpr float kFrameSize = 200;
constexpr float kFrameSeconds = 0.2f;
constexpr eng::Color3B kGrey{80, 80, 80};

} // namespace

eng::Ptr<GBossResult> GBossResult::create() {
    eng::Ptr<GBossResult> popup(new GBossResult());
    if (!popup->init()) return nullptr;
    popup->touchPriority = -133;
    popup->title = kTitle;
    popup->popupHeight = 400;
    return popup;
}

void GBossResult::onFirstEnter() {
    PopupView::onFirstEnter();
    scheduleOnce(
        "gboss-result-disp", [this](float) { setDisp(); }, kShowDelay);
}

void GBossResult::setDisp() {
    setAnime();
    if (auto text = QV::MakeLabel(kText, 30, QV::cp(0, -200), kGrey, 1)) {
        text->setDimensions({480, 220});
        addChild(text.get(), 2, kTextTag);
    }
}

void GBossResult::setAnime() {
    // The first cell is shown at once as a still, so the picture is there even if the animation
    // cannot be made.
    eng::Ptr<eng::Sprite> strip = eng::Sprite::create(kStrip, eng::Rect(0, 0, kFrameSize, kFrameSize));
    if (!strip) return;
    strip->setPosition(QV::cp(0, 50));
    strip->setOpacity(0);
    strip->runAction(eng::FadeIn::create(0.1f));
    // Eight cells of 0.2 seconds make a loop of 1.6 seconds.
    if (eng::Ptr<eng::Animation> cells =
            eng::Animation::createWithCells(kStrip, {kFrameSize, kFrameSize}, kFrames, kFrameSeconds))
        if (eng::Ptr<eng::Animate> play = eng::Animate::create(cells.get()))
            strip->runAction(eng::RepeatForever::create(play));
    addChild(strip.get(), 1, kAnimeTag);
}

void GBossResult::onClose() {
    // A close within the first half second comes before setDisp has added either child.
    removeChildByTag(kAnimeTag);
    removeChildByTag(kTextTag);
    PopupView::onClose();
}
