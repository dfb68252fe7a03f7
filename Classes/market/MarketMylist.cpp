#include "market/MarketMylist.h"

#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/ScreenId.h"
#include "eng/TableViewCell.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "market/MarketMyitem.h"
#include "market/MarketLayer.h"

namespace {
constexpr eng::Color3B kGrey{80, 80, 80};
constexpr eng::Color3B kCrimson{155, 61, 77};
constexpr int kBackgroundTag = 1;

void setRowPressed(eng::TableViewCell* cell, bool pressed) {
    if (auto* bg = dynamic_cast<eng::Sprite*>(cell ? cell->getChildByTag(kBackgroundTag) : nullptr))
        bg->setSpriteFrame(pressed ? "shp.043_o.png" : "shp.043.png");
}
} // namespace

eng::Ptr<MarketMylist> MarketMylist::create() { return eng::initialized(new MarketMylist()); }

bool MarketMylist::init() {
    if (!QVMainLayers::init()) return false;
    setLayerID(kMarketId);
    setTitle("My出品リスト");
    return true;
}

void MarketMylist::onFirstEnter() {
    listings_.clear();
    MainScene* hub = getHub();
    if (!hub) return;
    QVHttp::request(hub, QVRequest("%s/market/my").screen(this), [this](QVReply& r) { return compRequest(r); });
}

void MarketMylist::onExit() {
    listings_.clear();
    QVMainLayers::onExit();
}

bool MarketMylist::compRequest(QVReply& reply) {
    if (!reply.is("MY_OK")) return false;
    for (int kind = 1; kind <= 4; ++kind) setList(kind, reply[MarketLayer::replyKey(kind)]);
    setList();
    return true;
}

void MarketMylist::setList(int kind, const eng::JsonValue& array) {
    const size_t n = array.isArray() ? array.size() : 0;
    for (size_t k = 0; k < n; ++k)
        if (eng::Ptr<QVMylist> l = QVMylist::create(array[k], kind)) listings_.push_back(l);
}

void MarketMylist::setList() {
    removeChildByTag(kTableTag);
    removeChildByTag(kEmptyTag);
    if (listings_.empty()) {
        if (eng::Ptr<eng::LabelTTF> label = QV::MakeLabel(kMsgEmpty, 36, QV::cp(0, 100), kCrimson, 1))
            addChild(label, 4, kEmptyTag);
        return;
    }
    const float height = QVDM::sharedDM()->isTall ? 930 : 754;
    if (eng::Ptr<eng::TableView> table = QV::MakeTable(this, {640, height}, {0, 105})) {
        table->setDelegate(this);
        addChild(table, 3, kTableTag);
        table->reloadData();
    }
}

eng::Ptr<eng::TableViewCell> MarketMylist::tableCellAtIndex(eng::TableView*, int idx) {
    if (idx < 0 || static_cast<size_t>(idx) >= listings_.size()) return nullptr;
    const QVMylist& l = *listings_[static_cast<size_t>(idx)];
    eng::Ptr<eng::TableViewCell> cell = eng::TableViewCell::create();
    if (!cell) return nullptr;
    if (eng::Ptr<eng::Sprite> bg = eng::Sprite::createWithSpriteFrameName("shp.043.png")) {
        bg->setPosition({320, 75});
        cell->addChild(bg, 0, kBackgroundTag);
    }
    if (eng::Ptr<eng::Sprite> icon = QV::spriteItem(l.t, l.i)) {
        icon->setPosition({80, 75});
        cell->addChild(icon, 1);
    }
    if (eng::Ptr<eng::Sprite> badge = eng::Sprite::create(QV::formatCd("res/010.%d.png", l.t))) {
        badge->setPosition({175, 115});
        cell->addChild(badge, 2);
    }
    if (auto name = QV::MakeLabel(l.n, 32, {150, 83}, kGrey)) cell->addChild(name, 3);
    if (auto price = QV::MakeLabel(QV::toMoney(static_cast<long long>(l.m)) + "qv", 26, {465, 35}, kGrey, 2))
        cell->addChild(price, 3);
    if (auto left = QV::MakeLabel(QV::toS(l.c), 42, {550, 70}, l.c > 0 ? kGrey : kCrimson, 1)) cell->addChild(left, 3);
    return cell;
}

void MarketMylist::tableCellHighlight(eng::TableView*, eng::TableViewCell* cell) { setRowPressed(cell, true); }
void MarketMylist::tableCellUnhighlight(eng::TableView*, eng::TableViewCell* cell) { setRowPressed(cell, false); }

void MarketMylist::tableCellTouched(eng::TableView*, eng::TableViewCell* cell) {
    const int idx = cell ? cell->getIdx() : -1;
    if (idx < 0 || static_cast<size_t>(idx) >= listings_.size()) return;
    const QVMylist& l = *listings_[static_cast<size_t>(idx)];
    Navigator::open(ScreenId::MarketMyitem, MarketMyitemArgs{l.t, l.x});
}
