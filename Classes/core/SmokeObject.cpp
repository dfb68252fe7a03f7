/*
 * Feeds puffs into a sprite batch from a repeating timer and removes itself after the last one.
 * onFirstEnter makes the batch and starts the timer, and check adds a puff per tick until added_
 * reaches puffs_. Each puff runs its own action sequence, whose last step calls puffGone, and that
 * ends the burst through finish.
 */
#include "core/SmokeObject.h"

#include "eng/CompositeActions.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/Random.h"
#include "eng/Sprite.h"

eng::Ptr<SmokeObject> SmokeObject::create(eng::Vec2 position, int puffs, float interval, eng::Size box) {
    eng::Ptr<SmokeObject> smoke(new SmokeObject());
    if (!smoke->init()) return nullptr;
    smoke->setPosition(position);
    // At least one puff: the normal end is noticed only when a puff goes, so a delayed burst of
    // none would stay on the stage.
    smoke->puffs_ = puffs > 0 ? puffs : 1;
    smoke->interval_ = interval > 0 ? interval : 0;
    smoke->box_ = box;
    return smoke;
}

eng::Ptr<SmokeObject> SmokeObject::create(eng::Vec2 position) {
    return create(position, 1, 0.1f, {100, 100});
}

void SmokeObject::onFirstEnter() {
    batch_ = eng::SpriteBatchNode::create(imageFile, static_cast<size_t>(puffs_));
    if (!batch_) {
        // Nothing to show: go at the first check.
        scheduleOnce(
            "smoke", [this](float) { finish(); }, startDelay);
        return;
    }
    addChild(batch_.get());
    if (startDelay > 0) {
        schedule(
            "smoke", [this](float) { check(); }, interval_, kRepeatForever, startDelay);
    } else {
        // Without a delay the first puff shows at once and the timer brings the rest, starting one
        // interval later.
        addPuff();
        schedule(
            "smoke", [this](float) { check(); }, interval_);
    }
}

void SmokeObject::check() {
    if (added_ < puffs_) addPuff();
    // Stops only the timer; the node stays until the puffs still showing have faded.
    if (added_ >= puffs_) unschedule("smoke");
}

void SmokeObject::addPuff() {
    // Counted before the sprite is made, so a failed creation uses up its turn and the timer still
    // ends.
    ++added_;
    eng::Ptr<eng::Sprite> puff = eng::Sprite::createWithTexture(batch_->getTexture());
    if (!puff) return;
    eng::Random& random = eng::Random::get();
    if (box_.width != 0 || box_.height != 0) {
        float u1 = static_cast<float>(random.next01());
        float u2 = static_cast<float>(random.next01());
        // Spreads evenly around the centre: width 100 with u1 at 0.2 gives x = 50 - 20 = 30.
        puff->setPosition(box_.width / 2 - u1 * box_.width, box_.height / 2 - u2 * box_.height);
    }
    puff->setOpacity(0);
    puff->setScale(0.5f);
    float u = static_cast<float>(random.next01());
    if (rotationRange_ != 0)
        puff->setRotation(u * rotationRange_);
    else if (u < 0.5f)
        puff->setFlipX(true);

    // The same u chose the look, so the two go together: with no rotation range, mirrored puffs (u
    // below 0.5) fade in less than 0.2 s and the others take longer.
    float fade = u / 5 + 0.1f;
    // Weak, because the node holds the batch, the batch the puff and the puff this action; a
    // strong pointer would close the circle.
    eng::WeakPtr<SmokeObject> self(this);
    puff->runAction(eng::Sequence::create({
        eng::Spawn::create({
            eng::FadeTo::create(kGrowTime, kPuffOpacity),
            eng::EaseAction::create(eng::EaseKind::BackOut, eng::ScaleTo::create(kGrowTime, puffScale_)),
        }),
        eng::Spawn::create({
            eng::FadeOut::create(fade),
            eng::EaseAction::create(eng::EaseKind::BackOut, eng::ScaleTo::create(fade, puffScale_ * 0.8f)),
        }),
        eng::CallFuncN::create([self](eng::Node* p) {
            if (SmokeObject* smoke = self.get())
                smoke->puffGone(p);
            else
                p->removeFromParent();
        }),
    }));
    batch_->addChild(puff.get(), added_);
}

void SmokeObject::puffGone(eng::Node* puff) {
    puff->removeFromParent();
    // An empty batch alone proves nothing: with an interval of 1 s each puff is gone before the
    // next one comes.
    if (added_ >= puffs_ && batch_ && batch_->getChildrenCount() == 0) finish();
}

void SmokeObject::finish() {
    // Keeps the node alive to the end of this call, since leaving the parent may drop the last
    // other reference.
    eng::Ptr<SmokeObject> keep(this);
    unschedule("smoke");
    removeAllChildren();
    batch_.reset();
    removeFromParent();
}
