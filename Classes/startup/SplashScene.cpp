#include "startup/SplashScene.h"

#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVSM.h"
#include "core/SceneHolding.h"
#include "eng/CompositeActions.h"
#include "eng/Director.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/LayerColor.h"
#include "eng/Transition.h"
#include "startup/TitleScene.h"

namespace {

constexpr eng::Color3B kLetterColour{84, 161, 157};
constexpr float kLetterSize = 24;
constexpr float kLetterY = -100;
constexpr float kLetterShift = -30; // points, to the left while fading in

struct Letter {
    const char* text;
    float x;
    float delay; // seconds
};
// The maker's name, one label a letter; the full stop lands with a bounce.
constexpr Letter kLetters[] = {
    {"Q", -125, 0.2f}, {"U", -100, 0.3f}, {"I", -75, 0.4f}, {"L", -50, 0.5f}, {"L", -25, 0.6f},
    {"S", 0, 0.7f},    {"T", 25, 0.8f},   {"E", 50, 0.9f},  {"P", 75, 1.0f},  {"I", 120, 1.1f},
    {"N", 145, 1.2f},  {"C", 170, 1.3f},  {".", 190, 1.4f},
};

eng::Ptr<eng::FiniteTimeAction> eased(eng::EaseKind kind, eng::Ptr<eng::ActionInterval> a) {
    return eng::EaseAction::create(kind, std::move(a));
}

} // namespace

eng::Ptr<eng::Scene> SplashScene::scene() {
    return sceneHolding(eng::initialized(new SplashScene()));
}

bool SplashScene::init() {
    if (!eng::Layer::init()) return false;
    QVDM::sharedDM()->sceneKind = QVDM::kSceneStartup;
    return true;
}

void SplashScene::onEnter() {
    eng::Layer::onEnter();
    if (eng::Ptr<eng::LayerColor> white = eng::LayerColor::create({255, 255, 255, 255}))
        addChild(white.get(), 0);
    QVSM::end();
}

void SplashScene::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    if (built_) return;
    built_ = true;
    scheduleOnce(
        "build", [this](float) { buildLogo(); }, kBuildDelay);
}

void SplashScene::buildLogo() {
    if (eng::Ptr<eng::Sprite> left = eng::Sprite::create("int/000_1.png")) {
        left->setPosition(QV::cp(-50, 0));
        left->setScale(0.8f);
        left->setOpacity(0);
        addChild(left.get(), 1);
        left->runAction(eng::Sequence::create({
            eng::DelayTime::create(0.3f),
            eng::Spawn::create(
                {eng::FadeIn::create(0.3f), eased(eng::EaseKind::BackOut, eng::ScaleTo::create(0.3f, 1))}),
        }));
    }
    if (eng::Ptr<eng::Sprite> right = eng::Sprite::create("int/000_2.png")) {
        right->setPosition(QV::cp(50, 0));
        right->setScale(0.8f);
        right->setRotation(-90);
        right->setOpacity(0);
        addChild(right.get(), 2);
        right->runAction(eng::Sequence::create({
            eng::DelayTime::create(0.5f),
            eng::Spawn::create(
                {eng::FadeIn::create(0.3f), eased(eng::EaseKind::BackOut, eng::ScaleTo::create(0.3f, 1))}),
            eng::DelayTime::create(0.6f),
            eng::CallFunc::create([] { QVSM::playEffect("SE052.caf"); }),
            eased(eng::EaseKind::BounceOut, eng::RotateBy::create(0.3f, 90)),
        }));
    }
    for (const Letter& letter : kLetters) {
        eng::Ptr<eng::LabelTTF> label =
            QV::MakeLabel(letter.text, kLetterSize, QV::cp(letter.x, kLetterY), kLetterColour, 1);
        if (!label) continue;
        label->setOpacity(0);
        addChild(label.get(), 5);
        const bool stop = letter.text[0] == '.';
        const float seconds = stop ? 0.5f : 0.3f;
        const eng::EaseKind ease = stop ? eng::EaseKind::BounceOut : eng::EaseKind::BackOut;
        label->runAction(eng::Sequence::create({
            eng::DelayTime::create(letter.delay),
            eng::Spawn::create(
                {eng::FadeIn::create(seconds), eased(ease, eng::MoveBy::create(seconds, {kLetterShift, 0}))}),
        }));
    }
    // The timer is the layer's own, so that a missing logo picture cannot keep the splash up.
    scheduleOnce(
        "title", [this](float) { goTitle(); }, kShowSeconds);
}

void SplashScene::goTitle() {
    eng::Ptr<eng::Scene> title = TitleScene::scene();
    if (!title) return;
    eng::director().replaceScene(eng::TransitionCrossFade::create(kCrossFadeSeconds, title));
}
