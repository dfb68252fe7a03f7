/*
 * Shows the given raid templates as rows of a popup and opens the creation screen for the one
 * tapped. open() hands over the opener and the templates, and the rows follow after a short delay
 * through onView(). The opener is held weakly, so a tap after it has gone does nothing.
 */
#include "raid/ElistView.h"

#include <string>

#include "core/QV.h"
#include "core/QVSM.h"
#include "eng/CompositeActions.h"
#include "eng/Ease.h"
#include "eng/IntervalActions.h"
#include "hub/MainScene.h"
#include "raid/EnemyMake.h"
#include "raid/RaidRow.h"
#include "widgets/EventBadge.h"
#include "widgets/ListTable.h"

namespace {

constexpr eng::Color3B kNameColour{80, 80, 80};
constexpr eng::Color3B kLevelColour{140, 140, 140};

} // namespace

eng::Ptr<ElistView> ElistView::create() {
    return eng::initialized(new ElistView());
}

ElistView* ElistView::open(MainScene* hub, QVMainLayers* owner,
                           const std::vector<eng::Ptr<QVEMake>>& templates) {
    if (!hub) return nullptr;
    eng::Ptr<ElistView> view = create();
    if (!view) return nullptr;
    // Both fields must be set before addChild, because onFirstEnter reads them and adding to a
    // running hub can trigger it.
    view->ownerLayer = owner;
    view->templates = templates;
    hub->addChild(view.get(), kDepth, kTag);
    // The hub now keeps the view alive as its child; the caller gets a plain pointer that is not
    // to be kept past the popup's removal.
    return view.get();
}

void ElistView::onFirstEnter() {
    PopupView::onFirstEnter();
    // Without an opener or templates the popup opens with no rows.
    if (!ownerLayer.get() || templates.empty()) return;
    scheduleOnce(
        "onView", [this](float) { onView(); }, kViewDelay);
}

void ElistView::onView() {
    // Calling onView() again replaces the table instead of stacking a second one over it.
    removeChildByTag(kTableTag);
    ListTable::Rows rows = ListTable::over(
        templates, {500, 140}, [](eng::TableViewCell* cell, const auto& t, int) { drawRow(cell, *t); },
        [this](const auto& t, int) { openMake(t); });
    rows.pressedFrame = RaidRow::kFrame;
    ListTable::fillPopup(this, std::move(rows), kTableTag);
}

void ElistView::onClose() {
    // The rows go before the base class starts closing.
    removeChildByTag(kTableTag);
    PopupView::onClose();
}

void ElistView::drawRow(eng::TableViewCell* cell, const QVEMake& t) {
    RaidRow::addFrame(cell, 1);
    if (eng::Ptr<eng::Sprite> icon = QV::spriteEnemyI(t.x)) {
        icon->setPosition({67, 70});
        cell->addChild(icon.get(), 2);
    }
    if (eng::Ptr<eng::LabelTTF> name = QV::MakeLabel(t.n, 32, {140, 60}, kNameColour, 0))
        cell->addChild(name.get(), 3);
    if (eng::Ptr<eng::LabelTTF> level =
            QV::MakeLabel(QV::formatCd("Lv.%d", t.l), 26, {140, 100}, kLevelColour, 0))
        cell->addChild(level.get(), 4);
    // Only the value 1 earns the badge; other values leave the row plain.
    if (t.ev == 1)
        if (eng::Ptr<eng::Sprite> badge = EventBadge::create("shp.090.png", {400, 105}))
            cell->addChild(badge, 11);
}

void ElistView::openMake(const eng::Ptr<QVEMake>& t) {
    QVMainLayers* owner = ownerLayer.get();
    // The hub is asked of the opener at the moment of the tap, so a missing opener and an opener
    // without a hub end the same way.
    MainScene* hub = owner ? owner->getHub() : nullptr;
    if (!hub) return;
    QVSM::playEffect("SE009.caf");
    if (eng::Ptr<EnemyMake> make = EnemyMake::create(hub, t.get()))
        hub->addChild(make.get(), MainScene::kDetailDepth);
}
