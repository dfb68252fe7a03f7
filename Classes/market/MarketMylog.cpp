#include "market/MarketMylog.h"

#include "core/OtherLayerArgs.h"
#include "core/QV.h"
#include "core/ScreenId.h"
#include "eng/TableViewCell.h"
#include "hub/Navigator.h"

namespace {
constexpr eng::Color3B kGrey{80, 80, 80};
constexpr int kBackgroundTag = 1;

void setRowPressed(eng::TableViewCell* cell, bool pressed) {
    if (auto* bg = dynamic_cast<eng::Sprite*>(cell ? cell->getChildByTag(kBackgroundTag) : nullptr))
        bg->setSpriteFrame(pressed ? "shp.091_o.png" : "shp.091.png");
}
} // namespace

eng::Ptr<MarketMylog> MarketMylog::create(Buyers buyers) {
    return eng::initialized(new MarketMylog(), [&buyers](MarketMylog& p) {
        p.buyers_ = std::move(buyers);
        p.popupHeight = 700;
        p.title = "購入者リスト";
        return p.init();
    });
}

void MarketMylog::onEnter() {
    PopupView::onEnter();
    if (built_) return;
    built_ = true;
    if (buyers_) scheduleOnce("log", [this](float) { goLog(); }, kOpenSeconds);
}

const QVMyLog* MarketMylog::buyer(int idx) const {
    if (!buyers_ || idx < 0 || static_cast<size_t>(idx) >= buyers_->size()) return nullptr;
    return (*buyers_)[static_cast<size_t>(idx)].get();
}

int MarketMylog::numberOfCellsInTableView(eng::TableView*) {
    return buyers_ ? static_cast<int>(buyers_->size()) : 0;
}

void MarketMylog::goLog() {
    removeChildByTag(kContentTag);
    if (buyers_ && !buyers_->empty()) {
        if (eng::Ptr<eng::TableView> table = QV::MakeTable(this, {500, 700}, QV::cp(-250, -350))) {
            table->setDelegate(this);
            table->setTouchPriority(touchPriority - 1);
            addChild(table, kContentDepth, kContentTag);
            table->reloadData();
        }
        return;
    }
    if (eng::Ptr<eng::LabelTTF> label = QV::MakeLabel(kMsgNone, 34, QV::cp(0, 150), kGrey, 1))
        addChild(label, kContentDepth, kContentTag);
}

eng::Ptr<eng::TableViewCell> MarketMylog::tableCellAtIndex(eng::TableView*, int idx) {
    const QVMyLog* b = buyer(idx);
    if (!b) return nullptr;
    eng::Ptr<eng::TableViewCell> cell = eng::TableViewCell::create();
    if (!cell) return nullptr;
    if (eng::Ptr<eng::Sprite> bg = eng::Sprite::createWithSpriteFrameName("shp.091.png")) {
        bg->setPosition({250, 60});
        cell->addChild(bg, 0, kBackgroundTag);
    }
    if (auto text = QV::MakeLabel(b->n + "さんが " + QV::toS(b->c) + "個 購入しました。", 30, {20, 60}, kGrey)) {
        text->setDimensions({460, 100});
        cell->addChild(text, 1);
    }
    if (auto ago = QV::MakeLabel(QV::toTimeString(b->t) + "前", 23, {470, 20}, {140, 140, 140}, 2)) cell->addChild(ago, 1);
    return cell;
}

void MarketMylog::tableCellHighlight(eng::TableView*, eng::TableViewCell* cell) { setRowPressed(cell, true); }
void MarketMylog::tableCellUnhighlight(eng::TableView*, eng::TableViewCell* cell) { setRowPressed(cell, false); }

void MarketMylog::tableCellTouched(eng::TableView*, eng::TableViewCell* cell) {
    const QVMyLog* b = buyer(cell ? cell->getIdx() : -1);
    if (!b) return;
    OtherLayerArgs who;
    who.otherId = b->x;
    Navigator::open(ScreenId::OtherLayer, who, {.sound = "SE009.caf"});
}

void MarketMylog::onClose() {
    removeChildByTag(kContentTag);
    PopupView::onClose();
}
