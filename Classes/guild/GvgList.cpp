#include "guild/GvgList.h"

#include <algorithm>
#include <string>

#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "core/SpriteMenuAtlas.h"
#include "eng/CompositeActions.h"
#include "eng/Ease.h"
#include "eng/InstantActions.h"
#include "eng/IntervalActions.h"
#include "guild/GvgAction.h"
#include "guild/GvgBaseCell.h"
#include "guild/GvgCommon.h"
#include "guild/GvgDetail.h"
#include "guild/QVGuildLayers.h"
#include "hub/MainScene.h"

namespace {

constexpr int kTableDepth = 3;

// The alert mark bobs for ever: down, back up with a bounce, a pause.
void bob(eng::Node* mark) {
    if (!mark) return;
    mark->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::EaseAction::create(eng::EaseKind::BackOut, eng::MoveBy::create(0.2f, {0, -20})),
         eng::EaseAction::create(eng::EaseKind::BounceOut, eng::MoveBy::create(0.4f, {0, 20})),
         eng::DelayTime::create(0.4f)})));
}

} // namespace

eng::Ptr<GvgList> GvgList::create() {
    return eng::initialized(new GvgList());
}

bool GvgList::init() {
    if (!QVMainLayers::init()) return false;
    setLayerID(kGvgId);
    setTitle(GvgCommon::kTitle);
    return true;
}

int GvgList::ownerFontSize(std::string_view guildName) {
    return std::max(32 - static_cast<int>(guildName.size() / 3), kMinFontSize);
}

void GvgList::onEnter() {
    QVMainLayers::onEnter();
    GvgCommon::startMusic();
    GvgCommon::place(this, SpriteMenuAtlas::create("sys.008.png", "sys.008_o.png", [this](eng::Node*) { goBack(); }),
                     QV::cpT(-240, 300), GvgCommon::kBackDepth);
    if (MainScene* hub = getHub())
        QVGuildLayers::post(this, hub, QVRequest("%s/gvg/base", "i=" + std::to_string(area)), &GvgList::compRequest);
}

void GvgList::onExit() {
    GvgCommon::endMusic(getHub());
    bases_.clear();
    QVMainLayers::onExit();
}

bool GvgList::compRequest(QVReply& reply) {
    if (!reply.is("OK")) return false;
    setList(reply);
    return true;
}

void GvgList::setList(QVReply& reply) {
    GvgCommon::slideIn(GvgCommon::place(this, eng::Sprite::create("gvg/10" + std::to_string(area) + ".png"), QV::cp(50, 400), 1),
                       0.05f);
    bases_ = GvgCommon::makeAll<QVGvgData>(reply["base"]);
    if (bases_.empty()) {
        GvgCommon::slideIn(GvgCommon::place(this, QV::MakeLabel(kMsgNoBases, 38, {0, 0}, GvgCommon::kGrey, 1), QV::cp(50, 100), 1),
                           0.05f);
        return;
    }
    eng::Ptr<eng::TableView> table = QV::MakeTable(this, {640, QVDM::sharedDM()->isTall ? 790.0f : 614.0f}, {0, 105});
    if (!table) return;
    table->setDelegate(this);
    addChild(table, kTableDepth);
    table->reloadData();
}

eng::Size GvgList::tableCellSizeForIndex(eng::TableView*, int) { return {GvgBaseCell::kWidth, GvgBaseCell::kHeight}; }

eng::Ptr<eng::TableViewCell> GvgList::tableCellAtIndex(eng::TableView*, int idx) {
    if (idx < 0 || static_cast<size_t>(idx) >= bases_.size()) return nullptr;
    const QVGvgData& base = *bases_[static_cast<size_t>(idx)];
    eng::Ptr<GvgBaseCell> cell = GvgBaseCell::create("gvg/123", base.step());
    GvgBaseCell::fadeIn(GvgCommon::place(
        cell.get(), QV::MakeLabel(QV::formatCs("「%s」の陣", base.gn), static_cast<float>(ownerFontSize(base.gn)), {0, 0}, GvgCommon::kRed, 0),
        {145, 80}, 5));
    if (base.mi > 0) GvgBaseCell::dropIn(GvgCommon::place(cell.get(), QV::spriteMobI(base.mi), {550, 120}, 5));
    if (base.dc != 0) {
        eng::Sprite* mark = GvgCommon::place(cell.get(), eng::Sprite::create("gvg/142.png"), {89, 70}, 5);
        GvgBaseCell::fadeIn(mark);
        bob(mark);
    }
    if (base.dp > 0) {
        eng::Sprite* banner = GvgCommon::place(cell.get(), eng::Sprite::create("gvg/126.png"), {350, 35}, 6);
        GvgCommon::place(banner, QV::MakeLabel(QV::formatCd("防衛能力%d％低下中！", base.dp), 20, {0, 0}, GvgCommon::kWhite, 0),
                         {55, 18}, 1);
        GvgBaseCell::fadeIn(banner);
    }
    return cell;
}

void GvgList::tableCellHighlight(eng::TableView*, eng::TableViewCell* cell) {
    if (auto* c = dynamic_cast<GvgBaseCell*>(cell)) c->setPressed(true);
}

void GvgList::tableCellUnhighlight(eng::TableView*, eng::TableViewCell* cell) {
    if (auto* c = dynamic_cast<GvgBaseCell*>(cell)) c->setPressed(false);
}

void GvgList::tableCellTouched(eng::TableView*, eng::TableViewCell* cell) {
    QVSM::playEffect("SE008.caf");
    MainScene* hub = getHub();
    const int idx = cell ? cell->getIdx() : -1;
    if (QVGuildLayers::isBusy(hub) || idx < 0 || static_cast<size_t>(idx) >= bases_.size()) return;
    GvgDetail::open(hub, bases_[static_cast<size_t>(idx)]->bx, area);
}

void GvgList::goBack() {
    MainScene* hub = getHub();
    if (QVGuildLayers::isBusy(hub)) return;
    QVSM::playEffect("SE010.caf");
    hub->changeLayerR(GvgAction::create().get());
}
