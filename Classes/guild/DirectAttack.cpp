/*
 * Plays the animation of a blow with its damage number, then reports back to the GvgDetail. The
 * first entry builds all the parts at once, and each runs its own action sequence whose opening
 * delay sets its place on a shared time line. One timer, independent of those actions, calls
 * goFinish() to clear up and remove the layer. Touches are claimed on entry and given back on
 * exit.
 */
#include "guild/DirectAttack.h"

#include <optional>
#include <string>

#include "core/QV.h"
#include "core/QVSM.h"
#include "eng/Animate.h"
#include "eng/Animation.h"
#include "eng/AssetCatalog.h"
#include "eng/ClippingNode.h"
#include "eng/CompositeActions.h"
#include "eng/Ease.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/LabelBMFont.h"
#include "eng/LayerColor.h"
#include "eng/Sprite.h"
#include "guild/GvgCommon.h"
#include "guild/GvgDetail.h"

namespace {

using Steps = std::vector<eng::Ptr<eng::FiniteTimeAction>>;

eng::Ptr<eng::ActionInterval> ease(eng::EaseKind kind, eng::Ptr<eng::ActionInterval> a) {
    return eng::EaseAction::create(kind, std::move(a));
}

// Puts a wait in front of the steps, so delay is the moment they begin, counted from when the
// sequence is run.
eng::Ptr<eng::Sequence> after(float delay, Steps steps) {
    steps.insert(steps.begin(), eng::DelayTime::create(delay));
    return eng::Sequence::create(std::move(steps));
}

// The band and its window open to full height, hold, and close again.
void openAndClose(eng::Node* node) {
    if (!node) return;
    // Opens from 0.2 to 0.4 seconds, holds until 2.5 and is closed at 2.65. The band and the
    // clipping window both use these times and so stay in step.
    node->setScaleY(0);
    node->runAction(after(0.2f, {ease(eng::EaseKind::BackIn, eng::ScaleTo::create(0.2f, 1, 1)),
                                 eng::DelayTime::create(2.1f),
                                 ease(eng::EaseKind::BounceOut, eng::ScaleTo::create(0.15f, 1, 0))}));
}

// A flash of light that grows out of the blow and goes.
void flash(eng::Node* clip, const char* file, float at, int depth) {
    eng::Sprite* light = GvgCommon::place(clip, eng::Sprite::create(file), {0, -20}, depth);
    if (!light) return;
    light->setBlendMode(eng::BlendMode::Additive);
    light->setScale(0);
    light->setVisible(false);
    // With at = 0.9 the light shows at 0.9 seconds, reaches ten times its size at 1.1 and is then
    // removed.
    light->runAction(
        after(at, {eng::Show::create(), ease(eng::EaseKind::BackIn, eng::ScaleTo::create(0.2f, 10)),
                   eng::RemoveSelf::create()}));
}

} // namespace

eng::Ptr<DirectAttack> DirectAttack::create(GvgDetail* detail, int damage) {
    eng::Ptr<DirectAttack> layer = eng::initialized(new DirectAttack());
    if (!layer) return nullptr;
    // Held weakly, as the detail may be gone before the animation ends; goFinish() then skips the
    // report.
    layer->detail_ = eng::WeakPtr<GvgDetail>(detail);
    layer->damage_ = damage;
    return layer;
}

void DirectAttack::onEnter() {
    eng::Layer::onEnter();
    // onExit() gives the touches up, so a later entry must claim them again. The test prevents a
    // second claim when onFirstEnter() has made one.
    if (!isTouchRegistered()) registerTouch(kTouchPriority, true);
}

void DirectAttack::onFirstEnter() {
    registerTouch(kTouchPriority, true); // ahead of what the build adds, as on later entries
    build();
    // The last action, the fade of the dark layer, ends at 2.85 seconds, so a kSeconds below that
    // would cut the animation short.
    scheduleOnce(
        "finish", [this](float) { goFinish(); }, kSeconds);
}

void DirectAttack::onExit() {
    unregisterTouch();
    eng::Layer::onExit();
}

void DirectAttack::build() {
    eng::Ptr<eng::LayerColor> black = eng::LayerColor::create({0, 0, 0, 0});
    black_ = black;
    addChild(black);
    // Darkens in 0.15 seconds, holds for 2.5 and starts to clear at 2.65, just when the band has
    // closed.
    black->runAction(
        eng::Sequence::create({eng::FadeTo::create(0.15f, 100), eng::CallFunc::create([this] { goSound1(); }),
                               eng::DelayTime::create(2.5f), eng::FadeTo::create(0.2f, 0)}));
    const eng::Vec2 centre = QV::cp(0, 0);
    openAndClose(GvgCommon::place(black.get(), eng::Sprite::create("bos/002.png"), centre, 0));
    eng::Ptr<eng::ClippingNode> clip = eng::ClippingNode::create();
    // The band's own picture serves as the stencil, so whatever is placed in clip shows only
    // within the band's shape.
    clip->setStencil(eng::Sprite::create("bos/002.png"));
    clip->setAlphaThreshold(0);
    openAndClose(GvgCommon::place(black.get(), clip, centre, 1));

    eng::Sprite* base = GvgCommon::place(clip.get(), eng::Sprite::create("gvg/150.png"), {70, 0}, 3);
    if (base) {
        base->setOpacity(0);
        // Slides in until 0.4 seconds and drifts until 1.1, when the second sound marks the blow.
        // The two ScaleBy steps leave it 0.9 * 1.3 = 1.17 wide and 1.4 * 0.8 = 1.12 high, so the
        // ScaleTo is needed to bring it back to 1.
        base->runAction(after(
            0.2f, {eng::Spawn::create({eng::FadeIn::create(0.2f), eng::MoveBy::create(0.2f, {-50, 0})}),
                   eng::MoveBy::create(0.7f, {-10, 0}), eng::CallFunc::create([this] { goSound2(); }),
                   eng::ScaleBy::create(0.15f, 0.9f, 1.4f), eng::ScaleBy::create(0.1f, 1.3f, 0.8f),
                   eng::Spawn::create({eng::Blink::create(0.2f, 3),
                                       ease(eng::EaseKind::BounceOut, eng::ScaleTo::create(0.2f, 1))}),
                   eng::MoveBy::create(0.55f, {-10, 0}),
                   ease(eng::EaseKind::BackIn, eng::Spawn::create({eng::FadeOut::create(0.2f),
                                                                   eng::MoveBy::create(0.2f, {-50, 0})}))}));
    }
    // The slash: four frames side by side in one picture.
    const std::optional<eng::Size> strip = eng::AssetCatalog::getInstance().pictureSize("bat/m05/001.png");
    // A cell is a quarter of the picture's real width. If the size is unknown the slash is left
    // out and the rest still plays. Four cells of 0.06 seconds run from 0.7 to 0.94.
    eng::Ptr<eng::Animation> cuts =
        strip
            ? eng::Animation::createWithCells("bat/m05/001.png", {strip->width / 4, strip->height}, 4, 0.06f)
            : nullptr;
    if (cuts && !cuts->getFrames().empty()) {
        eng::Sprite* slash = GvgCommon::place(
            clip.get(), eng::Sprite::createWithSpriteFrame(cuts->getFrames().front()), {0, -20}, 5);
        if (slash) {
            slash->setVisible(false);
            slash->setOpacity(180);
            slash->runAction(after(
                0.7f, {eng::Show::create(), eng::Animate::create(cuts.get()), eng::RemoveSelf::create()}));
        }
    }
    flash(clip.get(), "bat/m08/002.png", 0.9f, 9);
    flash(clip.get(), "bat/m08/003.png", 1.0f, 10);
    eng::Sprite* burst = GvgCommon::place(clip.get(), eng::Sprite::create("bat/015.png"), {80, -80}, 100);
    if (burst) {
        burst->setOpacity(0);
        // Appears at 1.3 seconds, 0.2 after the sound of the blow.
        burst->runAction(after(1.3f, {ease(eng::EaseKind::BounceOut,
                                           eng::Spawn::create({eng::FadeIn::create(0.2f),
                                                               eng::MoveBy::create(0.2f, {-50, -30})}))}));
        eng::Ptr<eng::LabelBMFont> number = eng::LabelBMFont::create(std::to_string(damage_), "damage.fnt");
        if (GvgCommon::place(burst, number, {50, 80}, 1)) {
            number->setAnchorPoint({0, 0.5f});
            number->setOpacity(0);
            // The number is still invisible while it turns, so the 1.4 seconds of rotation also
            // serve as its delay. It then fades in with a hop, 0.1 seconds after the burst began
            // to show.
            number->runAction(eng::Sequence::create(
                {eng::RotateBy::create(1.4f, -20),
                 eng::Spawn::create({eng::FadeIn::create(0.2f), eng::JumpBy::create(0.2f, {0, 0}, 50, 1)})}));
        }
    }
}

void DirectAttack::goSound1() {
    QVSM::playEffect("SE039.caf");
}

void DirectAttack::goSound2() {
    QVSM::playEffect("SE060.caf");
}

void DirectAttack::goFinish() {
    // Keeps endAttack() from being reported twice for one blow.
    if (finished_) return;
    finished_ = true;
    // The hub's busy flag is left alone: no request of this presentation set it.
    if (black_) black_->removeAllChildren();
    if (GvgDetail* detail = detail_.get()) detail->endAttack();
    // Comes last, because leaving the parent may release this layer.
    removeFromParent();
}
