/*
 * Plays the opening of a box as separate sprite timelines that all count from onFirstEnter, then
 * shows the won items one at a time. Scheduled calls add the smoke and the kira effect and finally
 * start goOpen. From there goOpen and the item dialog call each other: each OK leads to the next
 * item, with next_ as the position in gets_, until none is left and the layer removes itself. The
 * detail and the items must therefore be set before the first goOpen, as create(args) does.
 */
#include "items/PandraLayer.h"

#include "core/AlertView.h"
#include "core/GetitemView.h"
#include "core/QV.h"
#include "core/QVSM.h"
#include "core/SmokeObject.h"
#include "core/TouchOrder.h"
#include "eng/Animate.h"
#include "eng/Animation.h"
#include "eng/CompositeActions.h"
#include "eng/Director.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/LayerColor.h"
#include "eng/SpriteFrameCache.h"
#include "hub/MainScene.h"
#include "items/ItemDetail.h"

namespace {

using namespace eng;

Ptr<FiniteTimeAction> ease(EaseKind kind, Ptr<ActionInterval> inner) {
    return EaseAction::create(kind, std::move(inner));
}

// Transparent and, when `popped`, at scale 0.
Ptr<Sprite> piece(const char* frame, Vec2 at, bool popped) {
    Ptr<Sprite> s = Sprite::createWithSpriteFrameName(frame);
    if (!s) return nullptr;
    s->setPosition(QV::cp(at.x, at.y));
    s->setOpacity(0);
    if (popped) s->setScale(0);
    return s;
}

// Wait, then fade in while growing to 1 with a bounce.
Ptr<FiniteTimeAction> popAfter(float wait, float duration) {
    return Sequence::create(
        {DelayTime::create(wait),
         Spawn::create({FadeIn::create(duration), ease(EaseKind::BounceOut, ScaleTo::create(duration, 1))})});
}

} // namespace

eng::Ptr<PandraLayer> PandraLayer::create() {
    eng::Ptr<PandraLayer> layer(new PandraLayer());
    if (!layer->init()) return nullptr;
    // The sprites are looked up by frame name in onFirstEnter, so the sheet has to be in the cache
    // before the layer enters. onExit takes it out again.
    SpriteFrameCache::getInstance().addSpriteFramesWithFile(kSheet);
    return layer;
}

eng::Ptr<PandraLayer> PandraLayer::create(const Args& args) {
    eng::Ptr<PandraLayer> box = create();
    if (!box) return nullptr;
    box->setDetail(args.detail);
    box->setGets(args.gets);
    return box;
}

void PandraLayer::setDetail(ItemDetail* detail) {
    // goOpen needs both this flag and a living hub: without a detail no dialog opens, even when
    // items were set.
    fromDetail_ = detail != nullptr;
    hub_ = detail ? detail->hub() : nullptr;
}

void PandraLayer::setGets(const eng::JsonValue& gets) {
    if (!gets.isArray() || gets.size() == 0) return;
    gets_.clear();
    // Elements that yield no item are left out, so gets_ can be shorter than the reply; next_
    // counts in gets_, not in the reply.
    for (size_t k = 0; k < gets.size(); ++k)
        if (eng::Ptr<QVItemD> item = QVItemD::create(gets[k])) gets_.push_back(item);
}

void PandraLayer::onEnter() {
    eng::Layer::onEnter();
    // onExit gives up the touch registration, so a later entry has to make it anew. The check
    // prevents a second one when onFirstEnter has already registered.
    if (!isTouchRegistered()) registerTouch(kTouchPriority, true);
}

void PandraLayer::onExit() {
    // With the list empty, a goOpen that still comes finds no item and opens no dialog.
    gets_.clear();
    SpriteFrameCache::getInstance().removeSpriteFramesFromFile(kSheet);
    unregisterTouch();
    eng::Layer::onExit();
}

void PandraLayer::playEffect(eng::Node*, void* data) {
    if (data) QVSM::playEffect(static_cast<const char*>(data));
}

void PandraLayer::onFirstEnter() {
    registerTouch(kTouchPriority, true); // ahead of what the build adds, as on later entries
    const Size size = director().getVisibleSize();
    if (Ptr<LayerColor> dim = LayerColor::create({0, 0, 0, 170}, size.width, size.height))
        addChild(dim.get(), 1);

    eng::WeakPtr<PandraLayer> weak(this);
    auto sound = [weak](const char* name) {
        // Only the pointer is captured, so the name must outlive the action, as a string literal
        // does. The const_cast merely fits the void* parameter; playEffect reads the text and does
        // not change it.
        return CallFunc::create([weak, name] {
            if (PandraLayer* p = weak.get()) p->playEffect(p, const_cast<char*>(name));
        });
    };
    if (Ptr<Sprite> box = piece("box.001.png", {0, -40}, false)) {
        box->setScale(0.1f, 1.6f);
        std::vector<Ptr<FiniteTimeAction>> shake;
        // Six pairs of 0.05 s moves last 0.6 s, exactly as long as the sinking move they run
        // beside. Each pair cancels out, so the box ends where the shaking began.
        for (int k = 0; k < 6; ++k) {
            shake.push_back(ease(EaseKind::BounceOut, MoveBy::create(0.05f, {10, 0})));
            shake.push_back(ease(EaseKind::BounceOut, MoveBy::create(0.05f, {-10, 0})));
        }
        Ptr<Animation> open = Animation::createWithSpriteFrameNames({"box.001.png", "box.002.png"}, 0.05f);
        // Two frames of 0.05 s take 0.1 s. Without the animation a wait of the same length stands
        // in, so that the steps after it keep their times.
        Ptr<FiniteTimeAction> openFrames;
        if (open)
            openFrames = Animate::create(open.get());
        else
            openFrames = DelayTime::create(0.1f);
        // The box lands at 0.4 s, shakes until 1.0, opens until 1.1, sinks until 1.8 and has
        // shrunk away at 2.0. The other sprites, the flash and the scheduled calls are timed by
        // hand against these figures, so a changed duration here has to be carried over to them.
        box->runAction(Sequence::create({
            DelayTime::create(0.2f),
            Spawn::create({ease(EaseKind::BackOut, ScaleTo::create(0.2f, 1)),
                           JumpBy::create(0.2f, {0, 0}, 20, 1), FadeIn::create(0.15f)}),
            sound("SE024.caf"),
            Spawn::create({ease(EaseKind::BounceOut, MoveBy::create(0.6f, {0, -10})),
                           Sequence::create(std::move(shake))}),
            sound("SE025.caf"),
            Spawn::create({openFrames,
                           Sequence::create({ScaleTo::create(0.05f, 0.8f, 1.2f), ScaleTo::create(0.05f, 1)}),
                           JumpBy::create(0.1f, {0, 0}, 20, 1)}),
            MoveBy::create(0.7f, {0, -10}),
            ease(EaseKind::BackIn, ScaleTo::create(0.2f, 0)),
        }));
        addChild(box.get(), 10);
    }
    if (Ptr<Sprite> s = piece("box.003.png", {-50, 60}, true)) {
        s->runAction(Sequence::create({popAfter(0.25f, 0.15f), MoveBy::create(0.6f, {-10, 0}),
                                       ease(EaseKind::BackIn, ScaleTo::create(0.2f, 0))}));
        addChild(s.get(), 7);
    }
    // Fades instead of popping, so it is made at full scale. Its fades add up to 0.2 + 0.5 + 0.2 =
    // 0.9 s, the length of the drift beside them.
    if (Ptr<Sprite> s = piece("box.005.png", {-100, 240}, false)) {
        s->runAction(
            Sequence::create({DelayTime::create(0.25f),
                              Spawn::create({MoveBy::create(0.9f, {-30, 50}),
                                             Sequence::create({FadeIn::create(0.2f), DelayTime::create(0.5f),
                                                               FadeOut::create(0.2f)})})}));
        addChild(s.get(), 8);
    }
    // Starts at 1.1 s, when the box has just opened, and is gone at 1.95 s, shortly before the
    // box.
    if (Ptr<Sprite> s = piece("box.004.png", {100, 120}, true)) {
        s->runAction(Sequence::create({popAfter(1.1f, 0.15f), MoveBy::create(0.5f, {10, 10}),
                                       ease(EaseKind::BackIn, ScaleTo::create(0.2f, 0))}));
        addChild(s.get(), 7);
    }
    if (Ptr<Sprite> s = piece("box.006.png", {140, 180}, true)) {
        s->runAction(Sequence::create({popAfter(1.2f, 0.1f), DelayTime::create(0.4f),
                                       ease(EaseKind::BackIn, ScaleTo::create(0.1f, 0))}));
        addChild(s.get(), 8);
    }
    // Begins with alpha 0 and lies above all other pieces. It is fully white at 1.2 s and clear
    // again at 1.3 s.
    if (Ptr<LayerColor> flash = LayerColor::create({255, 255, 255, 0}, size.width, size.height)) {
        flash->runAction(
            Sequence::create({DelayTime::create(1.1f), FadeIn::create(0.1f), FadeOut::create(0.1f)}));
        addChild(flash.get(), 100);
    }
    scheduleOnce(
        "smoke",
        [weak](float) {
            if (PandraLayer* p = weak.get()) p->setSmoke();
        },
        0.1f);
    scheduleOnce(
        "kira",
        [weak](float) {
            if (PandraLayer* p = weak.get()) p->setKira();
        },
        1.0f);
    // Comes 0.4 s after the box has vanished. The weak pointer covers the case that the layer is
    // destroyed before the timer fires.
    scheduleOnce(
        "open",
        [weak](float) {
            if (PandraLayer* p = weak.get()) p->goOpen();
        },
        kOpenAt);
}

void PandraLayer::setSmoke() {
    if (eng::Ptr<SmokeObject> smoke = SmokeObject::create(QV::cp(0, -100), 11, 0.01f, {280, 40})) {
        smoke->imageFile = "sys/100.png";
        smoke->setRotation(360);
        addChild(smoke.get(), 11);
    }
}

void PandraLayer::setKira() {
    if (eng::Ptr<SmokeObject> kira = SmokeObject::create(QV::cp(0, 0), 11, 0.04f, {280, 100})) {
        kira->imageFile = "itm/091.png";
        addChild(kira.get(), 11);
    }
}

void PandraLayer::goOpen() {
    MainScene* hub = hub_.get();
    // With two items, the first call shows item 0 and sets next_ to 1, the OK shows item 1 and
    // sets it to 2, and the next OK finds 2 < 2 false and removes the layer. next_ moves only once
    // a dialog exists; if none can be made, the presentation ends there.
    if (fromDetail_ && hub && next_ < gets_.size()) {
        if (eng::Ptr<GetitemView> dialog =
                GetitemView::create(gets_[next_].get(), this, &PandraLayer::goOpenFrom)) {
            ++next_;
            // The dialog hangs on the hub, not on this layer, but its OK calls back here, so the
            // layer stays in place until the last one.
            hub->addChild(dialog.get(), AlertView::kDialogDepth);
            return;
        }
    }
    removeFromParent();
}
