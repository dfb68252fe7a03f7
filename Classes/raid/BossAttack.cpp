/*
 * Plays one attack from action sequences that all start together on first entry, so their delays
 * are times on one common clock. The attack record must be set before the layer is added, because
 * onFirstEnter() builds at once. The darkening layer carries the other nodes, and the last step of
 * its sequence calls end(), which frees the hub, lets the boss screen redraw and removes this
 * layer. When build() has nothing to play, a callback reaches the same end(). The boss screen is
 * held weakly, so it may go first.
 */
#include "raid/BossAttack.h"

#include <string>
#include <vector>

#include "core/QV.h"
#include "core/QVHub.h"
#include "core/QVSM.h"
#include "eng/ClippingNode.h"
#include "eng/CompositeActions.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/LayerColor.h"
#include "eng/Log.h"
#include "hub/MainScene.h"
#include "raid/BossLayer.h"
#include "shared/ComaEffects.h"
#include "shared/QVEBH.h"
#include "shared/RaidActions.h"

namespace {

// The pictures that mark the hit, by attack style: when they start, where from and how far they
// move. Styles not listed show none.
struct StylePicture {
    int from, to;     // styles
    const char* file; // null: each style its own picture "bat/m09/<firstFileNumber + style - from>.png"
    int firstFileNumber;
    float start;
    eng::Vec2 point, by;
};
// Each row that covers the style is shown, so rows may overlap: styles 9 to 13 get the shared
// picture at 1.1 s and their own 0.1 s later. For style 11 the number is 201 + 11 - 9 = 203, so
// the file is "bat/m09/203.png".
const StylePicture kStylePictures[] = {
    {1, 1, "bat/m01/200.png", 0, 1.1f, {50, 70}, {-50, -50}},
    {3, 3, "bat/m03/200.png", 0, 1.1f, {50, 70}, {-50, -50}},
    {5, 5, "bat/m05/200.png", 0, 1.1f, {50, 70}, {-50, -50}},
    {6, 6, "bat/m06/200.png", 0, 1.1f, {50, 70}, {-50, -50}},
    {8, 8, "bat/m08/200.png", 0, 1.1f, {0, 70}, {0, -50}},
    {19, 19, "bat/m19/200.png", 0, 1.1f, {0, 70}, {0, -50}},
    {20, 20, "bat/m20/200.png", 0, 1.1f, {0, 70}, {0, -50}},
    {9, 13, "bat/m09/200.png", 0, 1.1f, {100, 90}, {-50, -50}},
    {9, 13, nullptr, 201, 1.2f, {-90, 50}, {-50, -50}},
};

// The band's opening and closing, shared by the band and its window.
eng::Ptr<eng::FiniteTimeAction> bandMotion() {
    // Each call builds a new sequence, since a running action drives a single node. The opening
    // ends at 0.4 s and the closing runs from 2.5 to 2.65 s; only the height closes, as the last
    // scale keeps x at 1.
    return eng::Sequence::create({
        eng::DelayTime::create(0.2f),
        RaidActions::eased(eng::EaseKind::BackIn, eng::ScaleTo::create(0.2f, 1)),
        eng::DelayTime::create(2.1f),
        RaidActions::eased(eng::EaseKind::BounceOut, eng::ScaleTo::create(0.15f, 1, 0)),
    });
}

// An additive flash that grows from nothing after `delay` and goes.
eng::Ptr<eng::Sprite> flash(const char* file, float delay) {
    eng::Ptr<eng::Sprite> s = pictureOrEmpty(file);
    s->setPosition({0, -20});
    s->setBlendMode(eng::BlendMode::Additive);
    s->setScale(0);
    // With a delay of 0.9 s the flash grows until 1.1 s, the moment of the hit, and then removes
    // itself.
    s->runAction(eng::Sequence::create({
        eng::DelayTime::create(delay),
        RaidActions::eased(eng::EaseKind::BackIn, eng::ScaleTo::create(0.2f, 10)),
        eng::RemoveSelf::create(),
    }));
    return s;
}

void logBusy(const char* where) {
    const QVHub* hub = QVHub::running();
    eng::logLine("BossAttack", std::string(where) + " busy=" + (hub && hub->isBusy() ? "1" : "0"));
}

} // namespace

eng::Ptr<BossAttack> BossAttack::create(BossLayer* screen) {
    eng::Ptr<BossAttack> layer(new BossAttack());
    if (!layer->init()) return nullptr;
    layer->screen_ = screen;
    return layer;
}

void BossAttack::setAttack(const eng::JsonValue& atk) {
    if (eng::Ptr<QVAttack> a = QVAttack::make(atk)) attack_ = a;
}

void BossAttack::onEnter() {
    eng::Layer::onEnter();
    if (!isTouchRegistered()) registerTouch(kTouchPriority, true);
}

void BossAttack::onFirstEnter() {
    registerTouch(kTouchPriority, true); // ahead of what the build adds, as on later entries
    // With nothing to play it still ends, at the next step: the hub must not stay held.
    if (!build()) runAction(eng::CallFunc::create([this] { end(); }));
}

void BossAttack::onExit() {
    // Also frees the hub when the layer is taken away before its timeline ends; after a normal end
    // the flag has already been given back.
    hold_.release();
    attack_ = nullptr;
    unregisterTouch();
    eng::Layer::onExit();
}

void BossAttack::goSound1() {
    QVSM::playEffect("SE039.caf");
}

void BossAttack::goSound2() {
    QVSM::playEffect("SE060.caf");
}

void BossAttack::goFinish() {
    logBusy("finish");
    hold_.release();
}

void BossAttack::end() {
    // The hub is freed before the refresh, because setRefresh() may take the busy flag again for
    // the result request. Removal comes last, as it can destroy this layer.
    goFinish();
    if (BossLayer* screen = screen_.get()) screen->setRefresh();
    removeFromParent();
}

bool BossAttack::build() {
    BossLayer* screen = screen_.get();
    if (!screen || !attack_ || !screen->boss()) return false;
    logBusy("start");
    const int bossId = screen->boss()->i;

    eng::Ptr<eng::LayerColor> dim = eng::LayerColor::create({0, 0, 0, 0});
    if (!dim) return false;
    addChild(dim.get(), 0);
    eng::LayerColor* dimNode = dim.get();
    // The master clock: 0.15 + 2.5 + 0.2 = 2.85 s, the same as kSeconds. The last fade starts at
    // 2.65 s, just as the band has closed.
    dim->runAction(eng::Sequence::create({
        eng::FadeTo::create(0.15f, 100),
        eng::CallFunc::create([this] { goSound1(); }),
        eng::DelayTime::create(2.5f),
        eng::FadeTo::create(0.2f, 0),
        eng::CallFunc::create([this, dimNode] {
            dimNode->removeAllChildren();
            end();
        }),
    }));

    if (eng::Ptr<eng::Sprite> band = pictureOrEmpty("bos/002.png")) {
        band->setPosition(QV::cp(0, 0));
        band->setScaleY(0);
        band->runAction(bandMotion());
        dim->addChild(band.get(), 0);
    }
    // The mask is the band's own picture with the same place and motion, so what is added to the
    // window shows only inside the band while it opens and closes.
    eng::Ptr<eng::ClippingNode> window = eng::ClippingNode::create(pictureOrEmpty("bos/002.png"));
    if (!window) return false;
    window->setAlphaThreshold(0);
    window->setPosition(QV::cp(0, 0));
    window->setScaleY(0);
    window->runAction(bandMotion());
    dim->addChild(window.get(), 1);

    eng::Ptr<eng::Sprite> boss = BossLayer::bossPicture(bossId);
    if (!boss) boss = eng::Sprite::create(); // the timing stays without a picture
    boss->setPosition({70, 0});
    boss->setOpacity(0);
    // Slides in until 0.4 s, drifts until 1.1 s and is hit there with the second sound. The two
    // relative scales leave 1.17 by 1.12, which ScaleTo brings back to exactly 1; the boss has
    // faded out by 2.3 s, before the band closes.
    boss->runAction(eng::Sequence::create({
        eng::DelayTime::create(0.2f),
        eng::Spawn::create({eng::FadeIn::create(0.2f), eng::MoveBy::create(0.2f, {-50, 0})}),
        eng::MoveBy::create(0.7f, {-10, 0}),
        eng::CallFunc::create([this] { goSound2(); }),
        eng::ScaleBy::create(0.15f, 0.9f, 1.4f),
        eng::ScaleBy::create(0.1f, 1.3f, 0.8f),
        eng::Spawn::create({eng::Blink::create(0.2f, 3),
                            RaidActions::eased(eng::EaseKind::BounceOut, eng::ScaleTo::create(0.2f, 1))}),
        eng::MoveBy::create(0.55f, {-10, 0}),
        eng::Spawn::create({eng::FadeOut::create(0.2f),
                            RaidActions::eased(eng::EaseKind::BackIn, eng::MoveBy::create(0.2f, {-50, 0}))}),
    }));
    window->addChild(boss.get(), 3);

    window->addChild(QVEBH::createAnimation("bat/m05/001.png", 4, {0, -20}, 0.7f, 180), 5);
    window->addChild(flash("bat/m08/002.png", 0.9f), 9);
    window->addChild(flash("bat/m08/003.png", 1.0f), 10);
    window->addChild(createDamage(attack_->d, {80, -80}, 1.3f), 100);
    window->addChild(QVEBH::createText("bat/m05/003.png", {-150, 440}, 0.8f), 100);

    const int style = attack_->s;
    for (const StylePicture& p : kStylePictures) {
        if (style < p.from || style > p.to) continue;
        const std::string file =
            p.file ? std::string(p.file)
                   : "bat/m09/" + std::to_string(p.firstFileNumber + style - p.from) + ".png";
        window->addChild(createBounceIn(file, p.point, p.by, p.start), 50);
    }
    logBusy("built");
    return true;
}
