/*
 * Builds each cut-in as a tree of nodes that runs by itself: a black layer from root() keeps the
 * time, and frames and masked windows hang on it with action sequences of their own. Frame and
 * window of a panel are siblings with equal but separate sequences, so they move as one, while the
 * beast's picture is a child of the window and is cut to its shape. The sequences don't wait for
 * one another, so their durations have to fit the life that root() gives the layer.
 */
#include "raid/EnemyBCutin.h"

#include "core/QV.h"
#include "core/QVSM.h"
#include "eng/ClippingNode.h"
#include "eng/CompositeActions.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "raid/QVEnemyComa.h"
#include "shared/ComaEffects.h"
#include "shared/RaidActions.h"

namespace {

using eng::EaseKind;
using eng::Vec2;
using Steps = std::vector<eng::Ptr<eng::FiniteTimeAction>>;

// The black root: darkens, stays, clears, then leaves with its children.
eng::Ptr<eng::LayerColor> root(uint8_t opacity, float stay, const char* soundAfterDarkening) {
    // The two fades are fixed, so the layer lives 0.15 + stay + 0.2 seconds. A stay of 1 gives the
    // 1.35 of kSingleSeconds, and 0.6 + 0.4 * n gives allSeconds(n); a change to either fade has
    // to be carried into both.
    eng::Ptr<eng::LayerColor> layer = eng::LayerColor::create({0, 0, 0, 0});
    Steps steps{eng::FadeTo::create(0.15f, opacity)};
    if (soundAfterDarkening)
        steps.push_back(
            eng::CallFunc::create([soundAfterDarkening] { QVSM::playEffect(soundAfterDarkening); }));
    steps.push_back(eng::DelayTime::create(stay));
    steps.push_back(eng::FadeTo::create(0.2f, 0));
    steps.push_back(eng::CallFuncN::create([](eng::Node* n) { n->removeAllChildren(); }));
    steps.push_back(eng::RemoveSelf::create());
    layer->runAction(eng::Sequence::create(std::move(steps)));
    return layer;
}

// The flips reach only the stencil, so the caller has to flip the frame the same way to keep
// border and opening together. The window comes back empty and without a position.
eng::Ptr<eng::ClippingNode> windowOf(const char* mask, bool flipX, bool flipY) {
    eng::Ptr<eng::Sprite> stencil = pictureOrEmpty(mask);
    stencil->setFlipX(flipX);
    stencil->setFlipY(flipY);
    eng::Ptr<eng::ClippingNode> clip = eng::ClippingNode::create();
    clip->setStencil(stencil);
    clip->setAlphaThreshold(0);
    return clip;
}

// The last three vectors are offsets for MoveBy, not destinations, and each table fills only those
// that its cut-in reads. `s` is the sign given to the horizontal adjustment of the beast's
// picture.
struct Slot {
    Vec2 point;
    bool flipX, flipY;
    float s;
    Vec2 drift; // all-member cut-in
    Vec2 first; // crossing cut-in
    Vec2 second;
};

// Each drift leads away from the middle on both axes: the panel at (170, 290) moves by (5, 5), the
// one at (-170, -290) by (-5, -5).
constexpr Slot kAllSlots[EnemyBCutin::kSlots] = {
    {{170, 290}, false, false, 1, {5, 5}, {}, {}},
    {{-170, 150}, true, false, -1, {-5, 5}, {}, {}},
    {{170, -150}, false, true, 1, {5, -5}, {}, {}},
    {{-170, -290}, true, true, -1, {-5, -5}, {}, {}},
};
// The two moves together lead to the mirrored point: 612 - 428 - 796 = -612 and 568 - 398 - 738 =
// -568, with a rest at (184, 170) in between. A new start point therefore needs new offsets. Here
// `s` is 1 where flipX is set, the reverse of the table above.
constexpr Slot kCrossSlots[EnemyBCutin::kSlots] = {
    {{612, 568}, false, false, -1, {}, {-428, -398}, {-796, -738}},
    {{-612, -568}, true, true, 1, {}, {428, 398}, {796, 738}},
    {{-612, 568}, true, false, 1, {}, {428, -398}, {796, -738}},
    {{612, -568}, false, true, -1, {}, {-428, 398}, {-796, 738}},
};

} // namespace

eng::Ptr<eng::LayerColor> EnemyBCutin::create(int id, bool isEnemy) {
    eng::Ptr<eng::Sprite> picture = QVEnemyComa::actorPicture(id, isEnemy);
    QVSM::playEffect("SE058.caf");
    eng::Ptr<eng::LayerColor> layer = root(100, 1, nullptr);
    // Adds up to 0.2 + 0.2 + 0.8 + 0.15 = 1.35 s, the whole life of the layer. Only the y scale
    // changes, so the panel opens from a flat line and closes to one.
    auto openClose = [] {
        return eng::Sequence::create(
            {eng::DelayTime::create(0.2f),
             RaidActions::eased(EaseKind::BackIn, eng::ScaleTo::create(0.2f, 1, 1)),
             eng::DelayTime::create(0.8f),
             RaidActions::eased(EaseKind::BounceOut, eng::ScaleTo::create(0.15f, 1, 0))});
    };
    eng::Ptr<eng::Sprite> frame = pictureOrEmpty(isEnemy ? "bat/021.png" : "bat/020.png");
    frame->setPosition(QV::cp(0, 0));
    frame->setScaleY(0);
    frame->runAction(openClose());
    layer->addChild(frame, 0);
    eng::Ptr<eng::ClippingNode> clip = windowOf("bat/020.png", false, false);
    clip->setPosition(QV::cp(0, 0));
    clip->setScaleY(0);
    clip->runAction(openClose());
    layer->addChild(clip, 1);
    if (picture) {
        // Mirrors the whole run for an enemy. With dx 0 a beast passes x = 120, 20, 0 and -120, an
        // enemy -120, -20, 0 and 120. The picture has faded after 1.0 s, 0.2 s before the window
        // starts to close.
        const float s = isEnemy ? -1.0f : 1.0f;
        float dx = 0, dy = 0;
        QVEnemyComa::setAdj(id, isEnemy, dx, dy);
        picture->setPosition(s * (120 + dx), dy);
        picture->setOpacity(0);
        picture->runAction(eng::Sequence::create(
            {eng::DelayTime::create(0.2f),
             eng::Spawn::create({eng::FadeIn::create(0.2f), eng::MoveBy::create(0.2f, Vec2(-100 * s, 0))}),
             eng::MoveBy::create(0.4f, Vec2(-20 * s, 0)),
             eng::Spawn::create(
                 {eng::FadeOut::create(0.2f),
                  RaidActions::eased(EaseKind::BackIn, eng::MoveBy::create(0.2f, Vec2(-120 * s, 0)))})}));
        // The glow starts 0.1 s after the picture but drifts 0.1 s less, so both reach the same
        // point at 0.8 s; there it bursts to four times its size while the picture leaves. It
        // copies the start position before any step has moved the picture.
        if (eng::Ptr<eng::Sprite> glow = eng::Sprite::createWithTexture(picture->getTexture())) {
            glow->setBlendMode(eng::BlendMode::Additive);
            glow->setPosition(picture->getPosition());
            glow->setOpacity(0);
            glow->setScale(1.1f);
            glow->runAction(eng::Sequence::create(
                {eng::DelayTime::create(0.3f),
                 eng::Spawn::create(
                     {eng::FadeIn::create(0.2f), eng::MoveBy::create(0.2f, Vec2(-100 * s, 0))}),
                 eng::MoveBy::create(0.3f, Vec2(-20 * s, 0)),
                 eng::Spawn::create({eng::FadeOut::create(0.1f), eng::ScaleTo::create(0.1f, 4)})}));
            clip->addChild(glow, 2);
        }
        clip->addChild(picture, 3);
    }
    return layer;
}

eng::Ptr<eng::LayerColor> EnemyBCutin::createAll(const std::vector<int>& ids) {
    // An empty list still gives the dark layer, without panels, for 0.95 s.
    const size_t n = ids.size() < kSlots ? ids.size() : kSlots;
    eng::Ptr<eng::LayerColor> layer = root(150, 0.6f + 0.4f * static_cast<float>(n), nullptr);
    for (size_t i = 0; i < n; ++i) {
        const Slot& slot = kAllSlots[i];
        const float fi = static_cast<float>(i), rest = static_cast<float>(n - i);
        // Panels open in order, 0.2 s apart, and close in reverse, because an earlier one drifts
        // longer. Of four, the first runs from 0.2 to 2.1 s and the last from 0.8 to 1.8 s, before
        // the layer clears at 2.35 s.
        auto life = [&](bool withSound) {
            Steps steps{eng::DelayTime::create(0.2f + 0.2f * fi)};
            if (withSound) steps.push_back(eng::CallFunc::create([] { QVSM::playEffect("SE066.caf"); }));
            steps.push_back(RaidActions::eased(EaseKind::BounceOut, eng::ScaleTo::create(0.2f, 1)));
            steps.push_back(eng::MoveBy::create(0.3f + 0.3f * rest, slot.drift));
            steps.push_back(RaidActions::eased(EaseKind::BackIn, eng::ScaleTo::create(0.2f, 0)));
            return eng::Sequence::create(std::move(steps));
        };
        eng::Ptr<eng::Sprite> frame = pictureOrEmpty("bat/022.png");
        frame->setFlipX(slot.flipX);
        frame->setFlipY(slot.flipY);
        frame->setPosition(QV::cp(slot.point.x, slot.point.y));
        frame->setScale(0);
        // Only the frame's copy carries the sound, so it plays once per member and not twice.
        frame->runAction(life(true));
        layer->addChild(frame, 10);
        eng::Ptr<eng::ClippingNode> clip = windowOf("bat/022m.png", slot.flipX, slot.flipY);
        clip->setPosition(QV::cp(slot.point.x, slot.point.y));
        clip->setScale(0);
        clip->runAction(life(false));
        layer->addChild(clip, 11);
        if (eng::Ptr<eng::Sprite> beast = QV::spriteMob(ids[i])) {
            float dx = 0, dy = 0;
            QVEnemyComa::setAdj(ids[i], false, dx, dy);
            beast->setPosition(slot.s * dx, dy - 10);
            beast->setScale(0);
            // Starts 0.1 s after its window and needs no closing step, as it shrinks with the
            // window, its parent.
            beast->runAction(eng::Sequence::create(
                {eng::DelayTime::create(0.3f + 0.2f * fi),
                 RaidActions::eased(EaseKind::BounceOut, eng::ScaleTo::create(0.3f, 1))}));
            clip->addChild(beast);
        }
    }
    return layer;
}

eng::Ptr<eng::LayerColor> EnemyBCutin::createAll2(const std::vector<int>& ids) {
    const size_t n = ids.size() < kSlots ? ids.size() : kSlots;
    // All panels cross at the same time, so the life is 1.4 s for any number of members. The
    // crossing takes 0.2 + 0.2 + 0.5 + 0.3 = 1.2 s and ends just as the layer begins to clear, at
    // 0.15 + 1.05.
    eng::Ptr<eng::LayerColor> layer = root(150, 1.05f, "SE085.caf");
    for (size_t i = 0; i < n; ++i) {
        const Slot& slot = kCrossSlots[i];
        auto cross = [&] {
            return eng::Sequence::create({eng::DelayTime::create(0.2f), eng::MoveBy::create(0.2f, slot.first),
                                          eng::DelayTime::create(0.5f),
                                          eng::MoveBy::create(0.3f, slot.second)});
        };
        const int z = static_cast<int>(i);
        eng::Ptr<eng::Sprite> frame = pictureOrEmpty("bat/023.png");
        frame->setFlipX(slot.flipX);
        frame->setFlipY(slot.flipY);
        frame->setPosition(QV::cp(slot.point.x, slot.point.y));
        frame->runAction(cross());
        layer->addChild(frame, 10 + z);
        eng::Ptr<eng::ClippingNode> clip = windowOf("bat/023m.png", slot.flipX, slot.flipY);
        clip->setPosition(QV::cp(slot.point.x, slot.point.y));
        clip->runAction(cross());
        // Window i has the same depth as frame i + 1, so between those two only the order of
        // adding is left to decide which is on top.
        layer->addChild(clip, 11 + z);
        if (eng::Ptr<eng::Sprite> beast = QV::spriteMob(ids[i])) {
            float dx = 0, dy = 0;
            QVEnemyComa::setAdj(ids[i], false, dx, dy);
            beast->setPosition(slot.s * dx, dy - 10);
            clip->addChild(beast);
        }
    }
    return layer;
}
