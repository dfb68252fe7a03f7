#include "community/FootPush.h"

#include "community/OtherLayer.h"
#include "community/PlayerRow.h"
#include "core/QV.h"
#include "core/QVSM.h"
#include "eng/Sprite.h"
#include "widgets/ListTable.h"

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

void FootPush::onEnter() {
    PopupView::onEnter();
    if (entered_) return;
    entered_ = true;
    scheduleOnce("view", [this](float) { setView(); }, kOpenSeconds);
}


void FootPush::setView() {
    if (!profile_) return;
    kinds_ = FootLayer::loadKinds();
    if (kinds_.empty()) return;
    ListTable::Rows rows;
    rows.count = [this] { return static_cast<int>(kinds_.size()); };
    rows.cellSize = {500, 140};
    rows.build = [this](eng::TableViewCell* cell, int idx) { buildRow(cell, idx); };
    rows.tap = [this](int idx, eng::TableViewCell*) { choose(idx); };
    rows.pressedFrame = FootLayer::kFrame;
    eng::Ptr<ListTable> table = ListTable::create(std::move(rows), {500, 700}, QV::cp(-250, -350));
    if (!table) return;
    table->setTouchPriority(kTouchPriority - 1);
    addChild(table.get(), kContentDepth, kContentTag);
    table->reloadData();
}

void FootPush::buildRow(eng::TableViewCell* cell, int idx) const {
    if (idx < 0 || static_cast<size_t>(idx) >= kinds_.size()) return;
    PlayerRow::addFrameAndIcon(cell, FootLayer::kFrame, {250, 70}, QV::spriteMyMobI(), {67, 70});
    if (auto text = QV::MakeLabel(kinds_[static_cast<size_t>(idx)].value, 32, {140, 60}, {42, 122, 151}, 0))
        cell->addChild(text.get());
}

void FootPush::choose(int idx) {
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
