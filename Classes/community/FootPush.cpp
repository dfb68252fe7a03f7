/*
 * Offers the footprint kinds that FootLayer::loadKinds reads and passes the tapped kind's key to
 * the profile's goFootPush. A picker sends at most one footprint, because chosen_ is never reset.
 */
#include "community/FootPush.h"

#include "community/OtherLayer.h"
#include "community/PlayerRow.h"
#include "core/QV.h"
#include "core/QVSM.h"
#include "eng/Sprite.h"
#include "widgets/ListTable.h"

eng::Ptr<FootPush> FootPush::create(OtherLayer* profile) {
    return eng::initialized(new FootPush(profile));
}

void FootPush::onOpened() {
    setView();
}

void FootPush::setView() {
    if (!profile_) return;
    kinds_ = FootLayer::loadKinds();
    // Without kinds the popup stays open with no table.
    if (kinds_.empty()) return;
    ListTable::Rows rows = ListTable::over(
        kinds_, {500, 140},
        [](eng::TableViewCell* cell, const FootLayer::Kind& kind, int) { drawRow(cell, kind); },
        [this](const FootLayer::Kind& kind, int) { choose(kind.key); });
    rows.pressedFrame = FootLayer::kFrame;
    ListTable::fillPopup(this, std::move(rows));
}

void FootPush::drawRow(eng::TableViewCell* cell, const FootLayer::Kind& kind) {
    PlayerRow::addFrameAndIcon(cell, FootLayer::kFrame, {250, 70}, QV::spriteMyMobI(), {67, 70});
    if (auto text = QV::MakeLabel(kind.value, 32, {140, 60}, {42, 122, 151}, 0)) cell->addChild(text.get());
}

void FootPush::choose(int key) {
    // A key of 0 or below leaves chosen_ unset and the picker open, so another row can still be
    // tapped.
    if (chosen_ || key <= 0) return;
    chosen_ = true;
    QVSM::playEffect("SE009.caf");
    // The picker closes even if the profile has gone in the meantime.
    if (OtherLayer* profile = profile_.get()) profile->goFootPush(key);
    onClose();
}

void FootPush::onClose() {
    removeChildByTag(kContentTag);
    PopupView::onClose();
}
