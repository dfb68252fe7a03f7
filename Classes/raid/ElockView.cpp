/*
 * Takes a code of digits 1 to 8 on a ring of keys and hands it to the delegate. menuSelected adds
 * one digit per press to pin_ and calls goFinish() at full length. A touch that reaches the layer
 * itself cancels: it empties pin_ and goes through the same goFinish(), which then only closes.
 * finished_ and cancelled_ keep the code from being delivered twice or after a cancel.
 */
#include "raid/ElockView.h"

#include "core/QV.h"
#include "core/QVSM.h"
#include "core/SpriteMenuAtlas.h"
#include "core/SpriteMenuD.h"
#include "eng/CompositeActions.h"
#include "eng/Ease.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/LayerColor.h"
#include "eng/SpriteFrameCache.h"
#include "shared/RaidActions.h"

namespace {

// The keys in the ring, digit 1 at the top, clockwise.
struct Key {
    int digit;
    eng::Vec2 at; // from the centre
};
// The ring surrounds the dial, whose centre build() puts at y -150: digit 1 at -4 and digit 5 at
// -299 lie about equally far from it. Moving the dial means moving these too.
constexpr Key kKeys[] = {{1, {0, -4}},   {2, {105, -46}},   {3, {148, -153}},  {4, {105, -256}},
                         {5, {0, -299}}, {6, {-105, -256}}, {7, {-148, -153}}, {8, {-105, -46}}};

// The digit row: place n (1 to 4) at x = 86 n - 216.
float digitX(size_t n) {
    // The four places fall at x -130, -44, 42 and 128.
    return 86.0f * static_cast<float>(n) - 216;
}

} // namespace

eng::Ptr<ElockView> ElockView::create(ElockViewDelegate* delegate) {
    eng::Ptr<ElockView> pad(new ElockView());
    if (!pad->init()) return nullptr;
    pad->delegate_ = delegate;
    return pad;
}

bool ElockView::init() {
    if (!eng::Layer::init()) return false;
    setPosition({0, 0});
    // build() and menuSelected() look their pictures up by frame name, so the sheet has to be in
    // the cache before the pad is entered.
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kSheet);
    return true;
}

void ElockView::onEnter() {
    eng::Layer::onEnter();
    // onFirstEnter may have registered the touch already; this covers the later entries.
    if (!isTouchRegistered()) registerTouch(kTouchPriority, true);
}

void ElockView::onFirstEnter() {
    registerTouch(kTouchPriority, true); // ahead of what the build adds, as on later entries
    build();
}

void ElockView::onExit() {
    unregisterTouch();
    eng::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(kSheet);
    eng::Layer::onExit();
}

void ElockView::build() {
    if (eng::Ptr<eng::LayerColor> dim = eng::LayerColor::create({0, 0, 0, 190})) addChild(dim.get(), 1);
    QVSM::playEffect("SE043.caf");

    // The dial takes its touches so that they neither enter a digit nor cancel.
    if (eng::Ptr<SpriteMenuAtlas> dial =
            SpriteMenuAtlas::create("eml.001.png", "eml.001.png", nullptr, kDialPriority)) {
        dial->setPosition(QV::cp(0, -150));
        dial->setScale(0);
        dial->runAction(eng::Spawn::create(
            {eng::EaseAction::create(eng::EaseKind::BackOut, eng::ScaleTo::create(0.3f, 1)),
             eng::RotateBy::create(0.3f, 360)}));
        addChild(dial.get(), 10, kDialTag);
        // Kept for goFinish(), which plays the closing animation on the dial.
        dial_ = dial.get();
    }
    if (eng::Ptr<eng::Sprite> row = eng::Sprite::createWithSpriteFrameName("eml.002.png")) {
        row->setPosition(QV::cp(0, 180));
        addChild(row.get(), 10);
    }
    if (eng::Ptr<eng::Sprite> top = eng::Sprite::createWithSpriteFrameName("eml.003.png")) {
        top->setPosition(QV::cp(0, 300));
        top->setScaleY(0);
        // Unfolds once from no height, then repeats a 1.5 s cycle: half a second of rest and a
        // one-second hop on the spot.
        RaidActions::thenForever(
            top.get(), eng::EaseAction::create(eng::EaseKind::BounceOut, eng::ScaleTo::create(0.2f, 1, 1)),
            eng::Sequence::create({eng::DelayTime::create(0.5f), eng::JumpBy::create(1, {0, 0}, 10, 1)}));
        addChild(top.get(), 10);
    }
    for (const Key& k : kKeys) {
        // Digit 3 gives eml.023.png here, and eml.013.png for the digit shown in the row.
        const std::string pressed = "eml.02" + std::to_string(k.digit) + ".png";
        eng::Ptr<SpriteMenuD> key = SpriteMenuD::create("eml.020.png", pressed, this, kKeyPriority);
        if (!key) continue;
        key->setPosition(QV::cp(k.at.x, k.at.y));
        // menuSelected gets the digit back as tag minus 10, which fits these tags only while
        // kFirstKeyTag is 11.
        addChild(key.get(), 20, kFirstKeyTag + k.digit - 1);
    }
}

void ElockView::menuSelected(SpriteMenuD* key, int tag) {
    // After a cancel or the fourth digit the pad is closing: keys do nothing.
    if (cancelled_ || pin_.size() >= kPinLength) return;
    // Tag 13 gives digit 3; tags outside 11 to 18 are ignored.
    const int digit = tag - 10;
    if (digit < 1 || digit > 8) return;
    QVSM::playEffect("SE044.caf");
    pin_ += static_cast<char>('0' + digit);
    // Taken after the digit was added, so the first digit goes to place 1.
    const size_t n = pin_.size();

    if (eng::Ptr<eng::Sprite> shown =
            eng::Sprite::createWithSpriteFrameName("eml.01" + std::to_string(digit) + ".png")) {
        shown->setPosition(QV::cp(digitX(n), 180));
        shown->setOpacity(0);
        shown->setScale(0);
        shown->runAction(eng::Spawn::create({eng::ScaleTo::create(0.2f, 1), eng::FadeTo::create(0.2f, 200)}));
        addChild(shown.get(), 20);
    }
    if (eng::Ptr<eng::Sprite> mark = eng::Sprite::createWithSpriteFrameName("eml.004.png")) {
        const eng::Vec2 at = key ? key->getPosition() : QV::cp(0, 0);
        mark->setPosition({at.x, at.y + 20});
        mark->setOpacity(200);
        mark->setScale(0);
        // Two endless actions run side by side: a slow hop of 3 s and a squash, stretch and blink
        // cycle of 2.1 s. Their differing lengths keep the motion from looking like one short
        // loop.
        mark->runAction(eng::RepeatForever::create(eng::JumpBy::create(3, {0, 0}, 10, 1)));
        mark->runAction(eng::RepeatForever::create(eng::Sequence::create({
            eng::ScaleTo::create(0.3f, 0.8f, 1.1f),
            eng::ScaleTo::create(1.6f, 1.1f, 0.8f),
            eng::Spawn::create({eng::ScaleTo::create(0.2f, 1), eng::Blink::create(0.2f, 3)}),
        })));
        // Depth 19 puts the mark just beneath the keys, which are at 20.
        addChild(mark.get(), 19);
    }
    if (n == kPinLength) goFinish();
}

void ElockView::goFinish() {
    // A cancel arrives here with pin_ empty and cancelled_ set, so the delegate hears nothing of
    // it. The pointer passed on belongs to pin_, so a delegate that needs the code later must copy
    // it.
    if (!pin_.empty() && !finished_ && !cancelled_) {
        finished_ = true;
        if (ElockViewDelegate* d = delegate_.get()) d->setLockPass(pin_.c_str());
    }
    SpriteMenuAtlas* dial = dial_.get();
    // With no dial there is no animation whose last step could remove the pad, so it leaves at
    // once.
    if (!dial) {
        removeFromParent();
        return;
    }
    QVSM::playEffect("SE045.caf");
    // The opening spin may still be running and would work against the closing one.
    dial->stopAllActions();
    eng::WeakPtr<ElockView> self(this);
    // The steps add up to 1 s: 0.4 waiting, 0.2 turning, 0.2 turning while shrinking and 0.2
    // waiting. The pad stays on screen until then, which is why menuSelected has to refuse keys
    // meanwhile.
    dial->runAction(eng::Sequence::create({
        eng::DelayTime::create(0.4f),
        eng::RotateBy::create(0.2f, 180),
        eng::Spawn::create({eng::EaseAction::create(eng::EaseKind::BackIn, eng::ScaleTo::create(0.2f, 0)),
                            eng::RotateBy::create(0.2f, 180)}),
        eng::DelayTime::create(0.2f),
        eng::CallFunc::create([self] {
            if (ElockView* pad = self.get()) pad->removeFromParent();
        }),
    }));
}

bool ElockView::onTouchBegan(eng::Touch&) {
    // A second touch during the closing must not start the animation over.
    if (cancelled_) return true;
    cancelled_ = true;
    pin_.clear();
    goFinish();
    return true;
}
