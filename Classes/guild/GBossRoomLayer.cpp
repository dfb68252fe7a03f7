/*
 * Runs the guild raid room: it asks the server for the boss's state, draws it, and sends the
 * player's entry, cancel and attack. The cycle is goCheck, then compRequest, which stores the
 * reply with setData and redraws with setDisp; entry and cancel replies lead back to goCheck,
 * while an accepted attack first plays GBossAttack. The entry state and a flag choose the single
 * action button, and some choices also start a countdown that ends in another check. Requests and
 * dialogs belong to the hub, so most taps are refused while it is busy or shows a dialog.
 */
#include "guild/GBossRoomLayer.h"

#include <algorithm>
#include <climits>

#include "core/AlertView.h"
#include "core/BackButton.h"
#include "core/OtherLayerArgs.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVMob.h"
#include "core/QVSM.h"
#include "core/SpriteMenu.h"
#include "core/SpriteMenuAtlas.h"
#include "core/SpriteMenuD.h"
#include "core/TouchOrder.h"
#include "eng/CompositeActions.h"
#include "eng/Ease.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/LabelTTF.h"
#include "eng/LayerColor.h"
#include "eng/ProgressTimer.h"
#include "eng/Weak.h"
#include "guild/GBossAttack.h"
#include "guild/GBossResult.h"
#include "guild/GBossTopLayer.h"
#include "guild/QVGuildLayers.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "widgets/BeastPedestal.h"

namespace {

constexpr eng::Color3B kWhite{255, 255, 255};
constexpr eng::Color3B kGrey{80, 80, 80};
constexpr eng::Color3B kBarTint{182, 225, 252};
constexpr eng::Color3B kOuterCircle{140, 140, 140};
// setDisp counts upward from here, which places the panels above the veil at 0 and below the clock
// at 50 to 52 and the back button at 100.
constexpr int kFirstDepth = 21;
constexpr float kSlideDelay = 0.05f;
constexpr float kSlide = 50;
constexpr float kRetrySeconds = 0.1f; // a check refused while the hub is busy asks again

// The action button by entry state and "cd" flag, first match wins.
struct ActionRow {
    int minState, maxState;
    int cd; // -1 either, 0 false, 1 true
    GBossRoomLayer::ActionChoice choice;
};
using A = GBossRoomLayer::Action;
// State 0 gives Join whatever the flag says. State 3 with the flag off passes the first four rows
// and gives Cancel with the clock; with the flag on it gives Attack without it.
constexpr ActionRow kActionRows[] = {
    {0, 0, -1, {A::Join, false}},       {1, 1, 0, {A::Attack, true}},
    {1, 1, 1, {A::Attack, false}},      {2, INT_MAX, 1, {A::Attack, false}},
    {2, INT_MAX, 0, {A::Cancel, true}}, {INT_MIN, -1, 1, {A::Attack, false}},
    {INT_MIN, -1, 0, {A::None, false}},
};

struct ButtonLook {
    const char* normal;
    const char* pressed;
    void (GBossRoomLayer::*callback)();
};
// The null pictures returned for None tell buildAction to make no button.
ButtonLook lookOf(A action) {
    switch (action) {
    case A::Join:
        return {"gldb/250.png", "gldb/250_o.png", &GBossRoomLayer::checkJoinC};
    case A::Attack:
        return {"gldb/251.png", "gldb/251_o.png", &GBossRoomLayer::goAttack};
    case A::Cancel:
        return {"gldb/252.png", "gldb/252_o.png", &GBossRoomLayer::checkCancel};
    case A::None:
        break;
    }
    return {nullptr, nullptr, nullptr};
}

// Null passes through, so a builder can position a picture first and test it afterwards.
eng::Ptr<eng::Sprite> at(eng::Ptr<eng::Sprite> sprite, eng::Vec2 point) {
    if (sprite) sprite->setPosition(point);
    return sprite;
}

// Where the boss's floor turns; the boss stands 150 above it.
eng::Vec2 floorPlace() {
    return QV::cpTR(0, 60);
}

} // namespace

GBossRoomLayer::ActionChoice GBossRoomLayer::actionFor(int state, bool cd) {
    for (const ActionRow& row : kActionRows)
        if (state >= row.minState && state <= row.maxState && (row.cd < 0 || row.cd == (cd ? 1 : 0)))
            return row.choice;
    // The rows cover each int with either flag value, so this line matters only if a row is
    // removed or narrowed.
    return {};
}

// Four counts make a stage: 0 to 3 give 1, 4 to 7 give 2, and so on up to kMaxStage. A negative
// count is treated as 0.
int GBossRoomLayer::stageOf(int n) {
    return std::min(std::max(n, 0) / 4 + 1, kMaxStage);
}

// The position within the stage, 0 to 3: a count of 6 is phase 2 of stage 2.
int GBossRoomLayer::phaseOf(int n) {
    return std::max(n, 0) % 4;
}

float GBossRoomLayer::barScale(int value, int maximum) {
    // A maximum of 0 (a reply without the boss) draws no bar rather than dividing by it.
    if (maximum <= 0 || value <= 0) return 0;
    // The casts keep the division from dropping to 0 as whole numbers would: 50 of 200 gives a
    // quarter of kBarWidth. A value above the maximum is held at the full width.
    return std::min(static_cast<float>(value) / static_cast<float>(maximum) * kBarWidth, kBarWidth);
}

// The dialog is given kDialogTag, the tag that hasDialog looks for on the hub; this is how an open
// join question blocks going back, the slots and a second question.
GBossRoomLayer::GBossRoomLayer()
    : coinCheck_(this, {.text = kMsgJoin,
                        .guard =
                            [this] {
                                if (hasDialog()) return false;
                                // A tap's check keeps the button off until its dialog shows (checkJoin
                                // gives it back unless the coin refresh is out); the check that follows
                                // the refresh's answer shows its dialog at once.
                                setActionEnabled(!joining_);
                                return true;
                            },
                        .action = [this] { goJoin(); },
                        .refresh = true,
                        .soundOnConfirmOnly = false,
                        // A failed coin refresh gives the button back with its message's OK.
                        .onFailureOk = eng::weakCall(this, &GBossRoomLayer::setActionEnabled, true),
                        .depth = AlertView::kDialogDepth,
                        .tag = kDialogTag}) {}

eng::Ptr<GBossRoomLayer> GBossRoomLayer::create() {
    return eng::initialized(new GBossRoomLayer());
}

// The boss's details are copied, so the room can go on drawing and sending requests after the top
// layer has gone. It has to run before the room is added, since the first entry already sends a
// check with bossId_.
void GBossRoomLayer::setTop(GBossTopLayer* top) {
    top_ = eng::WeakPtr<GBossTopLayer>(top);
    if (!top) return;
    bossId_ = top->bossId;
    bossType_ = top->bossType;
    bossName_ = top->bossName;
}

void GBossRoomLayer::onEnter() {
    // The hub is settled before the base class enters, because entering leads to the first check
    // and that needs a hub. The top layer's hub is preferred, and the parent is tried if it gives
    // none.
    if (GBossTopLayer* t = top_.get()) hub_ = eng::WeakPtr<MainScene>(t->hub());
    if (!hub_.get()) hub_ = eng::WeakPtr<MainScene>(dynamic_cast<MainScene*>(realParent()));
    coinCheck_.setHost(hub());
    eng::Layer::onEnter();
    if (!isTouchRegistered()) registerTouch(TouchOrder::kSheet, true);
}

void GBossRoomLayer::onFirstEnter() {
    registerTouch(TouchOrder::kSheet, true); // ahead of what the build adds, as on later entries
    if (auto veil = eng::LayerColor::create({255, 255, 255, 190})) addChild(veil.get(), 0);
    if (auto back =
            BackButton::create([call = eng::weakCall(this, &GBossRoomLayer::goBack)](eng::Node*) { call(); },
                               TouchOrder::kSheetButton)) {
        back->setPosition(QV::cp(-220, 440));
        addChild(back.get(), 100);
    }
    // Only the veil and the back button exist up to this point; the panels appear when the reply
    // arrives.
    goCheck();
}

void GBossRoomLayer::onExit() {
    // With the list empty, menuSelected refuses the slots until a new reply fills it.
    acts.clear();
    unregisterTouch();
    eng::Layer::onExit();
}

bool GBossRoomLayer::hubBusy() const {
    return QVGuildLayers::isBusy(hub());
}

// Dialogs hang on the hub and not on the room, so that is where the tag is looked up.
bool GBossRoomLayer::hasDialog() const {
    const MainScene* h = hub();
    return h && h->getChildByTag(kDialogTag);
}

PictureButton* GBossRoomLayer::actionButton() const {
    return dynamic_cast<PictureButton*>(getChildByTag(kActionTag));
}

// No button counts as not disabled. Otherwise goBack would refuse before the first reply, and in a
// state that has no action.
bool GBossRoomLayer::actionDisabled() const {
    const PictureButton* button = actionButton();
    return button && !button->isEnabled();
}

void GBossRoomLayer::setActionEnabled(bool enabled) {
    if (PictureButton* button = actionButton()) button->setEnable(enabled);
}

void GBossRoomLayer::post(QVRequest request) {
    // No failed request leaves the room without a working button: the player can always go on or
    // back out.
    request.onFailed(eng::weakCall(this, &GBossRoomLayer::setActionEnabled, true));
    if (!QVGuildLayers::post(this, hub(), std::move(request), &GBossRoomLayer::compRequest))
        setActionEnabled(true);
}

void GBossRoomLayer::goCheck() {
    // Another request holds the hub (the foreground's coin refresh): the check waits for it, so
    // that the step it ends (the attack presentation, an entry) finishes and the room comes back.
    if (hubBusy()) {
        // One waiting retry is enough, so a second is not scheduled while the first is pending.
        if (hub() && !isScheduled("check"))
            scheduleOnce(
                "check", [this](float) { goCheck(); }, kRetrySeconds);
        return;
    }
    // A direct call may get through while a retry is still waiting; dropping the retry avoids
    // sending a second check.
    unschedule("check");
    post(std::move(QVRequest("%s/guild/check", "ei=" + QV::toS(bossId_))
                       .overlay(entryState != 0 ? QVRequest::Overlay::Mini : QVRequest::Overlay::Large)));
}

void GBossRoomLayer::setData(const eng::JsonValue& root) {
    const eng::JsonValue boss = root["boss"];
    // A reply without a boss leaves the earlier stamina and count in place, whereas the
    // participants, the entry state and the flag below are replaced each time.
    if (boss.isObject() && boss.size() > 0) {
        stamina = boss.getInt("t_stm", 0);
        maxStamina = boss.getInt("m_stm", 0);
        count = boss.getInt("count", 0);
    }
    acts.clear();
    const eng::JsonValue list = root["act"];
    for (size_t k = 0; k < list.size(); ++k)
        if (eng::Ptr<QVGbossAct> act = QVGbossAct::create(list[k])) acts.push_back(act);
    entryState = root.getInt("ent", 0);
    cdFlag = root.getInt("cd", 0) != 0;
}

void GBossRoomLayer::addElement(eng::Node* node, int tag, int& depth) {
    if (node) addChild(node, depth, tag);
    // The depth advances even when the node is null, so a missing picture does not shift the
    // panels after it.
    ++depth;
}

// The caller works out isNew before this removes the old panel; asked afterwards, the tag would be
// absent each time and the entrance would play on each redraw.
void GBossRoomLayer::replacePanel(int tag, int& depth, bool isNew, Builder build) {
    removeChildByTag(tag);
    addElement((this->*build)(isNew).get(), tag, depth);
}

void GBossRoomLayer::setDisp() {
    int depth = kFirstDepth;
    // The floor and the boss are built afresh, scaling in each time; the other panels play their
    // entrance only when they are new to the room.
    replacePanel(kFloorTag, depth, false, &GBossRoomLayer::buildFloor);
    replacePanel(kBossTag, depth, false, &GBossRoomLayer::buildBoss);
    static constexpr struct {
        int tag;
        Builder build;
    } kPanels[] = {{kStageTag, &GBossRoomLayer::buildStage},
                   {kPlateTag, &GBossRoomLayer::buildPlate},
                   {kGaugeTag, &GBossRoomLayer::buildGauge}};
    for (const auto& panel : kPanels) replacePanel(panel.tag, depth, !getChildByTag(panel.tag), panel.build);

    // Four slots, and the icons of the first four participants: the room has no place for more.
    const bool slotsNew = !getChildByTag(kSlotTag);
    // slotsNew is read before this loop because the loop removes the slot it was read from. The
    // icons share the flag, so a participant who joins later appears without sliding in.
    for (int i = 0; i < kSlots; ++i) {
        removeChildByTag(kSlotTag + i);
        addElement(buildSlot(i, slotsNew).get(), kSlotTag + i, depth);
    }
    // All icon tags are cleared first, so a shorter list leaves no icon of someone who has gone.
    for (int j = 0; j < kSlots; ++j) removeChildByTag(kIconTag + j);
    for (size_t j = 0; j < acts.size() && j < static_cast<size_t>(kSlots); ++j)
        addElement(buildIcon(j, slotsNew).get(), kIconTag + static_cast<int>(j), depth);

    replacePanel(kActionTag, depth, !getChildByTag(kActionTag), &GBossRoomLayer::buildAction);

    removeClock();
    // This has to follow buildAction, which may just have set the countdown to its start value.
    if (countdown > 0) setTitmer();
    if (attacked) {
        // Whole division compares stages: a count going from 7 to 8 gives 1 < 2 and opens the
        // result, while 8 to 9 gives 2 < 2 and does not. Unlike stageOf the quotient has no cap,
        // so growth past kMaxStage is still noticed.
        if (countBeforeAttack / 4 < count / 4) goResult();
        // Cleared after the first redraw that follows an attack, so later refreshes do not open
        // the result again.
        attacked = false;
    }
}

eng::Ptr<eng::Node> GBossRoomLayer::buildFloor(bool) {
    eng::Ptr<eng::Node> floor = BeastPedestal::create({.back = QV::getMobTypeColor(bossType_),
                                                       .front = kOuterCircle,
                                                       .frontOpacity = 140,
                                                       .tilt = QVDM::sharedDM()->isTall ? 3e-7f : 5e-7f,
                                                       .backDepth = 1,
                                                       .backTag = eng::kInvalidTag,
                                                       .frontDepth = 0,
                                                       .frontTag = eng::kInvalidTag});
    floor->setPosition(floorPlace());
    return floor;
}

eng::Ptr<eng::Node> GBossRoomLayer::buildBoss(bool) {
    eng::Ptr<eng::Sprite> boss = at(QV::spriteEnemy(bossId_), floorPlace() + eng::Vec2(0, 150));
    if (boss) {
        boss->setScale(0);
        boss->runAction(eng::EaseAction::create(eng::EaseKind::BackInOut, eng::ScaleTo::create(0.3f, 1)));
    }
    return boss;
}

// The stage panel: the stamina bar over its full length, and the stage number.
eng::Ptr<eng::Node> GBossRoomLayer::buildStage(bool isNew) {
    eng::Ptr<eng::Sprite> stage = at(eng::Sprite::create("gldb/230.png"), QV::cp(-320, 10));
    if (stage) {
        stage->setAnchorPoint({0, 0.5f});
        stage->setCascadeOpacityEnabled(true);
        // The same picture is laid twice: the first at full width as the track, the second tinted
        // and scaled to the stamina. Both are anchored at the left, so the bar shrinks towards
        // that side.
        for (bool front : {false, true})
            if (auto bar = at(eng::Sprite::create("bos/003.png"), {116, 16})) {
                bar->setAnchorPoint({0, 0.5f});
                bar->setScaleY(0.5f);
                bar->setScaleX(front ? barScale(stamina, maxStamina) : kBarWidth);
                if (front) bar->setColor(kBarTint);
                stage->addChild(bar.get(), front ? 2 : 1);
            }
        if (auto number = QV::MakeLabel(QV::toS(stageOf(count)), 40, {60, 60}, kWhite, 1))
            stage->addChild(number.get(), 3);
        if (isNew) GBossTopLayer::enter(stage.get(), {kSlide, 0}, kSlideDelay);
    }
    return stage;
}

eng::Ptr<eng::Node> GBossRoomLayer::buildPlate(bool isNew) {
    eng::Ptr<eng::Sprite> plate = at(eng::Sprite::create("gldb/200.png"), QV::cpT(320, 390));
    if (plate) {
        plate->setAnchorPoint({1, 0.5f});
        if (auto name = QV::MakeLabel(bossName_, 30, {430, 46}, kGrey, 2)) plate->addChild(name.get());
        if (isNew) {
            // Starts 200 further right, so that the move ends at the place an older plate is given
            // directly.
            plate->setPosition(QV::cpT(520, 390));
            plate->runAction(eng::MoveBy::create(0.1f, {-200, 0}));
        }
    }
    return plate;
}

// The phase gauge: a quarter of the ring goes with each count of the stage.
eng::Ptr<eng::Node> GBossRoomLayer::buildGauge(bool isNew) {
    eng::Ptr<eng::Sprite> gauge = at(eng::Sprite::create("gldb/220.png"), QV::cp(210, 330));
    if (gauge) {
        gauge->setCascadeOpacityEnabled(true);
        const eng::Size box = gauge->getContentSize();
        const eng::Vec2 centre{box.width / 2, box.height / 2};
        if (eng::Ptr<eng::ProgressTimer> ring =
                eng::ProgressTimer::create(eng::Sprite::create("gldb/221.png"))) {
            ring->setType(eng::ProgressTimer::Type::Radial);
            ring->setMidpoint({0, 0});
            ring->setBarChangeRate({0, 0});
            // Phases 0, 1, 2 and 3 leave 100, 75, 50 and 25 per cent, so the ring does not run
            // empty before the next stage fills it again.
            ring->setPercentage(static_cast<float>(100 - 25 * phaseOf(count)));
            ring->setPosition(centre);
            if (isNew) {
                ring->setOpacity(0);
                ring->runAction(
                    eng::Sequence::create({eng::DelayTime::create(kSlideDelay), eng::FadeIn::create(0.2f)}));
            }
            gauge->addChild(ring.get(), 1);
        }
        if (auto phase = at(eng::Sprite::create(QV::formatCd("gldb/21%d.png", phaseOf(count))),
                            centre - eng::Vec2(0, 10))) {
            phase->setScale(0.5f);
            gauge->addChild(phase.get(), 2);
        }
        if (auto cover = at(eng::Sprite::create("gldb/222.png"), centre)) gauge->addChild(cover.get(), 3);
        if (isNew) GBossTopLayer::enter(gauge.get(), {kSlide, 0}, kSlideDelay);
    }
    return gauge;
}

eng::Ptr<eng::Node> GBossRoomLayer::buildSlot(int i, bool isNew) {
    const std::string file = QV::formatCd("gldb/24%d.png", i);
    eng::Ptr<SpriteMenuD> slot = SpriteMenuD::create(file, file, this, TouchOrder::kSheetButton);
    // The columns stand 150 apart, at -229, -79, 71 and 221. buildIcon uses the same formula, so
    // the two have to move together.
    const eng::Vec2 place = QV::cpB(150.0f * static_cast<float>(i) - 229, -60);
    if (slot) {
        slot->setPosition(place);
        if (isNew) GBossTopLayer::enter(slot.get(), {kSlide, 0}, kSlideDelay);
    }
    return slot;
}

eng::Ptr<eng::Node> GBossRoomLayer::buildIcon(size_t j, bool isNew) {
    // The index is used unchecked here; the loop in setDisp keeps it inside acts.
    const eng::Vec2 place = QV::cpB(150.0f * static_cast<float>(j) - 229, -54);
    eng::Ptr<eng::Sprite> icon = at(QV::spriteMobI(acts[j]->mobId), place);
    if (isNew) GBossTopLayer::enter(icon.get(), {kSlide, 0}, kSlideDelay);
    return icon;
}

// The one action button of the entry state; choosing it may start the countdown.
eng::Ptr<eng::Node> GBossRoomLayer::buildAction(bool isNew) {
    const ActionChoice choice = actionFor(entryState, cdFlag);
    // Only the number is set here. setDisp starts the clock once the panels are in place.
    if (choice.startsClock) countdown = kClockStart;
    const ButtonLook look = lookOf(choice.action);
    if (!look.normal) return nullptr;
    auto call = eng::weakCall(this, look.callback);
    eng::Ptr<SpriteMenu> button = SpriteMenu::create(
        look.normal, look.pressed, [call](eng::Node*) { call(); }, TouchOrder::kSheetButton);
    if (button) {
        button->setPosition(QV::cpB(0, -260));
        if (isNew) GBossTopLayer::enter(button.get(), {kSlide, 0}, kSlideDelay);
    }
    return button;
}

// Taking away the hand also ends the ticking, because the action that calls setTitmer runs on it.
void GBossRoomLayer::removeClock() {
    removeChildByTag(kClockNumberTag);
    removeChildByTag(kClockFaceTag);
    removeChildByTag(kClockHandTag);
}

// Does two jobs, told apart by the countdown. At kClockStart it builds the clock and returns; at
// lower values it is one tick, called by the hand's own action.
void GBossRoomLayer::setTitmer() {
    if (countdown == kClockStart) {
        removeClock();
        const eng::Vec2 place = QV::cpT(-220, 180);
        if (auto face = at(QVGuildLayers::picture("emy.037.png"), place))
            addChild(face.get(), 50, kClockFaceTag);
        eng::Ptr<eng::Node> hand = QVGuildLayers::picture("emy.038.png");
        if (!hand) hand = eng::Node::create(); // the ticks go on without the picture
        hand->setPosition(place);
        // A tick takes 0.9 + 0.1 = 1 second and turns the hand by 36 degrees, so ten ticks make a
        // full round.
        hand->runAction(eng::Repeat::create(
            eng::Sequence::create(
                {eng::DelayTime::create(0.9f),
                 eng::EaseAction::create(eng::EaseKind::BackOut, eng::RotateBy::create(0.1f, 36)),
                 eng::CallFunc::create(eng::weakCall(this, &GBossRoomLayer::setTitmer))}),
            kClockStart + 1));
        addChild(hand.get(), 52, kClockHandTag);
        if (auto number = QV::MakeLabelD(QV::toS(kClockStart), 46, QV::cpT(-220, 178), kWhite, 1))
            addChild(number.get(), 51, kClockNumberTag);
        // The label already shows kClockStart, so the first tick, a second later, has to show one
        // less. Leaving the start value would also make that tick build the clock again.
        countdown = kClockStart - 1;
        return;
    }
    if (auto* number = dynamic_cast<eng::LabelTTF*>(getChildByTag(kClockNumberTag)))
        number->setString(QV::toS(countdown));
    if (countdown == 0) {
        // With a request out the room only redraws from what it holds.
        if (hubBusy())
            setDisp();
        else
            goCheck();
    }
    --countdown;
}

void GBossRoomLayer::checkJoin(bool refresh) {
    // The flag is up only during this call. The guard reads it to tell a tap's check from the one
    // that follows the coin refresh, which comes later and finds it down.
    joining_ = true;
    coinCheck_.check(refresh);
    joining_ = false;
    // The coin refresh keeps the button off until its answer; any other step showed its dialog.
    if (!hubBusy()) setActionEnabled(true);
}

void GBossRoomLayer::goJoin() {
    if (hubBusy()) return;
    const eng::Ptr<QVMob>& mob = QVDM::sharedDM()->mob;
    // Entry needs a known mob whose s is 0; in other cases the message is shown and no request
    // goes out.
    if (!mob || mob->s != 0) {
        AlertView::show(hub(), kMsgAway);
        return;
    }
    post(QVRequest("%s/guild/entry", "ei=" + QV::toS(bossId_)));
}

void GBossRoomLayer::checkCancel() {
    MainScene* h = hub();
    // A second tap while the question is open stops here, because the dialog gets kDialogTag
    // below.
    if (hubBusy() || hasDialog()) return;
    QVSM::playEffect("SE008.caf");
    if (eng::Ptr<AlertView> ask =
            AlertView::ask(h, kMsgAskCancel, eng::weakCall(this, &GBossRoomLayer::goCancel)))
        ask->setTag(kDialogTag);
}

void GBossRoomLayer::goCancel() {
    // Tested again because the hub may have become busy while the question was open.
    if (hubBusy()) return;
    post(QVRequest("%s/guild/cancel"));
}

void GBossRoomLayer::goAttack() {
    if (hubBusy()) return;
    // The button stays off until setDisp builds a new one or a failure gives it back. Meanwhile
    // goBack and menuSelected refuse as well, which keeps the player in the room until the attack
    // is settled.
    setActionEnabled(false);
    QVSM::playEffect("SE008.caf");
    // With the clock left running, reaching 0 could redraw the room or send a check in the middle
    // of the attack.
    removeClock();
    // Must be taken before the request, since the next check overwrites count and setDisp compares
    // the two.
    countBeforeAttack = count;
    post(QVRequest("%s/guild/attack", "ei=" + QV::toS(bossId_)));
}

void GBossRoomLayer::goEffect(int damage) {
    MainScene* h = hub();
    eng::Ptr<GBossAttack> show = GBossAttack::create(bossId_, damage);
    if (!h || !show) return;
    // The room is set before the layer is added, because GBossAttack starts playing on entry and
    // only with a room.
    show->room = eng::WeakPtr<GBossRoomLayer>(this);
    h->addChild(show.get(), kAttackDepth);
}

void GBossRoomLayer::goResult() {
    MainScene* h = hub();
    if (!h) return;
    QVSM::playEffect("SE008.caf");
    if (eng::Ptr<GBossResult> popup = GBossResult::create()) h->addChild(popup.get(), kResultDepth);
}

void GBossRoomLayer::goBack() {
    if (hubBusy() || actionDisabled() || hasDialog()) return;
    QVSM::playEffect("SE010.caf");
    // The top layer is told before the room is removed, since the removal may release this object.
    if (GBossTopLayer* t = top_.get()) t->checkGBoss();
    removeFromParent();
}

void GBossRoomLayer::goTitle() {
    QV::goTitle();
}

void GBossRoomLayer::menuSelected(SpriteMenuD*, int tag) {
    // The tag gives the slot number, and that is the position in acts. With two participants, a
    // tap on the third slot gives 2, which is not below the size, and is ignored.
    const int idx = tag - kSlotTag;
    if (hubBusy() || actionDisabled() || hasDialog() || idx < 0 || idx >= kSlots ||
        static_cast<size_t>(idx) >= acts.size())
        return;
    Navigator::open(ScreenId::OtherLayer,
                    OtherLayerArgs{.otherId = acts[static_cast<size_t>(idx)]->userId,
                                   .searchId = {},
                                   .ownProfile = false},
                    {.sound = "SE009.caf"});
}

// Returns true for each reply it handles and false for one it does not know, after giving the
// action button back.
bool GBossRoomLayer::compRequest(QVReply& reply) {
    QVDM* dm = QVDM::sharedDM();
    MainScene* h = hub();
    if (reply.is("CHECK_OK")) {
        if (h) h->setCoinIcon(reply.root());
        setData(reply.root());
        setDisp();
        return true;
    }
    if (reply.is("ENTRY_OK") || reply.is("CANCEL_OK")) {
        // The new mob is stored before the check, so a later goJoin tests the state after this
        // entry or cancel.
        dm->setMob(reply["mob"]);
        if (reply.is("ENTRY_OK") && h) h->setCoinIcon(reply.root());
        goCheck();
        return true;
    }
    if (reply.is("ENTRY_NG") || reply.is("CANCEL_NG")) {
        reply.alert(reply.is("ENTRY_NG") ? kMsgEntryNg : kMsgCancelNg);
        // A refusal suggests that the room on screen may be out of date, so the state is fetched
        // again along with the message.
        goCheck();
        return true;
    }
    if (reply.is("ATTACK_OK")) {
        dm->setMob(reply["mob"]);
        // No check is sent here: the presentation asks for the refresh when it ends, and this flag
        // makes the redraw look for a new stage.
        attacked = true;
        goEffect(reply.root().getInt("damage", 0));
        return true;
    }
    if (reply.is("END_EVENT")) {
        reply.alert(kMsgEnded, [] { QV::goTitle(); });
        return true;
    }
    setActionEnabled(true);
    return false;
}
