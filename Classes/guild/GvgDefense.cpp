/*
 * Shows one guild base with its guards and lets the player place the current beast there or
 * withdraw it. getDetail asks for the base, compRequest stores the answer through setData and
 * draws it through setDisp, and a placed or withdrawn beast leads to a reload that runs the same
 * path again. The place and cancel buttons first ask, then post. wait_ blocks both steps while one
 * is under way, so each path that stays on this screen has to clear it again.
 */
#include "guild/GvgDefense.h"

#include "core/AlertView.h"
#include "core/OtherLayerArgs.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVMob.h"
#include "core/QVSM.h"
#include "core/ScreenId.h"
#include "core/SpriteMenuAtlas.h"
#include "core/SpriteMenuD.h"
#include "eng/CompositeActions.h"
#include "eng/Ease.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "eng/ProgressTimer.h"
#include "guild/GvgCommon.h"
#include "guild/QVGuildLayers.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"

namespace {

// The two beast states in which setDefense lets the beast be placed; the second also marks the
// beast as standing at a base.
constexpr int kHome = 0, kGuarding = 4;

// Null while no beast is held, so callers must check it.
const QVMob* currentBeast() {
    return QVDM::sharedDM()->mob.get();
}

// The place or cancel button pops in, then breathes for ever.
void breathe(eng::Node* button) {
    if (!button) return;
    button->setScale(0);
    auto backOut = [](eng::Ptr<eng::ActionInterval> a) {
        return eng::EaseAction::create(eng::EaseKind::BackOut, std::move(a));
    };
    button->runAction(eng::Sequence::create(
        {backOut(eng::ScaleTo::create(0.3f, 1.0f)),
         eng::CallFunc::create([w = eng::WeakPtr<eng::Node>(button), backOut] {
             if (eng::Node* b = w.get())
                 b->runAction(eng::RepeatForever::create(eng::Sequence::create(
                     {eng::DelayTime::create(0.9f), backOut(eng::ScaleTo::create(1.0f, 0.9f)),
                      backOut(eng::ScaleTo::create(0.3f, 1.0f))})));
         })}));
}

} // namespace

eng::Ptr<GvgDefense> GvgDefense::create() {
    return eng::initialized(new GvgDefense());
}

GvgDefense::GvgDefense() : QVMainLayers(kGvgDefenseId, GvgCommon::kTitle) {}

void GvgDefense::onEnter() {
    QVMainLayers::onEnter();
    GvgCommon::startMusic();
    if (content_) content_->removeFromParent();
    // What the reply draws goes into its own node, so reload can clear it and leave the back
    // button in place.
    content_ = eng::Node::create();
    addChild(content_, kContentDepth);
    GvgCommon::place(
        this, SpriteMenuAtlas::create("sys.008.png", "sys.008_o.png", [this](eng::Node*) { goBack(); }),
        QV::cpT(-240, 300), GvgCommon::kBackDepth);
    getDetail();
}

void GvgDefense::onExit() {
    GvgCommon::endMusic(getHub());
    QVMainLayers::onExit();
}

bool GvgDefense::post(const char* path, std::string fields) {
    MainScene* hub = getHub();
    // False tells the caller that nothing was sent, so no answer will come to release wait_.
    if (!hub) return false;
    QVRequest request(path, std::move(fields));
    // A failed request leaves the buttons working.
    request.onFailed([this] { wait_ = false; });
    return QVGuildLayers::post(this, hub, std::move(request), &GvgDefense::compRequest);
}

void GvgDefense::getDetail() {
    // The token alone asks for the base the guarding beast stands on; otherwise the base id goes
    // out (the server's text, escaped so that it stays one field), empty when none is held.
    const eng::Ptr<QVMob>& mob = QVDM::sharedDM()->mob;
    // This holds for the first request at most: setData stores the id of the base, so a later
    // reload names it. With baseId "12" the field is "b=12"; with no id and a guarding beast no
    // field is sent.
    const bool ownBase = baseId.empty() && mob && mob->s == kGuarding;
    post("%s/gvg/detail", ownBase ? std::string() : "b=" + QV::enURL(baseId));
}

// Keeps the buttons blocked for another 0.2 seconds, which swallows a quick second tap, and then
// frees them.
void GvgDefense::waitThenClear() {
    scheduleOnce(
        "wait", [this](float) { wait_ = false; }, GvgCommon::kWaitSeconds);
}

bool GvgDefense::compRequest(QVReply& reply) {
    QVDM* dm = QVDM::sharedDM();
    MainScene* hub = getHub();
    if (reply.is("OK")) {
        setData(reply);
        setDisp();
        return true;
    }
    if (reply.is("STATUS_NG") || reply.is("STATUS_NG_2")) {
        // These answers may come without a beast; the stored one is replaced only when a new one
        // was sent.
        if (reply.root().has("mob")) dm->setMob(reply["mob"]);
        const bool lost = reply.is("STATUS_NG");
        AlertView::show(hub, lost ? kMsgBaseLost : kMsgRoundOver);
        // A lost base leads to the list of own bases, where the others can still be chosen; a
        // finished round leads out to the war top.
        if (lost) {
            Navigator::open(ScreenId::GvgMylist, {}, {.direction = -1, .whileBusy = true, .sound = nullptr});
        } else {
            GvgCommon::openWarTop(hub);
        }
        return true;
    }
    if (reply.is("SET_OK")) {
        // The beast must be updated before the reload, because setDisp compares it with the guards
        // to choose between the place and cancel buttons.
        dm->setMob(reply["mob"]);
        AlertView::show(hub, QV::formatCs(kMsgPlaced, reply["mob"]["n"].asString("")));
        reload();
        return true;
    }
    if (reply.is("OVER_NG")) {
        AlertView::show(hub, kMsgFull);
        // Loads the base again, so the guards that now fill it are shown.
        reload();
        return true;
    }
    if (reply.is("NG")) {
        AlertView::show(hub, kMsgOneBeast);
        // Nothing has changed on the base here, so the display stays and only the buttons are
        // released.
        waitThenClear();
        return true;
    }
    if (reply.is("CXL_OK")) {
        dm->setMob(reply["mob"]);
        AlertView::show(hub, kMsgCancelled);
        // Reset by hand, because setDisp works mine_ out again only while def is 0.
        mine_ = false;
        reload();
        return true;
    }
    // An unexpected answer leaves the buttons working.
    wait_ = false;
    return false;
}

void GvgDefense::reload() {
    waitThenClear();
    if (content_) content_->removeAllChildren();
    base_.clear();
    // The guards must be cleared here: setActs keeps the old list when the reply brings none, so a
    // withdrawn last guard would otherwise stay on screen.
    guards_.clear();
    getDetail();
}

void GvgDefense::setData(QVReply& reply) {
    eng::Ptr<QVGvgData> base = QVGvgData::create(reply["base"]);
    // Without a valid base nothing is stored, neither name nor guards. After a reload base_ is
    // then still empty and setDisp draws nothing.
    if (!base) return;
    base_ = {base};
    baseId = base->bx;
    guildName_ = reply["gld"]["n"].asString("");
    setActs(reply["gmob"]);
}

void GvgDefense::setActs(const eng::JsonValue& array) {
    std::vector<eng::Ptr<QVGvgAct>> guards = GvgCommon::makeAll<QVGvgAct>(array);
    // An empty result does not replace the guards already held; reload relies on clearing them
    // itself.
    if (!guards.empty()) guards_ = std::move(guards);
}

void GvgDefense::setDisp() {
    const QVGvgData* b = base();
    eng::Node* c = content_.get();
    if (!b || !c) return;
    eng::Ptr<eng::Sprite> frame = eng::Sprite::createWithSpriteFrameName("sys.047.png");
    if (frame) frame->setScaleX(1.1f);
    GvgCommon::fadeIn(GvgCommon::place(c, frame, QV::cp(75, 400), 10), 0.05f, 0.1f);
    const std::string header = QV::formatCs("%sの陣", guildName_);
    GvgCommon::slideIn(
        GvgCommon::place(c, QV::MakeLabel(header, 30, {0, 0}, GvgCommon::kRed, 2), QV::cp(350, 400), 11));
    GvgCommon::slideIn(GvgCommon::place(c, eng::Sprite::create("gvg/10" + std::to_string(b->a) + ".png"),
                                        QV::cp(230, 330), 12));
    GvgCommon::slideIn(GvgCommon::place(c, eng::Sprite::create("gvg/115.png"), QV::cp(-20, 70), 14));
    eng::Ptr<eng::ProgressTimer> gauge = eng::ProgressTimer::create(eng::Sprite::create("gvg/116.png"));
    gauge->setType(eng::ProgressTimer::Type::Bar);
    // Midpoint x 0 with a change rate in x alone makes the bar grow from its left edge: at 40
    // percent the left two fifths of the picture show.
    gauge->setMidpoint({0, 0.5f});
    gauge->setBarChangeRate({1, 0});
    gauge->setPercentage(static_cast<float>(b->percent()));
    GvgCommon::slideIn(GvgCommon::place(c, gauge, QV::cp(-20, 70), 16));
    GvgCommon::slideIn(GvgCommon::place(c, eng::Sprite::create("gvg/11" + std::to_string(b->step()) + ".png"),
                                        QV::cp(-20, 70), 17));
    const std::string strength = QV::toS(b->h) + "pt";
    // The strength is drawn twice at the same place: white and 5 percent larger below, red above,
    // so that the white shows as a rim.
    eng::Ptr<eng::LabelTTF> outline = QV::MakeLabel(strength, 40, {0, 0}, GvgCommon::kWhite, 1);
    if (outline) outline->setScale(1.05f);
    GvgCommon::slideIn(GvgCommon::place(c, outline, QV::cp(-20, -30), 18));
    GvgCommon::slideIn(
        GvgCommon::place(c, QV::MakeLabel(strength, 40, {0, 0}, GvgCommon::kRed, 1), QV::cp(-20, -30), 19));
    GvgCommon::slideIn(GvgCommon::place(c, eng::Sprite::create("gvg/117.png"), QV::cp(-20, 70), 20));
    // The countdown and the place or cancel button exist only while def is 0; otherwise the screen
    // just shows the base and its guards.
    if (b->def == 0) {
        GvgCommon::slideIn(GvgCommon::place(
            c, QV::MakeLabel("開催まで残り\n" + QV::toTimeString(b->st), 32, {0, 0}, GvgCommon::kRed, 2),
            QV::cp(350, 230), 21));
        // Whether the current beast is among the guards, by its picture.
        const QVMob* beast = currentBeast();
        mine_ = false;
        // Without a current beast no guard can match, and the place button is shown.
        for (const eng::Ptr<QVGvgAct>& g : guards_) mine_ = mine_ || (beast && g->mi == beast->i);
        eng::Ptr<SpriteMenuAtlas> button =
            mine_ ? SpriteMenuAtlas::create(
                        "emy.033.png", "emy.033_o.png", [this](eng::Node*) { checkCxlDefense(); }, -131)
                  : SpriteMenuAtlas::create(
                        "emy.032.png", "emy.032_o.png", [this](eng::Node*) { checkSetDefense(); }, -131);
        breathe(GvgCommon::place(c, button, QV::cp(200, -100), 22, kButtonTag));
    }
    GvgCommon::slideIn(GvgCommon::place(c, eng::Sprite::create("gvg/131.png"), QV::cpB(-80, -80), 23));
    for (int i = 0; i < QVGvgAct::kSlots; ++i) {
        // The tag carries the slot number to menuSelected. Slot 0 lies at x -224 and slot 1 at
        // -75.
        GvgCommon::place(c, SpriteMenuD::create("emy.026.png", "emy.026.png", this, 0),
                         QV::cpB(149.0f * i - 224, -250), 24, kSlotTag + i);
        // Depth 63 + 10 i puts the number above everything setActs draws for the same slot, which
        // uses 60 to 62 for slot 0, and still below the next slot, which starts at 70.
        GvgCommon::place(c, eng::Sprite::create("gvg/16" + std::to_string(i + 1) + ".png"),
                         QV::cp(150.0f * i - 210, -240), 63 + 10 * i);
    }
    setActs();
}

void GvgDefense::setActs() {
    const QVGvgData* b = base();
    eng::Node* c = content_.get();
    if (!b || !c) return;
    // Stops at the shorter of guards and slots, so surplus guards are not drawn and empty slots
    // keep their plain frame.
    for (size_t k = 0; k < guards_.size() && k < static_cast<size_t>(QVGvgAct::kSlots); ++k) {
        const QVGvgAct& g = *guards_[k];
        const float i = static_cast<float>(k);
        const int depth = 60 + 10 * static_cast<int>(k);
        GvgCommon::place(c, QV::spriteMobI(g.mi), QV::cpB(149 * i - 224, -221), depth);
        GvgCommon::place(c, QV::MakeLabelD("Lv" + QV::toS(g.l), 28, {0, 0}, GvgCommon::kWhite, 1),
                         QV::cpB(149 * i - 222, -307), depth);
        // The extra picture and the remaining time appear only when def is set and the guard still
        // has time left in st.
        if (b->def != 0 && g.st != 0) {
            GvgCommon::place(c, eng::Sprite::create("gvg/159.png"), QV::cpB(149 * i - 224, -221), depth + 1);
            GvgCommon::place(
                c, QV::MakeLabel("残り" + QV::toTimeString(g.st, false), 20, {0, 0}, GvgCommon::kWhite, 1),
                QV::cp(150 * i - 220, -325), depth + 2);
        }
    }
}

void GvgDefense::checkSetDefense() {
    MainScene* hub = getHub();
    if (QVGuildLayers::isBusy(hub) || wait_) return;
    wait_ = true;
    const QVMob* beast = currentBeast();
    // The answer comes later, when this layer may be gone, so the callback holds it weakly.
    AlertView::ask(hub, QV::formatCs(kMsgAskPlace, beast ? beast->n : std::string()),
                   [self = eng::WeakPtr<GvgDefense>(this)] {
                       if (GvgDefense* me = self.get()) me->setDefense();
                   });
    // wait_ has to be released while the question is open: setDefense returns at once if it is
    // still set when the player agrees.
    waitThenClear();
}

void GvgDefense::setDefense() {
    MainScene* hub = getHub();
    // Checked again, because time has passed since the question and the hub may have become busy.
    if (QVGuildLayers::isBusy(hub) || wait_) return;
    wait_ = true;
    const QVMob* beast = currentBeast();
    // A missing beast counts as home and passes the test below; states 0 and 4 go on to the
    // request, while a state such as 2 shows the message and sends nothing.
    const int state = beast ? beast->s : kHome;
    if (state != kHome && state != kGuarding) {
        AlertView::show(hub, kMsgAway);
        waitThenClear();
        return;
    }
    // Once sent, wait_ stays set until the answer or the failure handler releases it; if nothing
    // was sent, it is released here.
    if (!post("%s/gvg/set_guard", "b=" + QV::enURL(baseId))) wait_ = false;
}

void GvgDefense::checkCxlDefense() {
    MainScene* hub = getHub();
    if (QVGuildLayers::isBusy(hub) || wait_) return;
    wait_ = true;
    AlertView::ask(hub, kMsgAskCancel, [self = eng::WeakPtr<GvgDefense>(this)] {
        if (GvgDefense* me = self.get()) me->cxlDefense();
    });
    waitThenClear();
}

void GvgDefense::cxlDefense() {
    if (QVGuildLayers::isBusy(getHub()) || wait_) return;
    wait_ = true;
    // Unlike placing, this sends no base id.
    if (!post("%s/gvg/cxl_guard", {})) wait_ = false;
}

void GvgDefense::menuSelected(SpriteMenuD*, int tag) {
    const int slot = tag - kSlotTag;
    // A tap on a slot without a guard does nothing: with two guards, slots 0 and 1 open a profile
    // and slot 2 is ignored.
    if (guards_.empty() || slot < 0 || static_cast<size_t>(slot) >= guards_.size()) return;
    QVSM::playEffect("SE009.caf");
    // The sound was already played above, so the navigator is given none.
    Navigator::open(ScreenId::OtherLayer,
                    OtherLayerArgs{.otherId = guards_[static_cast<size_t>(slot)]->ux,
                                   .searchId = {},
                                   .ownProfile = false},
                    {.sound = nullptr});
}

void GvgDefense::goBack() {
    Navigator::open(ScreenId::GvgMylist, {}, {.direction = -1, .sound = "SE010.caf"});
}
