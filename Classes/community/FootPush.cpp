#include "community/FootPush.h"

#include "community/OtherLayer.h"
#include "community/PlayerRow.h"
#include "core/QV.h"
#include "core/QVSM.h"
#include "eng/Sprite.h"

eng::Ptr<FootPush> FootPush::create(OtherLayer* profile) {
    eng::Ptr<FootPush> popup(new FootPush());
    if (!popup->init()) return nullptr;
    popup->profile_ = profile;
    return popup;
}

bool FootPush::init() {
    if (!PopupView::init()) return false;
    title = "足あとを残す";
    touchPriority = kTouchPriority;
    popupHeight = 700;
    return true;
}

void FootPush::onFirstEnter() {
    PopupView::onFirstEnter();
    scheduleOnce("view", [this](float) { setView(); }, kOpenSeconds);
}


void FootPush::setView() {
    if (!profile_) return;
    kinds_ = FootLayer::loadKinds();
    if (kinds_.empty()) return;
    eng::Ptr<eng::TableView> table = QV::MakeTable(this, {500, 700}, QV::cp(-250, -350));
    if (!table) return;
    table->setDelegate(this);
    table->setTouchPriority(kTouchPriority - 1);
    addChild(table.get(), kContentDepth, kContentTag);
    table->reloadData();
}

eng::Ptr<eng::TableViewCell> FootPush::tableCellAtIndex(eng::TableView* table, int idx) {
    eng::Ptr<eng::TableViewCell> cell = PlayerRow::cell(table);
    if (idx < 0 || static_cast<size_t>(idx) >= kinds_.size()) return cell;
    PlayerRow::addFrameAndIcon(cell.get(), FootLayer::kFrame, {250, 70}, QV::spriteMyMobI(), {67, 70});
    if (auto text = QV::MakeLabel(kinds_[static_cast<size_t>(idx)].value, 32, {140, 60}, {42, 122, 151}, 0))
        cell->addChild(text.get());
    return cell;
}

void FootPush::tableCellHighlight(eng::TableView*, eng::TableViewCell* cell) {
    PlayerRow::highlight(cell, FootLayer::kFrame, true);
}

void FootPush::tableCellUnhighlight(eng::TableView*, eng::TableViewCell* cell) {
    PlayerRow::highlight(cell, FootLayer::kFrame, false);
}

void FootPush::tableCellTouched(eng::TableView*, eng::TableViewCell* cell) {
    const int idx = cell ? cell->getIdx() : -1;
    if (chosen_ || idx < 0 || static_cast<size_t>(idx) >= kinds_.size()) return;
    const int key = kinds_[static_cast<size_t>(idx)].key;
    if (key <= 0) return;
    chosen_ = true;
    QVSM::playEffect("SE009.caf");
    if (OtherLayer* profile = profile_.get()) profile->goFootPush(key);
    onClose();
}

void FootPush::onClose() {
    removeChildByTag(kContentTag);
    PopupView::onClose();
}
