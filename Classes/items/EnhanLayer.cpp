/*
 * Plays the timed animation of one enhancement result, then removes itself and refreshes the
 * ShopEnhan screen. onFirstEnter starts separate sequences on the hammer, the piece and the sign,
 * which share no clock and stay in step only through their wait times. The sign's sequence brings
 * in the letters and smoke of the outcome and ends in goFinish. A touch schedules goFinish as
 * well, so it can be reached twice, and finished_ lets only the first call through.
 */
#include "items/EnhanLayer.h"

#include "core/QV.h"
#include "core/QVSM.h"
#include "core/SmokeObject.h"
#include "core/TouchOrder.h"
#include "eng/CompositeActions.h"
#include "eng/Ease.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/LayerColor.h"
#include "items/ShopEnhan.h"
#include "shared/ShopArt.h"

namespace {

using Steps = std::vector<eng::Ptr<eng::FiniteTimeAction>>;

eng::Ptr<eng::ActionInterval> ease(eng::EaseKind kind, const eng::Ptr<eng::ActionInterval>& action) {
    return eng::EaseAction::create(kind, action);
}
eng::Ptr<eng::FiniteTimeAction> wait(float seconds) {
    return eng::DelayTime::create(seconds);
}
// Turns a member function into a sequence step. The step holds the layer weakly and is skipped if
// the layer has gone by then.
eng::Ptr<eng::FiniteTimeAction> call(EnhanLayer* layer, void (EnhanLayer::*step)()) {
    return eng::CallFunc::create([self = eng::WeakPtr<EnhanLayer>(layer), step] {
        if (EnhanLayer* me = self.get()) (me->*step)();
    });
}
// Only the pointer to the name is kept, so the string must outlive the action; the literals passed
// here do.
eng::Ptr<eng::FiniteTimeAction> sound(EnhanLayer* layer, const char* name) {
    return eng::CallFuncN::create([self = eng::WeakPtr<EnhanLayer>(layer), name](eng::Node* node) {
        if (EnhanLayer* me = self.get()) me->playEffect(node, name);
    });
}

} // namespace

eng::Ptr<EnhanLayer> EnhanLayer::create(ShopEnhan* screen, QVEnhanLayerType type) {
    eng::Ptr<EnhanLayer> layer(new EnhanLayer());
    if (!layer->init()) return nullptr;
    layer->screen_ = eng::WeakPtr<ShopEnhan>(screen);
    layer->type_ = type;
    return layer;
}

void EnhanLayer::onEnter() {
    eng::Layer::onEnter();
    // onExit drops the registration, so a later entry has to renew it; the test avoids registering
    // twice.
    if (!isTouchRegistered()) registerTouch(TouchOrder::kPresentation, true);
}

void EnhanLayer::onExit() {
    unregisterTouch();
    eng::Layer::onExit();
}

void EnhanLayer::playEffect(eng::Node*, const char* name) {
    if (name) QVSM::playEffect(name);
}

void EnhanLayer::onFirstEnter() {
    registerTouch(TouchOrder::kPresentation, true); // ahead of what the build adds, as on later entries
    if (eng::Ptr<eng::LayerColor> dim = eng::LayerColor::create({0, 0, 0, 170})) addChild(dim.get(), 1);
    if (eng::Ptr<eng::Sprite> hammer = ShopArt::picture("she.002.png")) {
        hammer->setScale(0);
        hammer->setPosition(QV::cp(60, 100));
        // The hammer appears by 0.4 s, swings back until 1.1 s, strikes until 1.4 s and has shrunk
        // away at 1.7 s, just when the sign's wait ends. A Spawn lasts as long as its longest
        // part, so the strike takes 0.3 s although its turn takes 0.2 s.
        hammer->runAction(eng::Sequence::create(
            {wait(0.1f), ease(eng::EaseKind::BounceOut, eng::ScaleTo::create(0.3f, 1)),
             sound(this, "SE034.caf"),
             eng::Spawn::create({ease(eng::EaseKind::BackInOut, eng::MoveTo::create(0.4f, QV::cp(140, 230))),
                                 ease(eng::EaseKind::BackInOut, eng::RotateTo::create(0.4f, 90))}),
             eng::Spawn::create({eng::JumpBy::create(0.3f, {10, 10}, 40, 1),
                                 ease(eng::EaseKind::BackOut, eng::RotateBy::create(0.3f, 60))}),
             eng::Spawn::create({ease(eng::EaseKind::BackInOut, eng::MoveBy::create(0.3f, {-150, -230})),
                                 eng::RotateBy::create(0.2f, -200)}),
             wait(0.1f), ease(eng::EaseKind::BackIn, eng::ScaleTo::create(0.2f, 0))}));
        addChild(hammer.get(), 5);
    }
    if (eng::Ptr<eng::Sprite> piece = ShopArt::picture("she.003.png")) {
        piece->setScale(0);
        piece->setPosition(QV::cp(-80, -100));
        // The waits put the sound and the smoke at 0.1 + 0.3 + 0.9 = 1.3 s, within the hammer's
        // strike from 1.1 to 1.4 s. Changing a hammer duration before the strike means changing
        // the 0.9 s here too. The piece is gone at 1.7 s, like the hammer.
        piece->runAction(
            eng::Sequence::create({wait(0.1f), ease(eng::EaseKind::BounceOut, eng::ScaleTo::create(0.3f, 1)),
                                   wait(0.9f), sound(this, "SE033.caf"), call(this, &EnhanLayer::setSmoke),
                                   ease(eng::EaseKind::BounceOut, eng::MoveBy::create(0.2f, {-10, -40})),
                                   ease(eng::EaseKind::BackIn, eng::ScaleTo::create(0.2f, 0))}));
        addChild(piece.get(), 4);
    }
    if (eng::Ptr<eng::Sprite> sign = ShopArt::picture("she.004.png")) {
        sign->setOpacity(0);
        // Starts upside down, so that the relative turn of -180 in turnIn leaves the sign upright
        // at 0.
        sign->setRotation(180);
        const auto turnIn = eng::Spawn::create(
            {eng::FadeIn::create(0.2f), ease(eng::EaseKind::BackOut, eng::RotateBy::create(0.3f, -180))});
        if (type_ == QVEnhanLayerTypeSuccess) {
            sign->setPosition(QV::cp(0, 0));
            // The letters start at 1.7 s together with the sign's turn, the sparkles follow at 2.0
            // s, and goFinish runs at 3.15 s. Of the three sprites only the sign calls goFinish,
            // so this sequence must keep it as its last step.
            sign->runAction(eng::Sequence::create({wait(1.7f), call(this, &EnhanLayer::setSuccess), turnIn,
                                                   call(this, &EnhanLayer::setKira), wait(0.8f),
                                                   ease(eng::EaseKind::BackIn, eng::ScaleTo::create(0.2f, 0)),
                                                   wait(0.15f), call(this, &EnhanLayer::goFinish)}));
        } else {
            sign->setPosition(QV::cp(0, -60));
            // After the turn the sign tilts by 10, pauses, then drops by 30 more under the smoke,
            // to 40 in all. The extra steps make this branch end at 3.55 s, 0.4 s later than
            // success.
            sign->runAction(eng::Sequence::create(
                {wait(1.7f), call(this, &EnhanLayer::setFailure), turnIn, wait(0.1f),
                 eng::RotateBy::create(0.1f, 10), wait(0.1f), call(this, &EnhanLayer::setSmoke2),
                 ease(eng::EaseKind::ExponentialIn, eng::RotateBy::create(0.1f, 30)), wait(0.8f),
                 ease(eng::EaseKind::BackIn, eng::ScaleTo::create(0.2f, 0)), wait(0.15f),
                 call(this, &EnhanLayer::goFinish)}));
        }
        addChild(sign.get(), 4);
    }
}

// Common builder of the smoke and sparkle effects: picture and rotation are set before the object
// joins the layer. If it cannot be created the effect is left out and the animation goes on.
void EnhanLayer::smoke(eng::Vec2 at, int puffs, float interval, eng::Size box, const char* picture,
                       float turn, int depth) {
    eng::Ptr<SmokeObject> puff = SmokeObject::create(at, puffs, interval, box);
    if (!puff) return;
    puff->imageFile = picture;
    puff->setRotation(turn);
    addChild(puff.get(), depth);
}

void EnhanLayer::setSmoke() {
    // Centred 70 below the piece's starting place and drawn at depth 3, behind the piece at depth
    // 4.
    smoke(QV::cp(-80, -170), 8, 0.01f, {300, 80}, "sys/100.png", 360, 3);
}
void EnhanLayer::setSmoke2() {
    // Centred where the failure sign stands, at depth 10, so it covers the sign at depth 4.
    smoke(QV::cp(0, -60), 16, 0.01f, {350, 300}, "sys/100.png", 360, 10);
}
void EnhanLayer::setKira() {
    smoke(QV::cp(0, 0), 13, 0.03f, {250, 400}, "itm/091.png", 0, 30);
}

void EnhanLayer::setSuccess() {
    QVSM::playEffect("SE035.caf");
    const struct {
        const char* frame;
        // The second letter waits 0.2 s, the time the first one takes to spin in, so they land one
        // after the other.
        float x, delay;
    } letters[] = {{"ite.101.png", -120, 0}, {"ite.102.png", 120, 0.2f}};
    for (const auto& l : letters) {
        eng::Ptr<eng::Sprite> letter = ShopArt::picture(l.frame);
        if (!letter) continue;
        letter->setOpacity(0);
        letter->setScale(3);
        // Each letter shrinks from 3 past its final size to 0.6 while it fades in and turns once,
        // then springs back to 1.
        letter->runAction(eng::Sequence::create(
            {wait(l.delay), sound(this, "mozi.caf"),
             eng::Spawn::create({eng::FadeIn::create(0.2f), eng::RotateBy::create(0.2f, 360),
                                 eng::ScaleTo::create(0.2f, 0.6f)}),
             ease(eng::EaseKind::BackOut, eng::ScaleTo::create(0.4f, 1))}));
        ShopArt::add(this, letter, QV::cpT(l.x, 220), 50);
    }
}

void EnhanLayer::setFailure() {
    QVSM::playEffect("SE036.caf");
    if (eng::Ptr<eng::Sprite> first = ShopArt::picture("ite.103.png")) {
        first->setOpacity(0);
        first->runAction(eng::FadeIn::create(0.6f));
        ShopArt::add(this, first, QV::cpT(-110, 140), 50);
    }
    if (eng::Ptr<eng::Sprite> second = ShopArt::picture("ite.104.png")) {
        second->setOpacity(0);
        // The second letter fades in with the first, hangs for 0.3 s, then slips 30 right and 30
        // down with a tilt of 20, while the first stays in place.
        second->runAction(eng::Sequence::create(
            {eng::FadeIn::create(0.6f), wait(0.3f),
             ease(eng::EaseKind::BounceOut, eng::Spawn::create({eng::JumpBy::create(0.3f, {30, -30}, 5, 1),
                                                                eng::RotateBy::create(0.3f, 20)}))}));
        ShopArt::add(this, second, QV::cpT(110, 140), 50);
    }
}

bool EnhanLayer::onTouchBegan(eng::Touch&) {
    // The first touch ends the presentation a little later; further touches do not postpone it.
    if (!finishing_) {
        // Set before scheduling, so later touches cannot restart the delay. The sign's sequence
        // keeps running and may still finish first.
        finishing_ = true;
        scheduleOnce(
            "finish", [this](float) { goFinish(); }, kTapFinishDelay);
    }
    return true;
}

void EnhanLayer::goFinish() {
    // Stops the later of the two calls, from the touch or from the sign, from refreshing the
    // screen a second time.
    if (finished_) return;
    finished_ = true;
    // Removal may release the last other reference to the layer; this one keeps it alive until the
    // function returns.
    eng::Ptr<EnhanLayer> keep(this);
    eng::WeakPtr<ShopEnhan> screen = screen_;
    removeFromParent();
    // Refreshes only after the layer has left its parent, and not at all if the screen has gone.
    if (ShopEnhan* s = screen.get()) s->refreshAll();
}
