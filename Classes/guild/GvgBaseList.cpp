#include "guild/GvgBaseList.h"

#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVSM.h"
#include "core/SpriteMenuAtlas.h"
#include "guild/GvgBaseCell.h"
#include "guild/GvgCommon.h"
#include "guild/QVGuildLayers.h"
#include "hub/MainScene.h"

namespace {

constexpr int kTableDepth = 3;

} // namespace

bool GvgBaseList::init() {
    if (!QVMainLayers::init()) return false;
    setLayerID(kGvgId);
    setTitle(GvgCommon::kTitle);
    return true;
}

void GvgBaseList::onEnter() {
    QVMainLayers::onEnter();
    GvgCommon::startMusic();
    GvgCommon::place(this, SpriteMenuAtlas::create("sys.008.png", "sys.008_o.png", [this](eng::Node*) { goBack(); }),
                     QV::cpT(-240, 300), GvgCommon::kBackDepth);
}

void GvgBaseList::onExit() {
    GvgCommon::endMusic(getHub());
    bases_.clear();
    QVMainLayers::onExit();
}

void GvgBaseList::showBases(const eng::JsonValue& array, const char* emptyText) {
    bases_ = GvgCommon::makeAll<QVGvgData>(array);
    if (bases_.empty()) {
        GvgCommon::slideIn(GvgCommon::place(this, QV::MakeLabel(emptyText, 38, {0, 0}, GvgCommon::kGrey, 1), QV::cp(50, 100), 1),
                           0.05f);
        return;
    }
    eng::Ptr<eng::TableView> table = QV::MakeTable(this, {640, QVDM::sharedDM()->isTall ? 790.0f : 614.0f}, {0, 105});
    if (!table) return;
    table->setDelegate(this);
    addChild(table, kTableDepth);
    table->reloadData();
}

QVGvgData* GvgBaseList::baseAt(int idx) const {
    return idx >= 0 && static_cast<size_t>(idx) < bases_.size() ? bases_[static_cast<size_t>(idx)].get() : nullptr;
}

eng::Size GvgBaseList::tableCellSizeForIndex(eng::TableView*, int) { return {GvgBaseCell::kWidth, GvgBaseCell::kHeight}; }

void GvgBaseList::tableCellHighlight(eng::TableView*, eng::TableViewCell* cell) {
    if (auto* c = dynamic_cast<GvgBaseCell*>(cell)) c->setPressed(true);
}

void GvgBaseList::tableCellUnhighlight(eng::TableView*, eng::TableViewCell* cell) {
    if (auto* c = dynamic_cast<GvgBaseCell*>(cell)) c->setPressed(false);
}

void GvgBaseList::tableCellTouched(eng::TableView*, eng::TableViewCell* cell) {
    QVSM::playEffect("SE008.caf");
    QVGvgData* base = baseAt(cell ? cell->getIdx() : -1);
    if (QVGuildLayers::isBusy(getHub()) || !base) return;
    openBase(*base);
}
