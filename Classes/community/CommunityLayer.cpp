/*
 * Slides a menu in over a profile, runs the chosen operation on that profile and slides out again.
 * The buttons go through act, which asks accepts first and closes the menu afterwards. wait_ is
 * the gate for all input: it starts true, setWait clears it once the opening has finished, and
 * hideCommunity sets it again for the rest of the menu's life. The profile is held weakly, so each
 * use checks that it still exists.
 */
#include "community/CommunityLayer.h"

#include "community/OtherLayer.h"
#include "core/QV.h"
#include "core/QVHub.h"
#include "core/QVSM.h"
#include "core/SpriteMenu.h"
#include "core/SpriteMenuAtlas.h"
#include "eng/CompositeActions.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"

namespace {

// Horizontal offsets for QV::cp: buttons start and end at kClosedX and rest at kOpenX.
constexpr float kOpenX = 207, kClosedX = 425;

} // namespace

eng::Ptr<CommunityLayer> CommunityLayer::create(OtherLayer* profile) {
    eng::Ptr<CommunityLayer> layer(new CommunityLayer());
    if (!layer->init()) return nullptr;
    layer->profile_ = profile;
    return layer;
}

void CommunityLayer::onEnter() {
    eng::Layer::onEnter();
    // onFirstEnter may have registered already, and the check avoids a second registration. Later
    // entries need this one, because onExit unregisters.
    if (!isTouchRegistered()) registerTouch(kTouchPriority, true);
}

void CommunityLayer::onFirstEnter() {
    registerTouch(kTouchPriority, true); // ahead of what the build adds, as on later entries
    OtherLayer* profile = profile_.get();
    if (auto panel = eng::Sprite::create("prf/014.png")) {
        panel->setPosition(QV::cp(445, 40));
        panel->runAction(
            eng::EaseAction::create(eng::EaseKind::BackOut, eng::MoveTo::create(0.2f, QV::cp(219, 40))));
        addChild(panel.get(), 1, kPanelTag);
    }
    // Both states are read once, while the menu is built. A profile without a record counts as
    // neither friend nor blocked, so the two add buttons appear.
    const bool isFriend = profile && profile->record() && profile->record()->f == 1;
    const bool isBlocked = profile && profile->record() && profile->record()->bk == 1;
    struct Button {
        eng::Ptr<PictureButton> button;
        float y;
        int tag;
    };
    Button buttons[] = {
        {SpriteMenuAtlas::create(
             "prf.004.png", "prf.004_o.png", [this](eng::Node*) { showFoot(); }, kButtonPriority),
         160, kFootTag},
        {isFriend ? SpriteMenu::create(
                        "prf/003.png", "prf/003_o.png", [this](eng::Node*) { goFavoDel(); }, kButtonPriority)
                  : SpriteMenu::create(
                        "prf/002.png", "prf/002_o.png", [this](eng::Node*) { goFavoAdd(); }, kButtonPriority),
         40, kFriendTag},
        {isBlocked
             ? SpriteMenu::create(
                   "prf/011.png", "prf/011_o.png", [this](eng::Node*) { goBlockDel(); }, kButtonPriority)
             : SpriteMenu::create(
                   "prf/010.png", "prf/010_o.png", [this](eng::Node*) { goBlockAdd(); }, kButtonPriority),
         -80, kBlockTag},
    };
    for (Button& b : buttons) {
        // A button that could not be created is left out, and hideCommunity likewise skips a tag
        // it does not find.
        if (!b.button) continue;
        b.button->setPosition(QV::cp(kClosedX, b.y));
        b.button->runAction(eng::EaseAction::create(eng::EaseKind::BounceOut,
                                                    eng::MoveTo::create(0.3f, QV::cp(kOpenX, b.y))));
        addChild(b.button.get(), 2, b.tag);
    }
    // The wait of 0.35 s outlasts the slides of 0.2 and 0.3 s, so taps count only after everything
    // is in place.
    scheduleOnce(
        "wait", [this](float) { setWait(); }, kWaitSeconds);
}

void CommunityLayer::onExit() {
    unregisterTouch();
    eng::Layer::onExit();
}

// Touches that no button takes close the menu.
bool CommunityLayer::onTouchBegan(eng::Touch&) {
    hideCommunity();
    // The touch is claimed even when hideCommunity ignored it during the wait.
    return true;
}

bool CommunityLayer::accepts() const {
    if (wait_) return false;
    OtherLayer* profile = profile_.get();
    if (!profile) return false;
    // The busy check applies only if the profile's parent is a QVHub; under another parent the
    // button may act.
    if (auto* hub = dynamic_cast<QVHub*>(profile->getParent())) return !hub->isBusy();
    return true;
}

void CommunityLayer::act(void (OtherLayer::*operation)(), bool click) {
    if (!accepts()) return;
    if (click) QVSM::playEffect("SE008.caf");
    // This strong reference keeps the profile alive through the operation, even if the operation
    // takes it off its parent.
    eng::Ptr<OtherLayer> profile(profile_.get());
    (profile.get()->*operation)();
    hideCommunity();
}

void CommunityLayer::showFoot() {
    act(&OtherLayer::showFoot, false);
}
void CommunityLayer::goFavoAdd() {
    act(&OtherLayer::goFavoAdd, true);
}
void CommunityLayer::goFavoDel() {
    act(&OtherLayer::goFavoDel, true);
}
void CommunityLayer::goBlockAdd() {
    act(&OtherLayer::goBlockAdd, true);
}
void CommunityLayer::goBlockDel() {
    act(&OtherLayer::goBlockDel, true);
}

void CommunityLayer::hideCommunity() {
    if (wait_) return;
    // Set before the animations start, so a second tap cannot start the closing twice or run
    // another operation.
    wait_ = true;
    QVSM::playEffect("SE010.caf");
    if (eng::Node* panel = getChildByTag(kPanelTag))
        panel->runAction(
            eng::EaseAction::create(eng::EaseKind::BackIn, eng::MoveTo::create(0.3f, QV::cp(445, 40))));
    // Only x changes; each button keeps its present height, so the heights from onFirstEnter are
    // not repeated here.
    for (int tag : {kFootTag, kFriendTag, kBlockTag})
        if (eng::Node* button = getChildByTag(tag))
            button->runAction(eng::MoveTo::create(0.2f, {QV::cp(kClosedX, 0).x, button->getPosition().y}));
    // Removal waits 0.35 s, just longer than the panel's 0.3 s slide.
    runAction(eng::Sequence::create({eng::DelayTime::create(kWaitSeconds), eng::RemoveSelf::create()}));
}
