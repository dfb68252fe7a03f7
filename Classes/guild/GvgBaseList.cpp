/*
 * Turns the bases of a reply into a table and leads taps on its rows to the concrete list. The
 * derived class hands the array to showBases, which fills bases_; row numbers index that vector,
 * and the derived class supplies the background, the row contents and what a tap opens. Entering
 * and leaving switch the music, and leaving also drops the bases.
 */
#include "guild/GvgBaseList.h"

#include "core/ListCell.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVSM.h"
#include "core/SpriteMenuAtlas.h"
#include "guild/GvgBaseCell.h"
#include "guild/GvgCommon.h"
#include "guild/QVGuildLayers.h"
#include "hub/MainScene.h"
#include "widgets/ListTable.h"

namespace {

constexpr int kTableDepth = 3;

} // namespace

GvgBaseList::GvgBaseList() : QVMainLayers(kGvgId, GvgCommon::kTitle) {}

void GvgBaseList::onEnter() {
    QVMainLayers::onEnter();
    GvgCommon::startMusic();
    GvgCommon::place(
        this, SpriteMenuAtlas::create("sys.008.png", "sys.008_o.png", [this](eng::Node*) { goBack(); }),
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
        GvgCommon::slideIn(GvgCommon::place(this, QV::MakeLabel(emptyText, 38, {0, 0}, GvgCommon::kGrey, 1),
                                            QV::cp(50, 100), 1),
                           0.05f);
        // No table is built for an empty list; the text stands alone.
        return;
    }
    ListTable::Rows rows = ListTable::over(
        bases_, {GvgBaseCell::kWidth, GvgBaseCell::kHeight},
        [this](eng::TableViewCell* cell, const auto& base, int) { buildRow(cell, *base); },
        [this](const auto&, int idx) { tapRow(idx); });
    // The press handler gets just the cell, so the base is looked up by the cell's index to find
    // the background that belongs to it.
    rows.press = [this](eng::TableViewCell* cell, bool pressed) {
        if (const QVGvgData* base = baseAt(cell->getIdx()))
            ListCell::highlight(cell, backgroundOf(*base), pressed);
    };
    // With rows 140 high, the taller view shows about five and a half of them and the shorter one
    // a little over four.
    ListTable::show(this, std::move(rows),
                    {.viewSize = {640, QVDM::sharedDM()->isTall ? 790.0f : 614.0f},
                     .position = {0, 105},
                     .depth = kTableDepth});
}

QVGvgData* GvgBaseList::baseAt(int idx) const {
    // The test for a negative index must come before the cast, which would turn it into a huge
    // number. With three bases, index 3 gives null.
    return idx >= 0 && static_cast<size_t>(idx) < bases_.size() ? bases_[static_cast<size_t>(idx)].get()
                                                                : nullptr;
}

void GvgBaseList::tapRow(int idx) {
    QVSM::playEffect("SE008.caf");
    QVGvgData* base = baseAt(idx);
    if (QVGuildLayers::isBusy(getHub()) || !base) return;
    openBase(*base);
}
