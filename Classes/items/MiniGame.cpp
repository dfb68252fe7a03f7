/*
 * Runs three buttons through an endless cycle of waiting, wobbling, showing a beast and being
 * tapped. The methods hand each button on to one another through actions: TBrunAction ends in
 * TBpopupMob, which enables the button, and TBtapOn ends in TBrunAction again. A button's state
 * lies in its enabled flag and in the tag of its beast child, so the layer keeps no fields for it.
 */
#include "items/MiniGame.h"

#include <cmath>

#include "core/QV.h"
#include "core/QVSM.h"
#include "core/SmokeObject.h"
#include "core/SpriteMenuAtlas.h"
#include "eng/CompositeActions.h"
#include "eng/Ease.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/Random.h"
#include "eng/SpriteFrameCache.h"
#include "shared/ShopArt.h"

namespace {

struct Button {
    int tag;
    const char* frame;
    float x;
};
constexpr Button kButtons[] = {{10, "int.110.png", -160}, {11, "int.111.png", 0}, {12, "int.112.png", 160}};

eng::Ptr<eng::ActionInterval> ease(eng::EaseKind kind, const eng::Ptr<eng::ActionInterval>& action) {
    return eng::EaseAction::create(kind, action);
}

// Wraps a step as an action that passes on the button running it. The layer is held weakly, so a
// step that fires after the layer is gone does nothing.
eng::Ptr<eng::FiniteTimeAction> callOn(MiniGame* game, void (MiniGame::*step)(eng::Node*)) {
    return eng::CallFuncN::create([self = eng::WeakPtr<MiniGame>(game), step](eng::Node* button) {
        if (MiniGame* me = self.get()) (me->*step)(button);
    });
}

} // namespace

eng::Ptr<MiniGame> MiniGame::create() {
    eng::Ptr<MiniGame> layer(new MiniGame());
    return layer->init() ? layer : nullptr;
}

MiniGame::MiniGame() : QVMainLayers(kMiniGameId, "暇潰し") {}

bool MiniGame::init() {
    if (!QVMainLayers::init()) return false;
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kSheet);
    return true;
}

void MiniGame::onEnter() {
    QVMainLayers::onEnter();
    for (const Button& b : kButtons) {
        // A button left from an earlier entry is kept, so that entering again does not stack a
        // second one on it.
        if (getChildByTag(b.tag)) continue;
        eng::Ptr<SpriteMenuAtlas> button = SpriteMenuAtlas::create(
            b.frame, b.frame, [this](eng::Node* n) { TBtapOn(n); }, 0);
        if (!button) continue;
        button->setScale(0);
        button->runAction(ease(eng::EaseKind::BackInOut, eng::ScaleTo::create(0.2f, 1)));
        ShopArt::add(this, button, QV::cp(b.x, 30), 30, b.tag);
        TBrunAction(button.get());
    }
}

void MiniGame::onExit() {
    // Ends the running cycles before the sheet goes, so that no beast pops up from a layer that is
    // leaving.
    for (const Button& b : kButtons)
        if (eng::Node* button = getChildByTag(b.tag)) button->stopAllActions();
    eng::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(kSheet);
    QVMainLayers::onExit();
}

void MiniGame::TBrunAction(eng::Node* node) {
    auto* button = dynamic_cast<SpriteMenuAtlas*>(node);
    if (!button) return;
    button->setEnable(false);
    // One draw serves both waits. With 0.5 drawn, t is 1.1 s, and the beast comes after 1.1 + 0.2
    // + 0.2 + 1.1 = 2.6 s. The two turns of 10 and -10 cancel out, leaving the button upright.
    const float t = 0.1f + 2 * static_cast<float>(eng::Random::get().next01());
    button->runAction(eng::Sequence::create(
        {eng::DelayTime::create(t), ease(eng::EaseKind::BounceOut, eng::RotateBy::create(0.2f, 10)),
         ease(eng::EaseKind::BounceOut, eng::RotateBy::create(0.2f, -10)), eng::DelayTime::create(t),
         callOn(this, &MiniGame::TBpopupMob)}));
}

void MiniGame::TBpopupMob(eng::Node* node) {
    auto* button = dynamic_cast<SpriteMenuAtlas*>(node);
    if (!button) return;
    // From here the button takes taps. The beast has no time limit: it stays until a tap starts
    // the next cycle.
    button->setEnable(true);
    button->runAction(eng::Sequence::create({ease(eng::EaseKind::BounceOut, eng::ScaleTo::create(0.1f, 1.1f)),
                                             ease(eng::EaseKind::BackIn, eng::ScaleTo::create(0.2f, 1))}));
    // Picks one of four pictures, 113 to 116: a draw of 0.6 gives floor(2.4) = 2, hence 115.
    const int kind = 113 + static_cast<int>(std::floor(4 * eng::Random::get().next01()));
    if (eng::Ptr<eng::Sprite> beast = ShopArt::picture(QV::formatCd("int.%d.png", kind))) {
        beast->setScale(0);
        beast->runAction(ease(eng::EaseKind::BackOut, eng::ScaleTo::create(0.2f, 1)));
        ShopArt::add(button, beast, {57, 80}, 1, kBeastTag);
    }
}

void MiniGame::TBtapOn(eng::Node* node) {
    auto* button = dynamic_cast<SpriteMenuAtlas*>(node);
    if (!button) return;
    if (eng::Node* beast = button->getChildByTag(kBeastTag)) {
        QVSM::playEffect("SE008.caf");
        // The beast needs 0.3 s to vanish while the button is still enabled. The new tag hides it
        // from a second tap, which would otherwise restart its exit and the sound.
        beast->setTag(kGoneTag);
        beast->stopAllActions();
        beast->runAction(eng::Sequence::create(
            {ease(eng::EaseKind::BackOut, eng::ScaleTo::create(0.2f, 1.1f, 0.9f)),
             ease(eng::EaseKind::BackIn, eng::ScaleTo::create(0.1f, 0)), eng::RemoveSelf::create()}));
    }
    if (eng::Ptr<SmokeObject> puff = SmokeObject::create(button->getPosition(), 5, 0.02f, {140, 140})) {
        puff->imageFile = "sys/100.png";
        puff->setRotation(360);
        addChild(puff.get(), 31);
    }
    // Drops the squash of an earlier tap, so that quick taps restart one sequence and do not start
    // several wait cycles side by side. TBrunAction disables the button only at the end, 0.4 s
    // later.
    button->stopAllActions();
    button->runAction(eng::Sequence::create({ease(eng::EaseKind::BounceOut, eng::ScaleTo::create(0.2f, 0.9f)),
                                             ease(eng::EaseKind::BackIn, eng::ScaleTo::create(0.2f, 1)),
                                             callOn(this, &MiniGame::TBrunAction)}));
}
