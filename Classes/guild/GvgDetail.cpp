/*
 * Runs one enemy base's sheet from loading to attack. Entering sends the detail request, and its
 * OK reply fills base_ and guards_ before the drawing starts. The attack button goes through
 * coinCheck_ to goAttack, which picks a battle or a direct hit by whether a guard stands. Replies
 * to both kinds of request meet in compRequest, which updates the shared user data, opens the next
 * screen or hands over to endAttack. wait_ blocks repeated taps between these steps, so a path
 * that keeps the sheet open has to release it.
 */
#include "guild/GvgDetail.h"

#include "core/AlertView.h"
#include "core/BackButton.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "core/RaidRoomArgs.h"
#include "core/SpriteMenu.h"
#include "core/SpriteMenuAtlas.h"
#include "core/TouchOrder.h"
#include "eng/CompositeActions.h"
#include "eng/Ease.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/LayerColor.h"
#include "eng/ProgressTimer.h"
#include "guild/DirectAttack.h"
#include "guild/GvgCommon.h"
#include "guild/QVGuildLayers.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "widgets/BeastPedestal.h"

namespace {

// Values of the beast's s as goAttack reads them. Home lets the attack go on, guarding has its own
// message, and other values get the away message.
constexpr int kHome = 0, kGuarding = 4;

eng::Ptr<eng::ActionInterval> ease(eng::EaseKind kind, eng::Ptr<eng::ActionInterval> a) {
    return eng::EaseAction::create(kind, std::move(a));
}

// A picture that scales in from nothing at the top right (the defender or the base itself).
void popIn(eng::Node* node) {
    // Accepts null, so the result of place can be passed straight in.
    if (!node) return;
    node->setScale(0);
    node->runAction(ease(eng::EaseKind::BackInOut, eng::ScaleTo::create(0.3f, 1.0f)));
}

} // namespace

// The coin check calls back into this sheet: its guard refuses while wait_ is set, and its action
// is goAttack. The lambdas hold a bare this, which is sound because coinCheck_ is a member and
// lives as long as the sheet.
GvgDetail::GvgDetail()
    : coinCheck_(this,
                 {.text = kMsgAttack, .guard = [this] { return !wait_; }, .action = [this] { goAttack(); }}) {
}

eng::Ptr<GvgDetail> GvgDetail::open(MainScene* hub, const std::string& baseId, int area) {
    if (!hub) return nullptr;
    eng::Ptr<GvgDetail> detail = eng::initialized(new GvgDetail());
    if (!detail) return nullptr;
    // The hub, id and area are set before addChild, because entering the hub leads to getDetail,
    // which needs both the hub and baseId.
    detail->hubScene = eng::WeakPtr<MainScene>(hub);
    detail->baseId = baseId;
    detail->area = area;
    hub->addChild(detail, MainScene::kDetailDepth);
    return detail;
}

MainScene* GvgDetail::hub() const {
    return hubScene.get();
}

// Answers with the hub for as long as it lives, even before addChild or after removal. Once the
// hub has gone, the real parent is returned.
eng::Node* GvgDetail::getParent() const {
    if (MainScene* h = hub()) return h;
    return eng::Layer::getParent();
}

void GvgDetail::onEnter() {
    coinCheck_.setHost(hub());
    eng::Layer::onEnter();
    // onExit drops the touch registration, so a later entry has to register again. On the first
    // entry onFirstEnter may have done so already, hence the test.
    if (!isTouchRegistered()) registerTouch(TouchOrder::kSheet, true);
}

void GvgDetail::onFirstEnter() {
    registerTouch(TouchOrder::kSheet, true); // ahead of what the build adds, as on later entries
    GvgCommon::place(this, eng::LayerColor::create({255, 255, 255, 190}), {0, 0}, 0);
    setBack();
    getDetail();
}

void GvgDetail::getDetail() {
    // Opened while another request holds the hub (the detail that follows an attack, during the
    // foreground's coin refresh): it asks once the flag is free; back works meanwhile.
    QVGuildLayers::post(this, hub(), QVRequest("%s/gvg/detail", "b=" + QV::enURL(baseId)).waitForHub(),
                        &GvgDetail::compRequest);
}

void GvgDetail::onExit() {
    unregisterTouch();
    eng::Layer::onExit();
}

void GvgDetail::setBack() {
    // Works also while a request is out: the reply to a detail that has gone does nothing.
    GvgCommon::place(this,
                     BackButton::create(
                         [this](eng::Node*) {
                             QVSM::playEffect("SE010.caf");
                             leave();
                         },
                         TouchOrder::kSheetButton),
                     QV::cp(-220, 360), 100);
}

// Releases wait_ after a fixed pause. It serves the paths that show a message and send no request,
// where no reply would come to release it.
void GvgDetail::waitThenClear() {
    scheduleOnce(
        "wait", [this](float) { wait_ = false; }, GvgCommon::kWaitSeconds);
}

// Walks from the last slot to the first. With slots 0 and 1 standing and slots 2 and 3 down, it
// returns 1; an empty list gives -1, the same as when the whole guard is down.
int GvgDetail::nextDefender(const std::vector<eng::Ptr<QVGvgAct>>& guards) {
    for (int k = static_cast<int>(guards.size()) - 1; k >= 0; --k)
        if (!guards[static_cast<size_t>(k)]->isDown()) return k;
    return -1;
}

bool GvgDetail::compRequest(QVReply& reply) {
    QVDM* dm = QVDM::sharedDM();
    MainScene* h = hub();
    if (reply.is("OK")) {
        // setData has to come first, since setDisp draws from base_ and does nothing while it is
        // empty.
        setData(reply);
        setDisp();
        return true;
    }
    if (reply.is("MAKE_OK")) {
        if (h) h->setCoinIcon(reply.root());
        dm->setMob(reply["mob"]);
        // The detail closes either way; an open the navigator refuses leaves the war map showing.
        Navigator::open(ScreenId::GvgRoom,
                        RaidRoomArgs{.roomId = 0, .guildWarMark = {}, .reply = reply.root()},
                        {.sound = nullptr});
        leave();
        return true;
    }
    if (reply.is("ATTACK_OK") || reply.is("DOWN_OK")) {
        dm->setUser(reply["usr"]);
        dm->setMob(reply["mob"]);
        if (h) h->setCoinIcon(reply.root());
        // Both values are stored before goEffect: the presentation is created with damage_, and
        // endAttack later decides by taken_ whether the area list or a fresh detail follows.
        damage_ = reply["act"].asInt(0);
        taken_ = reply.is("DOWN_OK");
        goEffect();
        return true;
    }
    if (reply.is("MAKE_NG") || reply.is("NG")) {
        // NG means a guard recovered before a direct hit; MAKE_NG means the guard to be fought was
        // already beaten. In both cases the guards on show are out of date, so endAttack replaces
        // this sheet with a newly loaded one.
        AlertView::show(hub(), reply.is("NG") ? kMsgRecovered : kMsgBeaten);
        endAttack();
        return true;
    }
    if (reply.is("STATUS_NG")) {
        AlertView::show(hub(), kMsgTaken);
        if (h) Navigator::open(ScreenId::GvgList, area, {.whileBusy = true, .sound = nullptr});
        leave();
        return true;
    }
    if (reply.is("STATUS_NG_2")) {
        AlertView::show(hub(), kMsgRoundOver);
        if (h) h->goHome();
        leave();
        return true;
    }
    // An unexpected answer leaves the attack button working.
    wait_ = false;
    return false;
}

void GvgDetail::setData(QVReply& reply) {
    eng::Ptr<QVGvgData> b = QVGvgData::create(reply["base"]);
    // A reply without a usable base changes nothing here, and on a first load setDisp then draws
    // nothing either.
    if (!b) return;
    eng::Ptr<eng::Sprite> frame = eng::Sprite::createWithSpriteFrameName("sys.047.png");
    if (frame) frame->setScaleX(1.1f);
    // The two header parts start 200 to the right of their resting place and slide in: the frame
    // from 275 to 75, the name from 500 to 300.
    for (eng::Node* header :
         {static_cast<eng::Node*>(GvgCommon::place(this, frame, QV::cp(275, 500), 111)),
          static_cast<eng::Node*>(GvgCommon::place(
              this, QV::MakeLabel(QV::formatCs("%sの陣", b->gn), 30, {0, 0}, GvgCommon::kRed, 2),
              QV::cp(500, 500), 112))})
        if (header) header->runAction(eng::MoveBy::create(0.1f, {-200, 0}));
    base_ = {b};
    // The server's area replaces the one passed to open, so a later return to the list goes to the
    // base's own area.
    area = b->a;
    std::vector<eng::Ptr<QVGvgAct>> guards = GvgCommon::makeAll<QVGvgAct>(reply["gmob"]);
    // An empty guard array keeps the guards already held instead of clearing them.
    if (!guards.empty()) guards_ = std::move(guards);
}

void GvgDetail::setActs(const eng::JsonValue& array) {
    std::vector<eng::Ptr<QVGvgAct>> guards = GvgCommon::makeAll<QVGvgAct>(array);
    if (!guards.empty()) guards_ = std::move(guards);
}

void GvgDetail::setDisp() {
    const QVGvgData* b = base();
    if (!b) return;
    GvgCommon::place(this,
                     BeastPedestal::create({.back = QV::getMobTypeColor(b->a),
                                            .tilt = QVDM::sharedDM()->isTall ? 3e-7f : 5e-7f}),
                     QV::cpTR(0, 0), 10);
    // The banner appears for a positive dp alone. Its label is a child of the banner, so {55, 18}
    // is measured from the banner and moves with it.
    if (b->dp > 0) {
        eng::Sprite* banner =
            GvgCommon::place(this, eng::Sprite::create("gvg/126.png"), QV::cp(170, 430), 113);
        GvgCommon::place(banner,
                         QV::MakeLabel(QV::formatCd("防衛能力%d％低下中！", GvgCommon::clampPercent(b->dp)),
                                       20, {0, 0}, GvgCommon::kWhite, 0),
                         {55, 18}, 1);
        GvgCommon::fadeIn(banner, 0.05f, 0.1f);
    }
    GvgCommon::slideIn(GvgCommon::place(this, eng::Sprite::create("gvg/155.png"), QV::cp(250, 290), 114),
                       0.05f);
    eng::Ptr<eng::ProgressTimer> gauge = eng::ProgressTimer::create(eng::Sprite::create("gvg/156.png"));
    gauge->setType(eng::ProgressTimer::Type::Bar);
    // The midpoint at the left edge and a change rate along x alone make the bar fill from left to
    // right.
    gauge->setMidpoint({0, 0.5f});
    gauge->setBarChangeRate({1, 0});
    gauge->setPercentage(static_cast<float>(b->percent()));
    GvgCommon::slideIn(GvgCommon::place(this, gauge, QV::cp(250, 290), 116), 0.05f);
    // The step is the last part of the picture's name: step 3 loads gvg/113.png.
    eng::Ptr<eng::Sprite> picture = eng::Sprite::create("gvg/11" + std::to_string(b->step()) + ".png");
    if (picture) picture->setScale(0.5f);
    GvgCommon::slideIn(GvgCommon::place(this, picture, QV::cp(250, 290), 117), 0.05f);
    GvgCommon::slideIn(GvgCommon::place(this,
                                        QV::MakeLabel(QV::toS(b->h) + "pt", 25, {0, 0}, GvgCommon::kRed, 1),
                                        QV::cp(250, 240), 118),
                       0.05f);
    GvgCommon::slideIn(GvgCommon::place(this, eng::Sprite::create("gvg/157.png"), QV::cp(250, 290), 119),
                       0.05f);
    GvgCommon::place(
        this,
        SpriteMenu::create(
            "gvg/160.png", "gvg/160_o.png", [this](eng::Node*) { checkMakeC(); }, TouchOrder::kSheetButton),
        QV::cp(0, -400), 120, kAttackTag);
    setActs();
}

// Draws one column per guard, 149 apart: slot 0 at x -224, slot 2 at 74. Depths go up by 10 per
// slot, so slot 2 uses 80 for the beast and 81 to 83 for its marks, clear of slot 3, which starts
// at 90.
void GvgDetail::setActs() {
    const QVGvgData* b = base();
    if (!b) return;
    const int next = nextDefender(guards_);
    for (size_t k = 0; k < guards_.size(); ++k) {
        const QVGvgAct& g = *guards_[k];
        const float i = static_cast<float>(k);
        const int depth = 60 + 10 * static_cast<int>(k);
        GvgCommon::place(this, QV::spriteMobI(g.mi), QV::cpB(149 * i - 224, -131), depth);
        if (g.isDown()) {
            // The down mark is a button with the slot index as its tag; checkDown uses that tag to
            // find the guard.
            GvgCommon::place(this,
                             SpriteMenu::create(
                                 "gvg/159.png", "gvg/159.png", [this](eng::Node* d) { checkDown(d); },
                                 TouchOrder::kSheetButton),
                             QV::cpB(149 * i - 224, -131), depth + 1, static_cast<int>(k));
            GvgCommon::place(
                this, QV::MakeLabel("残り" + QV::toTimeString(g.st, false), 20, {0, 0}, GvgCommon::kWhite, 1),
                QV::cp(150 * i - 220, -235), depth + 2);
        } else if (static_cast<int>(k) == next) {
            // One guard at most gets the defender's mark, and the large picture at the top right
            // comes from the base's mi, not from the guard's own.
            GvgCommon::place(this, eng::Sprite::create("gvg/158.png"), QV::cpB(149 * i - 224, -131),
                             depth + 1);
            popIn(GvgCommon::place(this, QV::spriteMob(b->mi), QV::cpTR(0, 150), 112));
        }
        // Slot pictures count from one: slot 0 loads gvg/161.png and slot 3 gvg/164.png.
        GvgCommon::place(this, eng::Sprite::create("gvg/16" + std::to_string(k + 1) + ".png"),
                         QV::cp(150 * i - 270, -150), depth + 3);
    }
    // With no guard standing, or none placed, the base's own picture takes the defender's place.
    if (next < 0) popIn(GvgCommon::place(this, eng::Sprite::create("gvg/150.png"), QV::cpTR(0, 150), 113));
}

void GvgDetail::checkDown(eng::Node* button) {
    if (QVGuildLayers::isBusy(hub()) || isWaiting() || !button) return;
    const int k = button->getTag();
    // The tag is checked against the present size, because guards_ can be replaced after the
    // buttons were made.
    if (k < 0 || static_cast<size_t>(k) >= guards_.size()) return;
    wait_ = true;
    QVSM::playEffect("SE008.caf");
    AlertView::show(hub(), QV::formatCs(kMsgDownBy, guards_[static_cast<size_t>(k)]->gn));
    waitThenClear();
}

void GvgDetail::checkMake(bool refresh) {
    coinCheck_.check(refresh);
}

void GvgDetail::goAttack() {
    // Leaves before wait_ is set, so a busy hub does not lock the sheet.
    if (QVGuildLayers::isBusy(hub())) return;
    wait_ = true;
    const QVMob* beast = QVDM::sharedDM()->mob.get();
    // Without a current beast the state counts as home and the request is still sent. A beast with
    // state 4 gets the guarding message, one with state 2 the away message.
    const int state = beast ? beast->s : kHome;
    if (state != kHome) {
        AlertView::show(hub(), state == kGuarding ? kMsgGuarding : kMsgAway);
        waitThenClear();
        return;
    }
    // A standing guard sends enemy/make, whose success opens the battle room; otherwise gvg/attack
    // hits the base directly.
    const bool standing = nextDefender(guards_) >= 0;
    const QVGvgData* b = base();
    QVRequest attack(standing ? "%s/enemy/make" : "%s/gvg/attack", "b=" + QV::enURL(b ? b->bx : baseId));
    // wait_ must come free on failure and also when post refuses the request, as neither brings a
    // reply to compRequest.
    attack.onFailed([this] { wait_ = false; });
    if (!QVGuildLayers::post(this, hub(), std::move(attack), &GvgDetail::compRequest)) wait_ = false;
}

void GvgDetail::goEffect() {
    MainScene* h = hub();
    if (!h) return;
    // The effect is added to the hub, not to this sheet, one depth above it, and gets this sheet
    // as its owner argument.
    if (eng::Ptr<DirectAttack> effect = DirectAttack::create(this, damage_))
        h->addChild(effect, kEffectDepth);
}

void GvgDetail::endAttack() {
    MainScene* h = hub();
    if (taken_) {
        AlertView::show(hub(), kMsgTaken);
        if (h) Navigator::open(ScreenId::GvgList, area, {.whileBusy = true, .sound = nullptr});
    } else {
        open(h, baseId, area);
    }
    // Leaving comes last: removal may release this sheet, and the lines above still read its area
    // and baseId.
    leave();
}
