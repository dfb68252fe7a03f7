/*
 * Builds the home screen around the current beast and lets the player change beasts, open other
 * screens or leave for the transformation and level-cap scenes. The first entry runs build, which
 * creates nodes under fixed tags; setDisplay later finds them by those tags and fills them from
 * QVDM's current beast, so it must come after the panel. Swipes and arrows share one path:
 * buildNeighbours places the groups at the sides, slideTo moves them, changeMob sends the request,
 * and the reply sets the new current beast and redraws. state_ guards that path: while it is
 * Changing, new touches and arrow taps are refused, and failures go through resetToIdle, which
 * puts the pictures back.
 */
#include "startup/HomeLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/AlertView.h"
#include "core/BuildConfig.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVGC.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "core/SmokeObject.h"
#include "core/SpriteMenu.h"
#include "core/SpriteMenuAtlas.h"
#include "core/TutorialLayer.h"
#include "eng/CompositeActions.h"
#include "eng/Director.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/ProgressTimer.h"
#include "eng/Transition.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "startup/AdPopup.h"
#include "startup/StatusLayer.h"
#include "startup/TransScene.h"
#include "startup/UnlimitScene.h"
#include "widgets/SlidingName.h"

namespace {

using eng::Ptr;

constexpr float kGroupSpacing = 640;      // design points between the current beast and a neighbour
// Equals the scale that a drag gives a group one full spacing away, 1 - 640 / 2500 = 0.744, so a
// released group carries on to the size the drag was heading for. Changing kGroupSpacing or
// kDragShrink means recomputing this.
constexpr float kLeftScale = 0.744f;      // the scale of a beast sliding away
constexpr int kDragLift = 15;             // a dragged group rises 1 point per this many points aside
constexpr float kDragShrink = 2500;       // and shrinks by its offset over this
constexpr float kSceneFadeSeconds = 0.2f; // into the transformation and level-cap scenes
constexpr int kTutorialTalkStep = 6;
constexpr int kLastQuietTapStep = 6; // tutorial steps 1 to 6 ignore a tap on the beast
// The banner opens the game's official site, the address the loading's maintenance notice opens.
constexpr std::string_view kOfficialSite = BuildConfig::kBlogUrl;

const eng::Color3B kNameColour{80, 80, 80};
const eng::Color3B kRingColour{155, 202, 60};
const eng::Color3B kMissionColour{130, 95, 177};
const eng::Color3B kPresentColour{192, 90, 32};
const eng::Color3B kFootColour{51, 106, 153};
constexpr float kBadgeSize = 28;

Ptr<eng::ActionInterval> ease(eng::EaseKind kind, Ptr<eng::ActionInterval> inner) {
    return eng::EaseAction::create(kind, std::move(inner));
}

Ptr<eng::ActionInterval> backOut(Ptr<eng::ActionInterval> inner) {
    return ease(eng::EaseKind::BackOut, std::move(inner));
}

// Moves to `point` while scaling to `scale`, both eased back-out.
Ptr<eng::ActionInterval> moveAndScale(float seconds, eng::Vec2 point, float scale) {
    // Both parts run at once for the same time, so whatever follows in a sequence starts when the
    // group has arrived and reached its size.
    return eng::Spawn::create(
        {backOut(eng::MoveTo::create(seconds, point)), backOut(eng::ScaleTo::create(seconds, scale))});
}

// The beast area that a touch must start in, and the wider area a drag must stay in.
eng::Rect beastArea() {
    return QV::MakeRect(QV::cp(-200, -270), 400, 540);
}
// As tall as beastArea but 120 points wider on both sides, so a drag can run sideways out of the
// area it began in while its vertical limits stay the same.
eng::Rect swipeArea() {
    return QV::MakeRect(QV::cp(-320, -270), 640, 540);
}

// The whole part, towards zero.
int whole(float v) {
    return static_cast<int>(std::trunc(v));
}

// Generic over the button type because callers pass both SpriteMenu and SpriteMenuAtlas. A null
// button is skipped, so a button that could not be created leaves a gap and the rest of the screen
// is still built.
template <class Button>
void place(eng::Node* parent, Ptr<Button> button, eng::Vec2 point, int depth, int tag = -1) {
    if (!button) return;
    button->setPosition(point);
    parent->addChild(button.get(), depth, tag);
}

} // namespace

// --- building ---

HomeLayer::HomeLayer() : QVMainLayers(kHomeId, MainScene::kHomeTitle) {}

eng::Ptr<HomeLayer> HomeLayer::create() {
    return eng::initialized(new HomeLayer());
}

void HomeLayer::onEnter() {
    QVMainLayers::onEnter();
    // onExit drops the registration, so a later entry has to renew it here. The test prevents a
    // second registration when onFirstEnter has already made one.
    if (!isTouchRegistered()) registerTouch(kTouchPriority, true);
}

void HomeLayer::onFirstEnter() {
    registerTouch(kTouchPriority, true); // ahead of what the build adds, as on later entries
    build();
}

void HomeLayer::onExit() {
    unregisterTouch();
    QVMainLayers::onExit();
}

// A myTrial of 0 means the tutorial is over; until then the shortcuts, banner, news popup and day
// change are left out. The order matters at the end: setDisplay needs the nodes from
// addBeastPanel, and the mission reply writes to the badge from addShortcuts.
void HomeLayer::build() {
    QVDM* dm = QVDM::sharedDM();
    MainScene* hub = getHub();
    const bool tutorialOver = dm->myTrial == 0;
    // The rest of the build still runs after goDayOut, so the screen is complete whatever the hub
    // does next.
    if (!QV::checkDate() && tutorialOver && hub) hub->goDayOut();
    addBeastPanel();
    if (tutorialOver) addShortcuts();
    addArrows();
    if (tutorialOver && dm->sysEm == 1) addBanner();
    if (hub && dm->myTrial == kTutorialTalkStep) {
        if (Ptr<TutorialLayer> tutorial = TutorialLayer::create()) {
            tutorial->hubScene = hub;
            hub->addChild(tutorial.get(), MainScene::kTutorialDepth);
        }
    }
    // Once after each loading, which sets the value again.
    if (hub && tutorialOver && dm->sysEp == 1) {
        if (Ptr<AdPopup> news = AdPopup::create()) hub->addChild(news.get(), MainScene::kDetailDepth);
        // Set even when no popup could be created, so a later build does not try again until the
        // value is reset to 1.
        dm->sysEp = 2;
    }
    setDisplay();
    sendMissionRequest();
}

// Creates the name, level and experience ring empty; setDisplay gives them their values. The level
// plate, the ring and the pulse share one point so that they stay concentric.
void HomeLayer::addBeastPanel() {
    if (Ptr<eng::LabelTTF> name = QV::MakeLabel("", 30, QV::cpT(300, 310), kNameColour, 2))
        addChild(name.get(), 50, kNameTag);
    if (Ptr<eng::Sprite> plate = eng::Sprite::createWithSpriteFrameName("sys.022.png")) {
        plate->setPosition(QV::cpT(105, 310));
        addChild(plate.get(), 45);
    }
    const eng::Vec2 ring = QV::cpT(-210, 240);
    if (Ptr<eng::Sprite> levelPlate = eng::Sprite::createWithSpriteFrameName("hom.001.png")) {
        levelPlate->setPosition(ring);
        addChild(levelPlate.get(), 50, kLevelPlateTag);
    }
    if (Ptr<eng::LabelTTF> level = QV::MakeLabelD("", 44, QV::cpT(-210, 230), eng::colors::kWhite, 1))
        addChild(level.get(), 60, kLevelTag);
    Ptr<eng::Sprite> ringPicture = eng::Sprite::createWithSpriteFrameName("hom.002.png");
    if (Ptr<eng::ProgressTimer> progress = eng::ProgressTimer::create(ringPicture.get())) {
        progress->setType(eng::ProgressTimer::Type::Radial);
        progress->setColor(kRingColour);
        progress->setPosition(ring);
        addChild(progress.get(), 50, kExpRingTag);
    }
    if (Ptr<eng::Sprite> pulse = eng::Sprite::createWithSpriteFrameName("hom.003.png")) {
        pulse->setPosition(ring);
        // One cycle lasts 3.9 s: 3 s at rest, 0.5 s growing to 1.15 and 0.4 s bouncing back to 1.
        // Ending at the starting scale keeps the loop from drifting.
        pulse->runAction(eng::RepeatForever::create(
            eng::Sequence::create({eng::DelayTime::create(3), backOut(eng::ScaleTo::create(0.5f, 1.15f)),
                                   ease(eng::EaseKind::BounceOut, eng::ScaleTo::create(0.4f, 1))})));
        addChild(pulse.get(), 50);
    }
}

void HomeLayer::addShortcuts() {
    const QVUser* user = QVDM::sharedDM()->user.get();
    eng::WeakPtr<HomeLayer> self(this);
    // Turns a member function into a button callback. The weak pointer keeps a button, itself a
    // child of this layer, from owning the layer in return, and makes a tap do nothing once the
    // layer is gone.
    auto call = [self](void (HomeLayer::*go)()) {
        return [self, go](eng::Node*) {
            if (HomeLayer* home = self.get()) (home->*go)();
        };
    };
    place(this,
          SpriteMenu::create("hom/901.png", "hom/901_o.png", call(&HomeLayer::goMission), kButtonPriority),
          QV::cpT(35, 205), 40);
    place(this,
          SpriteMenuAtlas::create("hom.007.png", "hom.007_o.png", call(&HomeLayer::goPbox), kButtonPriority),
          QV::cpT(145, 195), 40);
    place(this,
          SpriteMenuAtlas::create("hom.008.png", "hom.008_o.png", call(&HomeLayer::goFoot), kButtonPriority),
          QV::cpT(255, 195), 40);
    if (Ptr<SpriteMenu> inn =
            SpriteMenu::create("inn/050.png", "inn/050.png", call(&HomeLayer::goInn), kButtonPriority)) {
        inn->setScale(0.9f);
        place(this, inn, QV::cpT(-260, 90), 40);
    }
    struct Badge {
        int tag;
        int value;
        eng::Color3B colour;
        float x;
    };
    // The mission number is whatever missionCount_ holds now and is replaced when the mission
    // reply arrives; the other two come from the user record, or 0 without one.
    const Badge badges[] = {
        {kMissionBadgeTag, missionCount_, kMissionColour, 35},
        {kPresentBadgeTag, user ? user->pb : 0, kPresentColour, 145},
        {kFootBadgeTag, user ? user->f : 0, kFootColour, 255},
    };
    // The badge's tag serves as its depth as well, so changing a tag value also changes what the
    // label is drawn above.
    for (const Badge& b : badges)
        if (Ptr<eng::LabelTTF> label =
                QV::MakeLabel(QV::toS(b.value), kBadgeSize, QV::cpT(b.x, 241), b.colour, 1))
            addChild(label.get(), b.tag, b.tag);
}

void HomeLayer::addArrows() {
    const QVDM* dm = QVDM::sharedDM();
    // With one beast or none there is nothing to change to, so no arrows are made.
    if (!dm->party || dm->party->size() <= 1) return;
    // The tag is more than a name: changeMobByArrow subtracts 5000 from it to get the direction,
    // so these two values must stay one below and one above 5000.
    for (const int tag : {kPreviousArrowTag, kNextArrowTag}) {
        const bool next = tag == kNextArrowTag;
        const char* picture = next ? "hom/903.png" : "hom/902.png";
        Ptr<SpriteMenu> arrow =
            SpriteMenu::create(picture, picture, this, &HomeLayer::changeMobByArrow, kButtonPriority);
        if (!arrow) continue;
        const float inward = next ? -15.f : 15.f; // towards the middle
        // The two moves cancel out, for example -15 then +15 for the next arrow, so the arrow
        // returns to its place after each 1.3 s cycle.
        arrow->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {backOut(eng::MoveBy::create(0.8f, {inward, 0})), eng::MoveBy::create(0.5f, {-inward, 0})})));
        place(this, arrow, QV::cp(next ? 270.f : -270.f, -150), 60, tag);
    }
}

void HomeLayer::addBanner() {
    eng::WeakPtr<HomeLayer> self(this);
    Ptr<SpriteMenu> banner = SpriteMenu::create("evt/m.png", "evt/m.png", [self](eng::Node*) {
        if (HomeLayer* home = self.get()) home->goBanner();
    });
    if (!banner) return; // the event's picture is not installed
    // Starts invisible so that the fade-in has something to do; meanwhile the banner rises 50
    // points from its placed position.
    banner->setOpacity(0);
    banner->runAction(eng::Spawn::create(
        {eng::FadeIn::create(0.5f), ease(eng::EaseKind::BackIn, eng::MoveBy::create(0.5f, {0, 50}))}));
    place(this, banner, QV::cpB(0, -360), kBannerDepth);
}

// Returns null when the label does not exist, as during the tutorial, when addShortcuts is
// skipped. Callers must test the result.
eng::LabelTTF* HomeLayer::badge(int tag) const {
    return dynamic_cast<eng::LabelTTF*>(getChildByTag(tag));
}

// Redraws everything that depends on the current beast, both on the first build and after a
// change. Without a beast the name and level are blank, the ring is at 0 and no group is shown.
void HomeLayer::setDisplay() {
    const QVMob* mob = QVDM::sharedDM()->mob.get();
    if (auto* name = dynamic_cast<eng::LabelTTF*>(getChildByTag(kNameTag))) {
        // A long name may still be sliding from the previous beast; its action has to stop before
        // the label is put back at its start, or it would go on moving the new name.
        name->stopAllActions();
        name->setString(mob ? mob->n : std::string());
        name->setPosition(QV::cpT(350, 310));
        SlidingName::run(name, {.eased = true});
    }
    if (eng::Node* plate = getChildByTag(kLevelPlateTag)) {
        plate->setScale(0);
        plate->runAction(ease(eng::EaseKind::BounceOut, eng::ScaleTo::create(0.3f, 1)));
    }
    if (auto* level = dynamic_cast<eng::LabelTTF*>(getChildByTag(kLevelTag))) {
        level->setString(mob ? QV::toS(mob->l) : std::string());
        level->setScale(0);
        level->runAction(backOut(eng::ScaleTo::create(0.4f, 1)));
    }
    if (auto* ring = dynamic_cast<eng::ProgressTimer*>(getChildByTag(kExpRingTag)))
        ring->setPercentage(static_cast<float>(getExpParcent(mob)));
    // After a change, the group that slid into the middle still has a neighbour's tag. Removing
    // all three and building a new current group gives the shown beast the tag that drags, resets
    // and startLeaving look for.
    for (const int tag : {kCurrentGroupTag, kNextGroupTag, kPreviousGroupTag}) removeChildByTag(tag);
    if (mob) setDisplayMob(mob, kCurrentGroupTag, 0);
}

// The group's own position is an offset, with (0, 0) meaning centred, while its children hold the
// screen coordinates. That lets the drag and slide code move ground and picture together by plain
// offsets such as 640 or -640. The beast must not be null.
void HomeLayer::setDisplayMob(const QVMob* mob, int tag, float x) {
    Ptr<eng::Node> group = eng::Node::create();
    group->setPosition(x, 0);
    addChild(group.get(), 30, tag);
    if (Ptr<eng::Sprite> ground = eng::Sprite::create("hom/g01.png")) {
        ground->setPosition(QV::cp(0, -265));
        group->addChild(ground.get(), 10, kGroundTag);
    }
    // A state other than 0 means the beast is away: the ground stays, but a button takes the
    // picture's place, so code that looks for the picture must expect none.
    if (mob->s != 0) {
        addAwayButton(group.get(), mob->s);
        return;
    }
    if (Ptr<eng::Sprite> picture = QV::spriteMob(mob->i)) {
        picture->setPosition(QV::cp(0, 0));
        picture->setScale(0.9f);
        picture->runAction(backOut(eng::ScaleTo::create(0.2f, 1)));
        // The picture carries kCurrentGroupTag inside its group whichever tag the group has.
        // startLeaving relies on this, looking the same tag up twice, first on the layer and then
        // in the group.
        group->addChild(picture.get(), 30, kCurrentGroupTag);
    }
}

namespace {

// The button in place of an away beast, per state: its pictures (sheet frames or files) and where
// it leads, the hub's screen or the home's own step.
struct AwayButton {
    int state;
    const char* normal;
    const char* pressed;
    bool inSheet;
    // A row must set exactly one of the two targets. The tap tries onHome first and otherwise
    // calls onHub without testing it.
    void (MainScene::*onHub)();
    void (HomeLayer::*onHome)();
};

} // namespace

// In place of an away beast: a button that leads to where it is.
void HomeLayer::addAwayButton(eng::Node* group, int state) {
    eng::WeakPtr<HomeLayer> self(this);
    // Static because the tap callback keeps a pointer to its row long after this function has
    // returned. States 4 and 5 share pictures but lead to different places; 3 is the state that
    // beastInArena tests.
    static const AwayButton kAwayButtons[] = {
        {1, "hom.005.png", "hom.005_o.png", true, &MainScene::goDung, nullptr},
        {2, "hom.006.png", "hom.006_o.png", true, &MainScene::goEnemy, nullptr},
        {3, "hom/003.png", "hom/003_o.png", false, &MainScene::goEnemy, nullptr},
        {4, "hom/004.png", "hom/004_o.png", false, nullptr, &HomeLayer::goDefense},
        {5, "hom/004.png", "hom/004_o.png", false, &MainScene::goEnemy, nullptr},
        {6, "hom/005.png", "hom/005_o.png", false, nullptr, &HomeLayer::goGuild},
    };
    const AwayButton* away = nullptr;
    for (const AwayButton& row : kAwayButtons)
        if (row.state == state) away = &row;
    if (!away) return; // an unknown state shows only the ground
    auto tap = [self, away](eng::Node*) {
        HomeLayer* home = self.get();
        if (home && away->onHome)
            (home->*away->onHome)();
        else if (MainScene* hub = home ? home->getHub() : nullptr)
            (hub->*away->onHub)(); // the hub's buttons keep their own guards
    };
    Ptr<PictureButton> button;
    if (away->inSheet)
        button = SpriteMenuAtlas::create(away->normal, away->pressed, tap, kButtonPriority);
    else
        button = SpriteMenu::create(away->normal, away->pressed, tap, kButtonPriority);
    if (!button) return;
    button->setPosition(QV::cp(0, -200));
    group->addChild(button.get(), 30);
    // The group slides aside during a drag: hit-test where the button really is.
    if (auto* loose = dynamic_cast<SpriteMenu*>(button.get()))
        loose->innerPosition();
    else if (auto* frame = dynamic_cast<SpriteMenuAtlas*>(button.get()))
        frame->innerPosition();
}

// Whole percent of the experience needed, always 0 to 100. The need is level * (r + 11) - 3: level
// 5 with r 1 gives 5 * 12 - 3 = 57, so 20 points are 35.08, cut to 35. The product is taken in
// long long so that large values do not overflow an int.
int HomeLayer::getExpParcent(const QVMob* mob) {
    if (!mob) return 0;
    const float needed = static_cast<float>(static_cast<long long>(mob->l) * (mob->r + 11) - 3);
    // A level of 0 makes the need -3; returning here avoids a negative percentage and a division
    // by zero.
    if (needed <= 0) return 0;
    return std::clamp(whole(static_cast<float>(mob->xp) / needed * 100), 0, 100);
}

int HomeLayer::getExpParcent() const {
    return getExpParcent(QVDM::sharedDM()->mob.get());
}

// --- swipes and arrows ---

bool HomeLayer::beastInArena() const {
    const QVMob* mob = QVDM::sharedDM()->mob.get();
    return mob && mob->s == 3;
}

void HomeLayer::showArenaDialog() {
    MainScene* hub = getHub();
    if (!hub) return;
    if (Ptr<AlertView> alert = AlertView::show(hub, kMsgArena)) alert->setTag(AlertView::kDialogDepth);
}

// Puts the beasts on both sides just outside the middle, replacing groups left from an earlier
// drag. Slots count from 1 and the list from 0, so index x is already the next slot: with 5 beasts
// and slot 3, next is index 3 and previous is index 1. From slot 5 next wraps to 0; from slot 1
// previous wraps to 4. The pictures match what targetFor picks as long as the list is in slot
// order.
void HomeLayer::buildNeighbours() {
    removeChildByTag(kNextGroupTag);
    removeChildByTag(kPreviousGroupTag);
    const QVDM* dm = QVDM::sharedDM();
    if (!dm->mob || !dm->party || dm->party->empty()) return;
    const QVMobList& party = *dm->party;
    const int count = static_cast<int>(party.size());
    const int x = dm->mob->x;
    // The entry after the current slot, or the first; the one before it, or the last. Slots that
    // do not match the party's order stay inside it.
    int next = x;
    if (count < x + 1 || next < 0) next = 0;
    int previous = x < 2 ? count - 1 : x - 2;
    if (previous >= count) previous = count - 1;
    setDisplayMob(party[static_cast<size_t>(next)].get(), kNextGroupTag, kGroupSpacing);
    setDisplayMob(party[static_cast<size_t>(previous)].get(), kPreviousGroupTag, -kGroupSpacing);
}

// Places all groups for a drag of d points. With d = -100 the current group is at x -100, raised 6
// and scaled to 0.96, while the next one is at 540, raised 36 and scaled to 0.784. The lift is an
// integer division, so it moves in whole points.
void HomeLayer::placeGroups(int d) {
    const struct {
        int tag;
        int offset;
    } groups[] = {{kCurrentGroupTag, 0}, {kNextGroupTag, 640}, {kPreviousGroupTag, -640}};
    for (const auto& g : groups) {
        eng::Node* group = getChildByTag(g.tag);
        if (!group) continue;
        // A reset from the previous touch may still be running and would pull the group away from
        // the finger.
        group->stopAllActions();
        const int c = d + g.offset;
        group->setPosition(static_cast<float>(c), static_cast<float>(std::abs(c) / kDragLift));
        group->setScale(std::min(1.f, 1.f - static_cast<float>(std::abs(c)) / kDragShrink));
    }
}

// Slides the current group back to the middle and the neighbours out, where they remove
// themselves. It leaves state_ alone, so a cancelled drag can use it and stay Cancelled;
// resetToIdle also ends the state.
void HomeLayer::actionReset() {
    if (eng::Node* current = getChildByTag(kCurrentGroupTag)) {
        current->stopAllActions();
        current->runAction(moveAndScale(0.2f, {0, 0}, 1));
    }
    for (const int tag : {kNextGroupTag, kPreviousGroupTag}) {
        eng::Node* group = getChildByTag(tag);
        if (!group) continue;
        group->stopAllActions();
        const float x = tag == kNextGroupTag ? kGroupSpacing : -kGroupSpacing;
        group->runAction(
            eng::Sequence::create({moveAndScale(0.2f, {x, 0}, kLeftScale), eng::RemoveSelf::create()}));
    }
}

void HomeLayer::resetToIdle() {
    actionReset();
    state_ = TouchState::Idle;
}

// The beast one slot before (-1) or after (1) the current one, wrapping at the ends: with 5
// beasts, slot 5 + 1 gives 1 and slot 1 - 1 gives 5. The result can be null, and both callers then
// put the pictures back.
eng::Ptr<QVMob> HomeLayer::targetFor(int direction) const {
    const QVDM* dm = QVDM::sharedDM();
    if (!dm->mob || !dm->party || dm->party->empty()) return nullptr;
    const int count = static_cast<int>(dm->party->size());
    int slot = dm->mob->x + direction;
    if (slot <= 0)
        slot = count;
    else if (slot > count)
        slot = 1;
    return dm->getMobWithPrio(slot);
}

// Expects state_ to be Changing already and target not to be null. The current group leaves
// against the direction, to -640 for the next beast, while the neighbour comes to the middle. The
// change request goes out when the neighbour arrives after 0.2 s, or at once if there is no
// neighbour to wait for.
void HomeLayer::slideTo(int direction, eng::Ptr<QVMob> target) {
    if (eng::Node* current = getChildByTag(kCurrentGroupTag)) {
        current->stopAllActions();
        current->runAction(
            moveAndScale(0.4f, {static_cast<float>(direction) * -kGroupSpacing, 0}, kLeftScale));
    }
    eng::Node* neighbour = getChildByTag(direction > 0 ? kNextGroupTag : kPreviousGroupTag);
    if (!neighbour) {
        changeMob(target->x);
        return;
    }
    neighbour->stopAllActions();
    eng::WeakPtr<HomeLayer> self(this);
    // The callback holds the target strongly, so the beast still exists when the slide ends, but
    // the layer weakly, so a closed screen sends no request.
    neighbour->runAction(
        eng::Sequence::create({moveAndScale(0.2f, {0, 0}, 1), eng::CallFunc::create([self, target] {
                                   if (HomeLayer* home = self.get()) home->changeMob(target->x);
                               })}));
}

void HomeLayer::changeMobByArrow(eng::Node* arrow) {
    MainScene* hub = getHub();
    // A change request cannot go out while another is out.
    if (!arrow || !hub || hub->isBusy() || state_ == TouchState::Changing || !QVDM::sharedDM()->mob) return;
    // Set before anything moves, so a second tap or a touch is refused at once. From here on, an
    // exit that starts no slide has to call resetToIdle, or the screen would stay locked.
    state_ = TouchState::Changing;
    if (beastInArena()) {
        showArenaDialog();
        resetToIdle();
        return;
    }
    const int direction = arrow->getTag() - 5000;
    eng::Ptr<QVMob> target = targetFor(direction);
    if (!target) {
        resetToIdle();
        return;
    }
    // Must come before slideTo, which finds the incoming group by its tag.
    buildNeighbours();
    slideTo(direction, std::move(target));
}

bool HomeLayer::onTouchBegan(eng::Touch& touch) {
    MainScene* hub = getHub();
    // Follows the first finger alone; a second one would otherwise restart the gesture.
    if (!hub || hub->isBusy() || touch.getID() != 0) return false;
    // The zero point marks that no touch is being followed; onTouchMoved checks for it.
    touchStart_ = {0, 0};
    // Tested before the reset to Idle below, which would otherwise unlock a change still under
    // way. That reset clears what the last touch left behind: Pressed after a tap, Cancelled after
    // a refused drag.
    if (state_ == TouchState::Changing) return false;
    state_ = TouchState::Idle;
    const eng::Vec2 point = touch.getLocation();
    if (!QVDM::sharedDM()->mob || !beastArea().contains(point)) return false;
    state_ = TouchState::Pressed;
    touchStart_ = point;
    return true;
}

void HomeLayer::onTouchMoved(eng::Touch& touch) {
    if ((touchStart_.x == 0 && touchStart_.y == 0) || state_ == TouchState::Cancelled ||
        state_ == TouchState::Changing)
        return;
    if (beastInArena()) {
        // Cancelled makes the rest of this touch do nothing, so the dialog opens once rather than
        // on each move, and lifting the finger does not open the status.
        state_ = TouchState::Cancelled;
        showArenaDialog();
        return;
    }
    const eng::Vec2 point = touch.getLocation();
    // Up to 25 points on both axes still count as a tap: a move of (20, 10) is ignored, while 26
    // in either direction starts a drag. Once dragging, the test no longer applies, so the beast
    // follows the finger back through the middle.
    if (state_ == TouchState::Pressed && std::abs(point.x - touchStart_.x) <= 25 &&
        std::abs(point.y - touchStart_.y) <= 25)
        return;
    // Leaving the area ends the drag for good, even if the finger comes back. As touches start
    // within 200 points of the middle and must stay within 320, the offset given to placeGroups is
    // at most about 520.
    if (!swipeArea().contains(point)) {
        state_ = TouchState::Cancelled;
        actionReset();
        return;
    }
    // The neighbours are built once, when the drag begins; later moves only place them.
    if (state_ == TouchState::Pressed) {
        buildNeighbours();
        state_ = TouchState::Dragging;
    }
    placeGroups(whole(point.x - touchStart_.x));
}

void HomeLayer::onTouchEnded(eng::Touch& touch) {
    if (state_ == TouchState::Pressed) {
        const int step = QVDM::sharedDM()->myTrial;
        MainScene* hub = getHub();
        // A tap opens the status only while this is the hub's current layer and the tutorial
        // allows it.
        if ((step >= 1 && step <= kLastQuietTapStep) || !hub || hub->getLayer() != this) return;
        openStatus();
        return;
    }
    if (state_ != TouchState::Dragging) return;
    // Start minus end, so a swipe to the left is positive: from x 400 to x 250 gives 150 and
    // direction 1. A swipe that is too short, or finds no target, falls through to resetToIdle.
    const int dx = whole(touchStart_.x - touch.getLocation().x);
    if (std::abs(dx) > kSwipeDistance) {
        // A swipe to the left brings the next beast.
        const int direction = dx < 1 ? -1 : 1;
        if (eng::Ptr<QVMob> target = targetFor(direction)) {
            state_ = TouchState::Changing;
            slideTo(direction, std::move(target));
            return;
        }
    }
    resetToIdle();
}

// A drag that the system takes away puts the pictures back.
void HomeLayer::onTouchCancelled(eng::Touch&) {
    if (state_ == TouchState::Dragging) resetToIdle();
}

// --- actions ---

void HomeLayer::goMission() {
    Navigator::open(ScreenId::MissionLayer, {}, {.sound = "SE009.caf"});
}

void HomeLayer::goPbox() {
    Navigator::open(ScreenId::PboxLayer, {}, {.sound = "SE009.caf"});
}

// The footprint list lies above the hub; this screen stays.
void HomeLayer::goFoot() {
    // The badge goes to 0 only if the list really opened; a refused opening keeps the number.
    if (!Navigator::open(ScreenId::FootLayer, {}, {.sound = "SE009.caf"})) return;
    if (eng::LabelTTF* label = badge(kFootBadgeTag)) label->setString("0");
}

void HomeLayer::goInn() {
    MainScene* hub = getHub();
    if (!hub || hub->isBusy()) return;
    const QVDM* dm = QVDM::sharedDM();
    // A list that has not been loaded counts as too few beasts and gets the same message.
    if (!dm->allMobs || dm->allMobs->size() < static_cast<size_t>(kInnBeasts)) {
        AlertView::show(hub, kMsgInn);
        return;
    }
    Navigator::open(ScreenId::Inn, {}, {.sound = "SE009.caf"});
}

void HomeLayer::goBanner() {
    MainScene* hub = getHub();
    if (!hub || hub->isBusy()) return;
    QVSM::playEffect("SE009.caf");
    QVGC::openWebView(kOfficialSite);
}

void HomeLayer::goGuild() {
    Navigator::open(ScreenId::GuildLayer);
}

// The guard's defence opens even while the hub is busy.
void HomeLayer::goDefense() {
    Navigator::open(ScreenId::GvgDefense, {}, {.whileBusy = true});
}

void HomeLayer::openStatus() {
    MainScene* hub = getHub();
    if (!hub) return;
    QVSM::playEffect("window_open.caf");
    if (eng::Ptr<StatusLayer> status = StatusLayer::create(this, this))
        hub->addChild(status.get(), MainScene::kDetailDepth);
}

void HomeLayer::startTrans() {
    startLeaving(true);
}

void HomeLayer::startUnlimit() {
    startLeaving(false);
}

// The beast squashes and shoots up out of sight in a puff, then the scene changes.
void HomeLayer::startLeaving(bool trans) {
    MainScene* hub = getHub();
    if (!hub || hub->isBusy()) return;
    QVSM::playEffect("SE042.caf");
    // Blocks touches on the beast, the arrows and a second call of this method while the animation
    // runs.
    hub->setBusy(true); // until the scene is replaced
    eng::Node* group = getChildByTag(kCurrentGroupTag);
    // Null for a beast that is away, as its group has a button instead of a picture. The scene
    // change does not depend on it.
    eng::Node* picture = group ? group->getChildByTag(kCurrentGroupTag) : nullptr;
    eng::Node* ground = group ? group->getChildByTag(kGroundTag) : nullptr;
    if (picture) {
        picture->stopAllActions();
        picture->runAction(eng::Sequence::create(
            {backOut(eng::Spawn::create(
                 {eng::ScaleTo::create(0.1f, 1.1f, 0.9f), eng::MoveBy::create(0.1f, {0, -20})})),
             eng::Spawn::create({eng::FadeOut::create(0.3f), eng::ScaleTo::create(0.2f, 0, 1.5f),
                                 eng::MoveBy::create(0.2f, {0, 120})})}));
    }
    eng::WeakPtr<HomeLayer> self(this);
    Ptr<eng::CallFunc> go = eng::CallFunc::create([self, trans] {
        if (HomeLayer* home = self.get()) trans ? home->goTrans() : home->goUnlimit();
    });
    // The ground's sequence also times the scene change: 0.2 + 0.2 + 0.6 = 1.0 s, the same as the
    // delay without it. The picture's part is over after 0.4 s. Just one of the two branches runs
    // the callback, so the scene is replaced once; keep the times equal when changing either.
    if (ground) {
        ground->runAction(
            eng::Sequence::create({eng::DelayTime::create(0.2f), eng::JumpBy::create(0.2f, {0, -40}, -30, 1),
                                   eng::DelayTime::create(0.6f), go}));
    } else {
        // Without its art the scene still changes at the same moment.
        runAction(eng::Sequence::create({eng::DelayTime::create(1.0f), go}));
    }
    if (Ptr<SmokeObject> puff = SmokeObject::create(QV::cp(0, -200), 8, 0.02f, {250, 50})) {
        puff->imageFile = "sys/100.png";
        puff->setRotation(360);
        puff->startDelay = 0.1f;
        addChild(puff.get(), kPuffDepth);
    }
}

void HomeLayer::goTrans() {
    replaceHub(TransScene::scene());
}

void HomeLayer::goUnlimit() {
    replaceHub(UnlimitScene::scene());
}

void HomeLayer::replaceHub(eng::Ptr<eng::Scene> scene) {
    if (!scene) return;
    eng::director().replaceScene(eng::TransitionCrossFade::create(kSceneFadeSeconds, scene));
}

// --- requests ---

// The home screen's requests: the small overlay on the hub, the dialogs on this screen.
QVRequest HomeLayer::hubRequest(std::string path, std::string fields) {
    QVRequest request(std::move(path), std::move(fields));
    request.overlay(QVRequest::Overlay::Mini).overlayOn(getHub());
    return request;
}

void HomeLayer::sendMissionRequest() {
    if (!getHub()) return;
    QVHttp::request(this, hubRequest("%s/Mission/get"),
                    [this](QVReply& reply) { return compRequest(reply); });
}

// Counts afresh on each good reply. Another result returns false and leaves the old count and
// badge as they were.
bool HomeLayer::compRequest(QVReply& reply) {
    if (!reply.is("OK")) return false;
    // Missions done but not yet collected.
    missionCount_ = 0;
    const eng::JsonValue missions = reply["mis"];
    for (size_t i = 0; i < missions.size(); ++i) {
        const eng::JsonValue m = missions[i];
        // A mission counts when its progress p has reached cc and cp is still 0: p 5 of cc 5
        // counts, p 4 does not, nor does one whose cp is already set.
        if (m.getInt("cp") == 0 && m.getInt("p") >= m.getInt("cc")) ++missionCount_;
    }
    if (eng::LabelTTF* label = badge(kMissionBadgeTag)) label->setString(QV::toS(missionCount_));
    return true;
}

// Asks the server to make the beast in slot mp the current one. Nothing local changes until the
// reply, so after a failure resetToIdle is enough to show the old beast again.
void HomeLayer::changeMob(int mp) {
    QVSM::playEffect("SE009.caf");
    // Tested again because the slide has taken time since the gesture was checked, and the beast's
    // state may have changed in between.
    if (beastInArena()) {
        showArenaDialog();
        resetToIdle();
        return;
    }
    state_ = TouchState::Changing;
    // Any failure puts the pictures back, so that the screen does not stay frozen mid-change.
    QVRequest request = hubRequest("%s/mob/change", "mp=" + QV::toS(mp));
    request.onFailed([this] { resetToIdle(); });
    if (!getHub() || !QVHttp::request(this, std::move(request),
                                      [this](QVReply& reply) { return compRequestMobChange(reply); }))
        resetToIdle(); // another request is out
}

bool HomeLayer::compRequestMobChange(QVReply& reply) {
    QVDM* dm = QVDM::sharedDM();
    // The slot comes from the reply, not from the request, so the server decides which beast is
    // current. A refusal and a slot without a beast are handled alike: the pictures go back and
    // the current beast stays.
    eng::Ptr<QVMob> current = reply.is("CHANGE_OK") ? dm->getMobWithPrio(reply["mp"].asInt(-1)) : nullptr;
    if (!current) {
        resetToIdle();
        return false;
    }
    // Must precede setDisplay, which reads the beast from here. The redraw also removes the groups
    // left over from the slide.
    dm->mob = current;
    setDisplay();
    if (state_ == TouchState::Changing) state_ = TouchState::Idle;
    return true;
}
