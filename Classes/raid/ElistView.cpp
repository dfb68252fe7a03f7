#include "raid/ElistView.h"

#include <string>

#include "core/ListCell.h"
#include "core/QV.h"
#include "core/QVSM.h"
#include "eng/CompositeActions.h"
#include "eng/Ease.h"
#include "eng/IntervalActions.h"
#include "raid/EnemyMake.h"
#include "raid/RaidRow.h"
#include "hub/MainScene.h"

namespace {

constexpr eng::Color3B kNameColour{80, 80, 80};
constexpr eng::Color3B kLevelColour{140, 140, 140};

} // namespace

eng::Ptr<ElistView> ElistView::create() { return eng::initialized(new ElistView()); }

bool ElistView::init() {
    if (!PopupView::init()) return false;
    title = kTitle;
    touchPriority = kPriority;
    popupHeight = 700;
    return true;
}

ElistView* ElistView::open(MainScene* hub, QVMainLayers* owner, const std::vector<eng::Ptr<QVEMake>>& templates) {
    if (!hub) return nullptr;
    eng::Ptr<ElistView> view = create();
    if (!view) return nullptr;
    view->ownerLayer = owner;
    view->templates = templates;
    hub->addChild(view.get(), kDepth, kTag);
    return view.get();
}

void ElistView::onEnter() {
    PopupView::onEnter();
    if (entered_) return;
    entered_ = true;
    if (!ownerLayer.get() || templates.empty()) return;
    scheduleOnce("onView", [this](float) { onView(); }, kViewDelay);
}

void ElistView::onView() {
    removeChildByTag(kTableTag);
    eng::Ptr<eng::TableView> table = QV::MakeTable(this, {500, 700}, QV::cp(-250, -350));
    if (!table) return;
    table->setDelegate(this);
    addChild(table.get(), PopupView::kContentDepth, kTableTag);
    table->setTouchPriority(kPriority - 1);
    table->reloadData();
}

void ElistView::onClose() {
    removeChildByTag(kTableTag);
    PopupView::onClose();
}

eng::Ptr<eng::TableViewCell> ElistView::tableCellAtIndex(eng::TableView* table, int idx) {
    eng::Ptr<eng::TableViewCell> cell = ListCell::take(table);
    if (idx < 0 || static_cast<size_t>(idx) >= templates.size()) return cell;
    const QVEMake& t = *templates[static_cast<size_t>(idx)];
    RaidRow::addFrame(cell.get(), 1);
    if (eng::Ptr<eng::Sprite> icon = QV::spriteEnemyI(t.x)) {
        icon->setPosition({67, 70});
        cell->addChild(icon.get(), 2);
    }
    if (eng::Ptr<eng::LabelTTF> name = QV::MakeLabel(t.n, 32, {140, 60}, kNameColour, 0)) cell->addChild(name.get(), 3);
    if (eng::Ptr<eng::LabelTTF> level = QV::MakeLabel(QV::formatCd("Lv.%d", t.l), 26, {140, 100}, kLevelColour, 0))
        cell->addChild(level.get(), 4);
    if (t.ev == 1)
        if (eng::Ptr<eng::Sprite> badge = eng::Sprite::createWithSpriteFrameName("shp.090.png")) {
            badge->setPosition({400, 105});
            badge->setOpacity(0);
            badge->runAction(eng::FadeIn::create(0.5f));
            badge->runAction(eng::RepeatForever::create(eng::Sequence::create({
                                                            eng::EaseAction::create(eng::EaseKind::BackOut,
                                                                                    eng::ScaleTo::create(0.4f, 1.2f)),
                                                            eng::EaseAction::create(eng::EaseKind::BounceOut,
                                                                                    eng::ScaleTo::create(0.3f, 1)),
                                                            eng::DelayTime::create(1),
                                                        })));
            cell->addChild(badge.get(), 11);
        }
    return cell;
}

void ElistView::tableCellHighlight(eng::TableView*, eng::TableViewCell* cell) { RaidRow::press(cell, true); }

void ElistView::tableCellUnhighlight(eng::TableView*, eng::TableViewCell* cell) { RaidRow::press(cell, false); }

void ElistView::tableCellTouched(eng::TableView*, eng::TableViewCell* cell) {
    const int idx = cell ? cell->getIdx() : -1;
    if (idx < 0 || static_cast<size_t>(idx) >= templates.size()) return;
    QVMainLayers* owner = ownerLayer.get();
    MainScene* hub = owner ? owner->getHub() : nullptr;
    if (!hub) return;
    QVSM::playEffect("SE009.caf");
    if (eng::Ptr<EnemyMake> make = EnemyMake::create(hub, templates[static_cast<size_t>(idx)]))
        hub->addChild(make.get(), MainScene::kDetailDepth);
}
