/*
 * Loads and draws the attackable bases of one area. Each entry posts the area number, and an OK
 * reply goes through setList to the base class's showBases. Rows are then drawn by buildRow, and
 * openBase puts a GvgDetail on the hub. The area has to be set before entry, since it goes into
 * both the request and the heading's picture name.
 */
#include "guild/GvgList.h"

#include <algorithm>
#include <string>

#include "core/QV.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "eng/CompositeActions.h"
#include "eng/Ease.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "guild/GvgBaseCell.h"
#include "guild/GvgCommon.h"
#include "guild/GvgDetail.h"
#include "guild/QVGuildLayers.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"

namespace {

// The alert mark bobs for ever: down, back up with a bounce, a pause.
void bob(eng::Node* mark) {
    if (!mark) return;
    // The two moves cancel out, 20 down and 20 up, so the mark does not drift however long it
    // runs. One round takes a second.
    mark->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::EaseAction::create(eng::EaseKind::BackOut, eng::MoveBy::create(0.2f, {0, -20})),
         eng::EaseAction::create(eng::EaseKind::BounceOut, eng::MoveBy::create(0.4f, {0, 20})),
         eng::DelayTime::create(0.4f)})));
}

} // namespace

eng::Ptr<GvgList> GvgList::create() {
    return eng::initialized(new GvgList());
}

int GvgList::ownerFontSize(std::string_view guildName) {
    // size() counts bytes, and a Japanese character commonly takes three in UTF-8, so this is
    // about one point per character: 30 bytes give 22, while 90 bytes would give 2 and are raised
    // to 10.
    return std::max(32 - static_cast<int>(guildName.size() / 3), kMinFontSize);
}

void GvgList::onEnter() {
    GvgBaseList::onEnter();
    if (MainScene* hub = getHub())
        QVGuildLayers::post(this, hub, QVRequest("%s/gvg/base", "i=" + std::to_string(area)).waitForHub(),
                            &GvgList::compRequest);
}

bool GvgList::compRequest(QVReply& reply) {
    if (!reply.is("OK")) return false;
    setList(reply);
    return true;
}

void GvgList::setList(QVReply& reply) {
    GvgCommon::slideIn(GvgCommon::place(this, eng::Sprite::create("gvg/10" + std::to_string(area) + ".png"),
                                        QV::cp(50, 400), 1),
                       0.05f);
    showBases(reply["base"], kMsgNoBases);
}

const char* GvgList::backgroundOf(const QVGvgData&) const {
    return "gvg/123.png";
}

void GvgList::buildRow(eng::TableViewCell* cell, const QVGvgData& base) {
    GvgBaseCell::build(cell, backgroundOf(base), base.step());
    GvgBaseCell::fadeIn(GvgCommon::place(cell,
                                         QV::MakeLabel(QV::formatCs("「%s」の陣", base.gn),
                                                       static_cast<float>(ownerFontSize(base.gn)), {0, 0},
                                                       GvgCommon::kRed, 0),
                                         {145, 80}, 5));
    // A base whose mi is not positive has no defender picture.
    if (base.mi > 0) GvgBaseCell::dropIn(GvgCommon::place(cell, QV::spriteMobI(base.mi), {550, 120}, 5));
    if (base.dc != 0) {
        eng::Sprite* mark = GvgCommon::place(cell, eng::Sprite::create("gvg/142.png"), {89, 70}, 5);
        GvgBaseCell::fadeIn(mark);
        bob(mark);
    }
    if (base.dp > 0) {
        eng::Sprite* banner = GvgCommon::place(cell, eng::Sprite::create("gvg/126.png"), {350, 35}, 6);
        GvgCommon::place(banner,
                         QV::MakeLabel(QV::formatCd("防衛能力%d％低下中！", GvgCommon::clampPercent(base.dp)),
                                       20, {0, 0}, GvgCommon::kWhite, 0),
                         {55, 18}, 1);
        GvgBaseCell::fadeIn(banner);
    }
}

void GvgList::openBase(const QVGvgData& base) {
    // The list's area travels with the id, so the detail can return to this list even if its own
    // data did not load.
    GvgDetail::open(getHub(), base.bx, area);
}

void GvgList::goBack() {
    Navigator::open(ScreenId::GvgAction, {}, {.direction = -1, .sound = "SE010.caf"});
}
