/*
 * Builds a timed reward presentation out of independent pictures, then gives control to a single
 * tap. On first entry each picture gets its own action sequence, and its opening delay counts from
 * entry, so the parts stay in step only through their numbers. The flag locked_ starts true, is
 * cleared by the title's last step and is set again by the first accepted touch. That touch plays
 * the prize's exit and, a second later, opens the dialog, whose OK moves the owner on and removes
 * the layer.
 */
#include "startup/BonusLayer.h"

#include "core/AlertView.h"
#include "core/QV.h"
#include "core/QVSM.h"
#include "eng/CompositeActions.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/LayerColor.h"
#include "eng/ParticleSystem.h"
#include "eng/Sprite.h"
#include "eng/SpriteFrameCache.h"
#include "eng/Weak.h"
#include "startup/LoadScene.h"

namespace {

using Actions = std::vector<eng::Ptr<eng::FiniteTimeAction>>;

constexpr eng::Color3B kLightTint{124, 222, 255};

// The five letters that hop in one by one, at y 330 above the centre.
struct Letter {
    const char* frame;
    float x;
    float delay; // seconds after entry
};
// The last letter starts at 3.0 s and hops for 0.3 + 0.2 s, so it settles at 3.5 s, just as the
// title starts.
constexpr Letter kLetters[] = {
    {"int.210.png", -200, 2.6f}, {"int.211.png", -95, 2.7f}, {"int.212.png", 10, 2.8f},
    {"int.213.png", 100, 2.9f},  {"int.214.png", 200, 3.0f},
};

constexpr float kPrizeDelay = 2.1f;
constexpr float kTitleDelay = 3.5f; // the title lands 0.3 s later, which ends the lock
// Counted from the accepted tap. The prize's exit takes 0.2 + 0.1 + 0.2 = 0.5 s, so the dialog
// opens half a second after the prize is gone.
constexpr float kDialogDelay = 1.0f;
// One bob lasts 2 s, so the prize keeps moving for 40 s after it has landed and then rests.
constexpr int kPrizeBobs = 20;

eng::Ptr<eng::FiniteTimeAction> delay(float seconds) {
    return eng::DelayTime::create(seconds);
}
eng::Ptr<eng::FiniteTimeAction> hop(float seconds, float height) {
    return eng::JumpBy::create(seconds, {0, 0}, height, 1);
}
eng::Ptr<eng::FiniteTimeAction> sound(const char* name) {
    // Only the pointer is captured, so the name must outlive the action; the callers pass string
    // literals.
    return eng::CallFunc::create([name] { QVSM::playEffect(name); });
}
eng::Ptr<eng::FiniteTimeAction> eased(eng::EaseKind kind, eng::Ptr<eng::ActionInterval> inner) {
    return eng::EaseAction::create(kind, std::move(inner));
}

eng::Ptr<eng::Sprite> frameSprite(const char* frame) {
    eng::Ptr<eng::Sprite> s = eng::Sprite::createWithSpriteFrameName(frame);
    return s ? s : eng::Sprite::create(); // an empty stand-in keeps the timeline whole
}

} // namespace

eng::Ptr<BonusLayer> BonusLayer::create() {
    return eng::initialized(new BonusLayer());
}

bool BonusLayer::init() {
    if (!eng::Layer::init()) return false;
    // The frames must be in the cache before onFirstEnter looks them up by name.
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kSheet);
    eng::Ptr<eng::LayerColor> dim = eng::LayerColor::create({0, 0, 0, 255});
    dim->setOpacity(0);
    dim->runAction(eng::FadeTo::create(0.3f, 200));
    addChild(dim.get(), 1);
    return true;
}

void BonusLayer::onEnter() {
    eng::Layer::onEnter();
    // The check avoids a second registration when onFirstEnter has already made one. onExit
    // unregisters, so a later entry registers here.
    if (!isTouchRegistered()) registerTouch(kTouchPriority, true);
}

void BonusLayer::onFirstEnter() {
    registerTouch(kTouchPriority, true); // ahead of what the build adds, as on later entries
    QVSM::playBackgroundMusic("BG04.m4a", 4);
    LoadScene* scene = owner.get();
    // Without an owner or a bonus the lights use 0, and the presentation still runs to its end.
    addLights(scene && scene->bonus() ? scene->bonus()->c : 0);
    addPrize();
    addLetters();
    addTitle();
}

void BonusLayer::onExit() {
    unregisterTouch();
    eng::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(kSheet);
    eng::Layer::onExit();
}

void BonusLayer::addLights(int c) {
    eng::Ptr<eng::Node> box = eng::Node::create();
    box->setPosition(QV::cp(0, 0));
    box->getCamera().centerY = 0.0000003f;
    addChild(box.get(), 10);
    // The later turn by -45 brings the lights to -45 * c: for c = 1 they start at 0 and end at
    // -45, for c = 2 they start at -45 and end at -90.
    float angle = 45 - 45 * static_cast<float>(c);

    // The ray and the glow fade in at the light's angle and turn on by 45 degrees together.
    auto addTurning = [&](const char* frame, float y, float before, float hold, int depth) {
        eng::Ptr<eng::Sprite> light = frameSprite(frame);
        light->setPosition(0, y);
        light->setBlendMode(eng::BlendMode::Additive);
        light->setOpacity(0);
        light->setRotation(angle);
        light->runAction(
            eng::Sequence::create({delay(before), eng::FadeIn::create(0.4f), delay(hold),
                                   eased(eng::EaseKind::BounceInOut, eng::RotateBy::create(0.4f, -45))})
                .get());
        box->addChild(light.get(), depth, depth);
        return light;
    };
    // Both delays add up to the same start of the turn: 0.3 + 0.4 + 1.0 and 0.2 + 0.4 + 1.1 are
    // each 1.7 s. The turn ends at 2.1 s, when the prize drops in. Change one set of numbers and
    // the pair drifts apart.
    addTurning("int.203.png", 30, 0.3f, 1.0f, 11);
    addTurning("int.202.png", 0, 0.2f, 1.1f, 10)->setColor(kLightTint);

    // A flash that rises, fades and sets off the sparkle.
    eng::Ptr<eng::Sprite> flash = frameSprite("int.202.png");
    flash->setBlendMode(eng::BlendMode::Additive);
    flash->setColor(kLightTint);
    flash->setOpacity(0);
    flash->runAction(eng::Sequence::create({
        delay(0.4f),
        eng::FadeIn::create(0.1f),
        eng::Spawn::create({eng::FadeOut::create(0.3f), eng::MoveBy::create(0.3f, {0, 80})}),
        eng::CallFunc::create(eng::weakCall(this, &BonusLayer::addSparkle)),
        eng::RemoveSelf::create(),
    }));
    box->addChild(flash.get(), 20);

    if (eng::Ptr<eng::Sprite> wheel = eng::Sprite::create("sys/021.png")) {
        wheel->setPosition(0, -80);
        wheel->setBlendMode(eng::BlendMode::Additive);
        wheel->setOpacity(180);
        wheel->setScale(0);
        // The endless turn is an action of its own, because no step in a sequence could follow it.
        // The growth from scale 0 runs beside it.
        wheel->runAction(eng::RepeatForever::create(eng::RotateBy::create(22, -360)));
        wheel->runAction(eng::Sequence::create(
            {delay(0.2f), eased(eng::EaseKind::BounceOut, eng::ScaleTo::create(0.5f, 1))}));
        box->addChild(wheel.get(), 9, 9);
    }
}

void BonusLayer::addPrize() {
    eng::Ptr<eng::Sprite> prize = frameSprite("int.200.png");
    prize->setPosition(QV::cp(0, 30));
    prize->setScale(1.4f, 0.8f);
    prize->setOpacity(0);
    // The three scalings take 0.8 + 0.8 + 0.4 = 2 s, as long as the hop, and end at scale 1 where
    // they began, so the repeats join smoothly.
    eng::Ptr<eng::FiniteTimeAction> bob = eng::Spawn::create({
        hop(2, 10),
        eng::Sequence::create({eng::ScaleTo::create(0.8f, 0.9f, 1.1f), eng::ScaleTo::create(0.8f, 1.1f, 1),
                               eng::ScaleTo::create(0.4f, 1)}),
    });
    prize->runAction(eng::Sequence::create({
        delay(kPrizeDelay),
        sound("SE044.caf"),
        eng::Spawn::create({hop(0.3f, 40), eng::FadeIn::create(0.3f),
                            eng::Sequence::create(
                                {eng::ScaleTo::create(0.15f, 0.6f, 1.6f), eng::ScaleTo::create(0.15f, 1)})}),
        eng::Repeat::create(bob, kPrizeBobs),
    }));
    addChild(prize.get(), 20, kPrizeTag);
}

void BonusLayer::addLetters() {
    bool first = true;
    for (const Letter& letter : kLetters) {
        eng::Ptr<eng::Sprite> s = frameSprite(letter.frame);
        s->setPosition(QV::cp(letter.x, 330));
        s->setOpacity(0);
        // Only the first letter brings the sound, so it plays once, at 2.6 s. For the others that
        // slot is null, which Sequence::create has to accept.
        s->runAction(eng::Sequence::create({
            delay(letter.delay),
            first ? sound("SE051.caf") : nullptr,
            eng::Spawn::create({hop(0.3f, 50), eng::FadeIn::create(0.3f)}),
            hop(0.2f, 20),
        }));
        addChild(s.get(), 30);
        first = false;
    }
}

void BonusLayer::addTitle() {
    eng::Ptr<eng::Sprite> title = frameSprite("int.215.png");
    title->setPosition(QV::cp(0, 250));
    title->setOpacity(0);
    title->setScale(3);
    // The layer holds the title and the title holds this action, so a strong pointer in the
    // callback would close a cycle.
    eng::WeakPtr<BonusLayer> self(this);
    title->runAction(eng::Sequence::create({
        delay(kTitleDelay),
        sound("mozi.caf"),
        eng::Spawn::create(
            {eased(eng::EaseKind::BounceOut, eng::ScaleTo::create(0.3f, 1)), eng::FadeIn::create(0.3f)}),
        eng::CallFunc::create([self] {
            if (BonusLayer* layer = self.get()) layer->locked_ = false;
        }),
    }));
    addChild(title.get(), 31);
}

void BonusLayer::addSparkle() {
    eng::Ptr<eng::ParticleSystem> sparkle = eng::ParticleSystem::create("int/rame.plist");
    if (!sparkle) return;
    sparkle->setPosition(QV::cp(0, -50));
    addChild(sparkle.get(), 100);
}

bool BonusLayer::onTouchBegan(eng::Touch&) {
    if (locked_) return true;
    // Locked before anything else starts, so a second tap during the exit can't schedule another
    // dialog.
    locked_ = true;
    takePrize();
    scheduleOnce(
        "dialog", [this](float) { showDialog(); }, kDialogDelay);
    return true;
}

void BonusLayer::takePrize() {
    eng::Node* prize = getChildByTag(kPrizeTag);
    if (!prize) return;
    prize->stopAllActions(); // the bob would fight the squash
    // The scalings go to absolute values, so the exit looks the same from whatever point of the
    // bob it starts.
    prize->runAction(eng::Sequence::create({
        delay(0.2f),
        eng::ScaleTo::create(0.1f, 1.4f, 0.8f),
        sound("SE022.caf"),
        eng::Spawn::create({eng::ScaleTo::create(0.2f, 0, 1.7f), hop(0.2f, 60), eng::FadeOut::create(0.2f)}),
        eng::RemoveSelf::create(),
    }));
}

void BonusLayer::showDialog() {
    LoadScene* scene = owner.get();
    // With no bonus to name, the dialog still opens with an empty name, because its OK is the way
    // out of this layer.
    std::string name = scene && scene->bonus() ? scene->bonus()->n : std::string();
    AlertView::show(this, QV::formatCs(kMessage, name), eng::weakCall(this, &BonusLayer::end, nullptr));
}

void BonusLayer::end(eng::Node*) {
    // goFinish or the removal may drop the last outside reference, and the method still needs the
    // object until it returns.
    eng::Ptr<BonusLayer> keep(this);
    if (LoadScene* scene = owner.get()) scene->goFinish();
    removeFromParent();
}
