/*
 * Lists the guild's own bases and leads to their defence. Each entry requests them; the OK reply
 * stores the war state before the rows are built, and goBack later uses that state to choose its
 * target. A base's def decides its row's background, colours, time text and badge. Tapping a row
 * passes the base's bx to the defence screen.
 */
#include "guild/GvgMylist.h"

#include <string>

#include "core/AlertView.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "eng/CompositeActions.h"
#include "eng/Ease.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "guild/GvgBaseCell.h"
#include "guild/GvgCommon.h"
#include "guild/QVGuildLayers.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "widgets/EventBadge.h"

namespace {

constexpr eng::Color3B kBlue{42, 122, 151};

} // namespace

eng::Ptr<GvgMylist> GvgMylist::create() {
    return eng::initialized(new GvgMylist());
}

void GvgMylist::onEnter() {
    GvgBaseList::onEnter();
    if (MainScene* hub = getHub())
        QVGuildLayers::post(this, hub, QVRequest("%s/gvg/mybase"), &GvgMylist::compRequest);
}

bool GvgMylist::compRequest(QVReply& reply) {
    if (reply.is("OK")) {
        // Kept for goBack, which returns to the action screen during the war and to the war top
        // otherwise.
        warState_ = reply["gvgf"].asInt(0);
        setMylist(reply);
        return true;
    }
    if (reply.is("STATUS_NG")) {
        AlertView::show(getHub(), kMsgRoundOver);
        // Once the round is over the list has nothing to show, so the war top replaces it.
        GvgCommon::openWarTop(getHub());
        return true;
    }
    return false;
}

void GvgMylist::setMylist(QVReply& reply) {
    eng::Ptr<eng::Sprite> frame = eng::Sprite::createWithSpriteFrameName("sys.047.png");
    if (frame) frame->setScaleX(1.1f);
    GvgCommon::fadeIn(GvgCommon::place(this, frame, QV::cp(75, 400), 4), 0.05f, 0.1f);
    GvgCommon::fadeIn(GvgCommon::place(this,
                                       QV::MakeLabel(QV::formatCs("%sの陣", reply["gld"]["n"].asString("")),
                                                     30, {0, 0}, GvgCommon::kRed, 2),
                                       QV::cp(300, 400), 5),
                      0.05f, 0.1f);
    showBases(reply["base"], kMsgNoBases);
}

const char* GvgMylist::backgroundOf(const QVGvgData& base) const {
    return base.def != 0 ? "gvg/122.png" : "gvg/121.png";
}

void GvgMylist::buildRow(eng::TableViewCell* cell, const QVGvgData& base) {
    // A non-zero def marks a base where the war has begun; buildRow and backgroundOf must use the
    // same test, or the background would disagree with the badge.
    const bool begun = base.def != 0;
    GvgBaseCell::build(cell, backgroundOf(base), base.step());
    GvgBaseCell::fadeIn(
        GvgCommon::place(cell,
                         QV::MakeLabel(std::string(GvgCommon::areaName(base.a)) + "エリアの陣", 30, {0, 0},
                                       begun ? GvgCommon::kRed : kBlue, 0),
                         {145, 80}, 5));
    const std::string time =
        begun ? QV::toTimeString(base.st, false) : "残り" + QV::toTimeString(base.st, true);
    GvgBaseCell::fadeIn(
        GvgCommon::place(cell, QV::MakeLabelD(time, 26, {0, 0}, GvgCommon::kGrey, 2), {600, 45}, 5));
    EventBadge::pulse(
        GvgCommon::place(cell, eng::Sprite::create(begun ? "gvg/125.png" : "gvg/124.png"), {520, 105}, 6));
}

void GvgMylist::openBase(const QVGvgData& base) {
    // The bx becomes the defence screen's baseId; an empty one would ask for the base the current
    // beast guards.
    Navigator::open(ScreenId::GvgDefense, base.bx, {.sound = nullptr});
}

void GvgMylist::goBack() {
    MainScene* hub = getHub();
    // The busy test comes before the sound, so a refused press stays silent. The navigator gets no
    // sound of its own, as it has already been played here.
    if (QVGuildLayers::isBusy(hub)) return;
    QVSM::playEffect("SE010.caf");
    if (warState_ == kWar)
        Navigator::open(ScreenId::GvgAction, {}, {.direction = -1, .sound = nullptr});
    else
        GvgCommon::openWarTop(hub);
}
