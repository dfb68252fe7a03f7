/*
 * Runs a talk in a loop with its delegate: start() or an accepted tap asks for the next step, and
 * the delegate answers by calling back into setTalk, showHighlight or bgSwitch. The first two send
 * the former balloon away and put the new one under the same tag. The waiting_ flag ties this
 * together: a tap sets it, and the timer started with a new text or hand clears it. The delegate
 * has to be set before start() and is dropped on exit.
 */
#include "core/TalkLayer.h"

#include <algorithm>

#include "core/QV.h"
#include "core/QVSM.h"
#include "core/SmokeObject.h"
#include "eng/Animate.h"
#include "eng/Animation.h"
#include "eng/CompositeActions.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/LayerColor.h"
#include "eng/Sprite.h"

namespace {

constexpr const char* kGuidePicture = "tlk/012.png";
constexpr const char* kBalloonPicture = "tlk/013.png";
constexpr const char* kCursorPicture = "tlk/010.png";
constexpr const char* kHandPicture = "tlk/011.png";
constexpr eng::Color3B kTextColour{80, 80, 80};
constexpr int kGuideDepth = 20;
constexpr int kPuffDepth = 21;
constexpr int kBalloonDepth = 40;
constexpr int kLeavingTag = 11; // a balloon on its way out no longer answers to kBalloonTag

eng::Ptr<eng::FiniteTimeAction> backOutScale(float seconds, float scale) {
    return eng::EaseAction::create(eng::EaseKind::BackOut, eng::ScaleTo::create(seconds, scale));
}

eng::Ptr<eng::FiniteTimeAction> hopInPlace(float seconds, float height) {
    return eng::JumpBy::create(seconds, {0, 0}, height, 1);
}

} // namespace

eng::Ptr<TalkLayer> TalkLayer::create() {
    return eng::initialized(new TalkLayer());
}

void TalkLayer::onEnter() {
    eng::Layer::onEnter();
    // The check keeps a registration made in onFirstEnter from being made twice.
    if (!isTouchRegistered()) registerTouch(touchPriority, true);
}

// Registered ahead of what the build adds, as on every later entry.
void TalkLayer::onFirstEnter() {
    registerTouch(touchPriority, true);
    buildBackground();
}

void TalkLayer::onExit() {
    // Dropped here, so a layer that enters the stage again needs its delegate set anew.
    delegate = nullptr;
    unregisterTouch();
    eng::Layer::onExit();
}

void TalkLayer::buildBackground() {
    // Clamped before the cast because a float outside 0 to 255 has no defined uint8_t value: 300
    // becomes 255 and -5 becomes 0.
    float alpha = std::clamp(dimAlpha, 0.0f, 255.0f);
    eng::Ptr<eng::LayerColor> dim = eng::LayerColor::create({0, 0, 0, static_cast<uint8_t>(alpha)});
    addChild(dim.get(), 0, kDimTag);

    if (eng::Ptr<eng::Sprite> guide = eng::Sprite::create(kGuidePicture)) {
        guide->setPosition(QV::cp(140, 0));
        guide->setOpacity(0);
        guide->setScale(0);
        guide->runAction(eng::Spawn::create({eng::FadeIn::create(0.3f), backOutScale(0.3f, 1)}));
        // Runs beside the entrance above. Both hops end where they began, so the 7.8 s loop never
        // drifts: a 5 point dip, then a 15 point rise.
        guide->runAction(
            eng::RepeatForever::create(eng::Sequence::create({hopInPlace(1.8f, -5), hopInPlace(6, 15)})));
        addChild(guide.get(), kGuideDepth, kGuideTag);
    }

    eng::Ptr<SmokeObject> puffs = SmokeObject::create(QV::cp(140, 0), 8, 0.04f, {300, 250});
    addChild(puffs.get(), kPuffDepth);
}

void TalkLayer::start() {
    if (!delegate) return;
    QVSM::playEffect("SE011.caf");
    delegate->nextTalk(this);
}

bool TalkLayer::onTouchBegan(eng::Touch&) {
    // A tap during the wait is still claimed, so it does not reach the layers below.
    if (waiting_) return true;
    QVSM::playEffect("SE009.caf");
    // Set before the delegate is asked, so its answer can start the timer that clears the flag.
    waiting_ = true;
    eng::Ptr<TalkLayer> keep(this); // the delegate may remove this layer
    if (delegate) delegate->nextTalk(this);
    return true;
}

void TalkLayer::dismissCurrent() {
    eng::Node* current = getChildByTag(kBalloonTag);
    if (!current) return;
    // Retagged before the new balloon is added: for 0.1 s both are children, and a lookup of
    // kBalloonTag must find the new one.
    current->setTag(kLeavingTag);
    current->runAction(eng::Sequence::create({
        eng::Spawn::create({eng::ScaleTo::create(0.1f, 0), eng::MoveBy::create(0.1f, {30, 30})}),
        eng::RemoveSelf::create(),
    }));
}

void TalkLayer::waitThenReady() {
    waiting_ = true;
    scheduleOnce(
        "ready", [this](float) { waiting_ = false; }, kReadyDelay);
}

void TalkLayer::setTalk(std::string_view text) {
    waitThenReady();
    dismissCurrent();

    eng::Ptr<eng::Sprite> balloon = eng::Sprite::create(kBalloonPicture);
    if (!balloon) balloon = eng::Sprite::create(); // the text still shows without its picture
    // Starts 30 points right of and above its resting place; the MoveBy below brings it there
    // while it grows from 0.6 to 1.
    balloon->setPosition(QV::cp(30, -230));
    balloon->setOpacity(0);
    balloon->setScale(0.6f);
    balloon->runAction(eng::Spawn::create({
        eng::FadeIn::create(0.2f),
        eng::EaseAction::create(eng::EaseKind::BounceOut, eng::ScaleTo::create(0.2f, 1)),
        eng::MoveBy::create(0.2f, {-30, -30}),
    }));

    if (eng::Ptr<eng::LabelTTF> label = QV::MakeLabel(text, 30, {317, 130}, kTextColour, 1)) {
        label->setDimensions({490, 250});
        label->setOpacity(0);
        label->runAction(eng::FadeIn::create(0.3f));
        balloon->addChild(label.get(), 1);
    }

    if (eng::Ptr<eng::Sprite> cursor = eng::Sprite::create(kCursorPicture, {0, 0, 51, 87})) {
        cursor->setPosition(570, 70);
        cursor->setOpacity(0);
        if (eng::Ptr<eng::Animation> frames =
                eng::Animation::createWithCells(kCursorPicture, {51, 87}, 3, 0.1f))
            cursor->runAction(eng::RepeatForever::create(eng::Animate::create(frames.get())));
        // A second action beside the endless frame loop: the cursor stays hidden for 0.3 s, then
        // fades in with one hop.
        cursor->runAction(eng::Sequence::create({
            eng::DelayTime::create(0.3f),
            eng::Spawn::create({eng::FadeIn::create(0.3f), hopInPlace(0.3f, 20)}),
        }));
        balloon->addChild(cursor.get(), 2);
    }

    addChild(balloon.get(), kBalloonDepth, kBalloonTag);
}

void TalkLayer::showHighlight(eng::Vec2 point) {
    // The wait and the dismissal come before the picture check, so with the hand picture missing
    // the old balloon still goes and taps count again.
    waitThenReady();
    dismissCurrent();
    eng::Ptr<eng::Sprite> hand = eng::Sprite::create(kHandPicture);
    if (!hand) return;
    hand->setPosition(point);
    hand->runAction(eng::RepeatForever::create(
        eng::Sequence::create({hopInPlace(1.5f, 20), hopInPlace(0.6f, 10), hopInPlace(0.3f, 6)})));
    addChild(hand.get(), kBalloonDepth, kBalloonTag);
}

void TalkLayer::bgSwitch() {
    // The dim decides for both, because buildBackground adds it unconditionally while the guide
    // depends on her picture.
    if (getChildByTag(kDimTag)) {
        removeChildByTag(kDimTag);
        removeChildByTag(kGuideTag);
        return;
    }
    buildBackground();
}
