#include "guild/GvgMylist.h"

#include <string>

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

namespace {

constexpr eng::Color3B kBlue{42, 122, 151};

// The row's badge pulses for ever.
void pulse(eng::Node* badge) {
    if (!badge) return;
    badge->setOpacity(0);
    badge->runAction(eng::FadeIn::create(0.5f));
    badge->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::EaseAction::create(eng::EaseKind::BackOut, eng::ScaleTo::create(0.4f, 1.2f)),
         eng::EaseAction::create(eng::EaseKind::BounceOut, eng::ScaleTo::create(0.3f, 1.0f)), eng::DelayTime::create(1.0f)})));
}

} // namespace

eng::Ptr<GvgMylist> GvgMylist::create() {
    return eng::initialized(new GvgMylist());
}

void GvgMylist::onEnter() {
    GvgBaseList::onEnter();
    if (MainScene* hub = getHub()) QVGuildLayers::post(this, hub, QVRequest("%s/gvg/mybase"), &GvgMylist::compRequest);
}

bool GvgMylist::compRequest(QVReply& reply) {
    if (reply.is("OK")) {
        warState_ = reply["gvgf"].asInt(0);
        setMylist(reply);
        return true;
    }
    if (reply.is("STATUS_NG")) {
        QVGuildLayers::alert(getHub(), kMsgRoundOver);
        GvgCommon::openWarTop(getHub());
        return true;
    }
    return false;
}

void GvgMylist::setMylist(QVReply& reply) {
    eng::Ptr<eng::Sprite> frame = eng::Sprite::createWithSpriteFrameName("sys.047.png");
    if (frame) frame->setScaleX(1.1f);
    GvgCommon::fadeIn(GvgCommon::place(this, frame, QV::cp(75, 400), 4), 0.05f, 0.1f);
    GvgCommon::fadeIn(GvgCommon::place(this, QV::MakeLabel(QV::formatCs("%sの陣", reply["gld"]["n"].asString("")), 30, {0, 0}, GvgCommon::kRed, 2),
                                       QV::cp(300, 400), 5),
                      0.05f, 0.1f);
    showBases(reply["base"], kMsgNoBases);
}

eng::Ptr<eng::TableViewCell> GvgMylist::tableCellAtIndex(eng::TableView*, int idx) {
    const QVGvgData* row = baseAt(idx);
    if (!row) return nullptr;
    const QVGvgData& base = *row;
    const bool begun = base.def != 0;
    eng::Ptr<GvgBaseCell> cell = GvgBaseCell::create(begun ? "gvg/122" : "gvg/121", base.step());
    GvgBaseCell::fadeIn(GvgCommon::place(cell.get(),
                                         QV::MakeLabel(std::string(GvgCommon::areaName(base.a)) + "エリアの陣", 30, {0, 0},
                                                       begun ? GvgCommon::kRed : kBlue, 0),
                                         {145, 80}, 5));
    const std::string time = begun ? QV::toTimeString(base.st, false) : "残り" + QV::toTimeString(base.st, true);
    GvgBaseCell::fadeIn(GvgCommon::place(cell.get(), QV::MakeLabelD(time, 26, {0, 0}, GvgCommon::kGrey, 2), {600, 45}, 5));
    pulse(GvgCommon::place(cell.get(), eng::Sprite::create(begun ? "gvg/125.png" : "gvg/124.png"), {520, 105}, 6));
    return cell;
}

void GvgMylist::openBase(const QVGvgData& base) {
    Navigator::open(ScreenId::GvgDefense, base.bx, {.sound = nullptr});
}

void GvgMylist::goBack() {
    MainScene* hub = getHub();
    if (QVGuildLayers::isBusy(hub)) return;
    QVSM::playEffect("SE010.caf");
    if (warState_ == kWar)
        Navigator::open(ScreenId::GvgAction, {}, {.direction = -1, .sound = nullptr});
    else GvgCommon::openWarTop(hub);
}
