/*
 * Plays a timed scene of a boss being struck and then has the raid room refresh. Entering the
 * stage starts play once, provided the room has been set; play builds a dark layer with a band, a
 * clipped window, the boss, flashes and the damage number, each running its own action from the
 * same start. The pieces do not wait for one another, so they agree only through their delays, and
 * a change to one usually means changing others. The dark layer's sequence ends the show by
 * calling finish.
 */
#include "guild/GBossAttack.h"

#include <string>

#include "core/QV.h"
#include "core/QVSM.h"
#include "eng/ClippingNode.h"
#include "eng/CompositeActions.h"
#include "eng/Ease.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/LabelBMFont.h"
#include "eng/Weak.h"
#include "guild/GBossRoomLayer.h"
#include "shared/QVEBH.h"

namespace {

constexpr const char* kBand = "bos/002.png";
// Shared by the slash and both flashes so that they meet at one point; it counts from the middle
// of the window.
constexpr eng::Vec2 kStrike{0, -20};

using Actions = std::vector<eng::Ptr<eng::FiniteTimeAction>>;

// The band and the window's stencil open from a line, stay, and close again.
eng::Ptr<eng::Action> openAndClose() {
    // Takes 0.2 + 0.2 + 2.1 + 0.15 = 2.65 seconds, so the band has closed before the dark layer
    // ends the show at 2.85. The sprite must start with a vertical scale of 0.
    return eng::Sequence::create(
        {eng::DelayTime::create(0.2f),
         eng::EaseAction::create(eng::EaseKind::BackIn, eng::ScaleTo::create(0.2f, 1, 1)),
         eng::DelayTime::create(2.1f),
         eng::EaseAction::create(eng::EaseKind::BounceOut, eng::ScaleTo::create(0.15f, 1, 0))});
}

// A flash that grows out of the strike point after `delay` and goes.
eng::Ptr<eng::Sprite> flash(const char* file, float delay) {
    eng::Ptr<eng::Sprite> f = eng::Sprite::create(file);
    if (!f) return f;
    f->setPosition(kStrike);
    // Scale 0 keeps the flash unseen during its delay.
    f->setScale(0);
    f->setBlendMode(eng::BlendMode::Additive);
    f->runAction(
        eng::Sequence::create({eng::DelayTime::create(delay),
                               eng::EaseAction::create(eng::EaseKind::BackIn, eng::ScaleTo::create(0.2f, 10)),
                               eng::RemoveSelf::create()}));
    return f;
}

} // namespace

eng::Ptr<GBossAttack> GBossAttack::create(int bossId, int damage) {
    eng::Ptr<GBossAttack> layer(new GBossAttack());
    if (!layer->init()) return nullptr;
    layer->bossId_ = bossId;
    layer->damage_ = damage;
    return layer;
}

void GBossAttack::goSound1() {
    QVSM::playEffect("SE039.caf");
}
void GBossAttack::goSound2() {
    QVSM::playEffect("SE057.caf");
}
void GBossAttack::goSound3() {
    QVSM::playEffect("SE060.caf");
}
void GBossAttack::goSound4() {
    QVSM::playEffect("SE056.caf");
}

void GBossAttack::onEnter() {
    eng::Layer::onEnter();
    registerTouch(kTouchPriority, true);
    // The room must be set before the layer is added, since this is where the show starts. The
    // flag keeps a second entry from building it all again.
    if (!played_ && room.get()) play();
}

void GBossAttack::onExit() {
    unregisterTouch();
    eng::Layer::onExit();
}

void GBossAttack::play() {
    played_ = true;
    dark_ = eng::LayerColor::create({0, 0, 0, 0});
    if (!dark_) return;
    addChild(dark_.get(), 0);
    // This sequence sets the length of the show: 0.15 + 2.5 + 0.2 = 2.85 seconds, the value of
    // kSeconds. The two have to change together.
    dark_->runAction(eng::Sequence::create(
        {eng::FadeTo::create(0.15f, 100), eng::CallFunc::create(eng::weakCall(this, &GBossAttack::goSound1)),
         eng::DelayTime::create(2.5f), eng::FadeTo::create(0.2f, 0),
         eng::CallFunc::create(eng::weakCall(this, &GBossAttack::finish))}));

    if (eng::Ptr<eng::Sprite> band = eng::Sprite::create(kBand)) {
        band->setPosition(QV::cp(0, 0));
        band->setScaleY(0);
        band->runAction(openAndClose());
        dark_->addChild(band.get(), 0);
    }
    // The stencil uses the band's picture and the same action, so the window opens and shuts
    // exactly with the band behind it.
    eng::Ptr<eng::Sprite> stencil = eng::Sprite::create(kBand);
    eng::Ptr<eng::ClippingNode> window = eng::ClippingNode::create();
    if (!window) return;
    if (stencil) {
        stencil->setScaleY(0);
        stencil->runAction(openAndClose());
        window->setStencil(stencil);
    }
    window->setAlphaThreshold(0);
    window->setPosition(QV::cp(0, 0));
    dark_->addChild(window.get(), 1);

    if (eng::Ptr<eng::Sprite> boss = QV::spriteEnemy(bossId_)) {
        boss->setOpacity(0);
        // The boss is fully visible at 0.4 seconds and the blow lands at 0.7. The two ScaleBy
        // steps multiply, leaving 0.9 * 1.3 = 1.17 across and 1.4 * 0.8 = 1.12 up, so the closing
        // ScaleTo is what brings it back to 1. It has faded out at 1.9 seconds.
        boss->runAction(eng::Sequence::create(
            {eng::DelayTime::create(0.2f), eng::FadeIn::create(0.2f), eng::DelayTime::create(0.3f),
             eng::ScaleBy::create(0.15f, 0.9f, 1.4f), eng::ScaleBy::create(0.1f, 1.3f, 0.8f),
             eng::Spawn::create(
                 {eng::Blink::create(0.2f, 3),
                  eng::EaseAction::create(eng::EaseKind::BounceOut, eng::ScaleTo::create(0.2f, 1))}),
             eng::DelayTime::create(0.55f), eng::FadeOut::create(0.2f)}));
        window->addChild(boss.get(), 3);
    }
    // The sounds fall at 0.7, 0.76 and 0.82 seconds, the first of them as the boss begins to
    // deform.
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.7f), eng::CallFunc::create(eng::weakCall(this, &GBossAttack::goSound2)),
         eng::DelayTime::create(0.06f), eng::CallFunc::create(eng::weakCall(this, &GBossAttack::goSound3)),
         eng::DelayTime::create(0.06f), eng::CallFunc::create(eng::weakCall(this, &GBossAttack::goSound4))}));
    if (eng::Ptr<eng::Sprite> slash = QVEBH::createAnimation("gldb/280.png", 6, kStrike, 0.7f, 180))
        window->addChild(slash.get(), 5);
    if (eng::Ptr<eng::Sprite> f = flash("bat/m08/002.png", 0.9f)) window->addChild(f.get(), 9);
    if (eng::Ptr<eng::Sprite> f = flash("bat/m08/003.png", 1.0f)) window->addChild(f.get(), 10);

    eng::Ptr<eng::Sprite> mark = eng::Sprite::create("bat/015.png");
    // The number is a child of the mark, so without the mark there is no number either.
    if (!mark) return;
    mark->setPosition({80, -80});
    mark->setOpacity(0);
    mark->setCascadeOpacityEnabled(true);
    mark->runAction(eng::Sequence::create(
        {eng::DelayTime::create(1.3f),
         eng::Spawn::create(
             {eng::FadeIn::create(0.2f),
              eng::EaseAction::create(eng::EaseKind::BounceOut, eng::MoveBy::create(0.2f, {-50, -30}))})}));
    window->addChild(mark.get(), 100);
    if (eng::Ptr<eng::LabelBMFont> number = eng::LabelBMFont::create(std::to_string(damage_), "damage.fnt")) {
        number->setAnchorPoint({0, 0.5f});
        number->setPosition({50, 80});
        number->setOpacity(0);
        // The turn runs while the number is still invisible: it serves as a delay of 1.4 seconds
        // and leaves the number tilted by 20 degrees. The number then fades in with one hop of
        // height 50 that lands where it began, 0.1 seconds after the mark started to appear.
        number->runAction(eng::Sequence::create(
            {eng::RotateBy::create(1.4f, -20),
             eng::Spawn::create({eng::FadeIn::create(0.2f), eng::JumpBy::create(0.2f, {0, 0}, 50, 1)})}));
        mark->addChild(number.get(), 1);
    }
}

// The room is reached through its weak pointer, so one closed in the meantime is skipped. Removal
// comes last because it may release this layer.
void GBossAttack::finish() {
    if (dark_) dark_->removeAllChildren();
    if (GBossRoomLayer* r = room.get()) r->getCheck();
    removeFromParent();
}
