/*
 * Fetches the player's listings and shows them in one table. A MY_OK reply holds one array per
 * kind; setList(kind, array) appends each to listings_, and setList() then draws the table or the
 * empty notice from the whole. A tapped row opens MarketMyitem with that listing's kind and id.
 */
#include "market/MarketMylist.h"

#include "core/ListCell.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/ScreenId.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "market/AuctionRow.h"
#include "market/MarketLayer.h"
#include "market/MarketMyitem.h"
#include "widgets/ListTable.h"

namespace {
constexpr eng::Color3B kGrey{80, 80, 80};
constexpr eng::Color3B kCrimson{155, 61, 77};
} // namespace

eng::Ptr<MarketMylist> MarketMylist::create() {
    return eng::initialized(new MarketMylist());
}

MarketMylist::MarketMylist() : QVMainLayers(kMarketId, "My出品リスト") {}

void MarketMylist::onFirstEnter() {
    listings_.clear();
    MainScene* hub = getHub();
    if (!hub) return;
    QVHttp::request(hub, QVRequest("%s/market/my").screen(this),
                    [this](QVReply& r) { return compRequest(r); });
}

void MarketMylist::onExit() {
    listings_.clear();
    QVMainLayers::onExit();
}

bool MarketMylist::compRequest(QVReply& reply) {
    if (!reply.is("MY_OK")) return false;
    // Kinds are read from 1 to 4, so the rows stand grouped by kind in that order.
    for (int kind = 1; kind <= 4; ++kind) setList(kind, reply[MarketLayer::replyKey(kind)]);
    setList();
    return true;
}

void MarketMylist::setList(int kind, const eng::JsonValue& array) {
    // A missing or wrong value counts as an empty array. Entries are appended without clearing,
    // which onFirstEnter has done beforehand.
    const size_t n = array.isArray() ? array.size() : 0;
    for (size_t k = 0; k < n; ++k)
        if (eng::Ptr<QVMylist> l = QVMylist::create(array[k], kind)) listings_.push_back(l);
}

void MarketMylist::setList() {
    // An earlier call may have left either the table or the notice, so both go before one is
    // added.
    removeChildByTag(kTableTag);
    removeChildByTag(kEmptyTag);
    if (listings_.empty()) {
        if (eng::Ptr<eng::LabelTTF> label = QV::MakeLabel(kMsgEmpty, 36, QV::cp(0, 100), kCrimson, 1))
            addChild(label, 4, kEmptyTag);
        return;
    }
    const float height = QVDM::sharedDM()->isTall ? 930 : 754;
    ListTable::Rows rows = ListTable::over(
        listings_, {640, 150},
        [this](eng::TableViewCell* cell, const auto& row, int) { buildRow(cell, *row); },
        [this](const auto& entry, int) { tapRow(entry); });
    rows.pressedFrame = "shp.043.png";
    ListTable::show(this, std::move(rows),
                    {.viewSize = {640, height}, .position = {0, 105}, .depth = 3, .tag = kTableTag});
}

void MarketMylist::buildRow(eng::TableViewCell* cell, const QVMylist& l) {
    ListCell::addFrame(cell, "shp.043.png", {320, 75});
    AuctionRow::item(cell, l.t, l.i, l.n);
    if (auto price = QV::MakeLabel(QV::toMoney(static_cast<long long>(l.m)) + "qv", 26, {465, 35}, kGrey, 2))
        cell->addChild(price, 3);
    // The count turns crimson at 0, when nothing is left to sell; 1 or more stays grey.
    if (auto left = QV::MakeLabel(QV::toS(l.c), 42, {550, 70}, l.c > 0 ? kGrey : kCrimson, 1))
        cell->addChild(left, 3);
}

void MarketMylist::tapRow(const eng::Ptr<QVMylist>& entry) {
    const QVMylist& l = *entry;
    // The fields are filled by position: the kind first, then the listing id.
    Navigator::open(ScreenId::MarketMyitem, MarketMyitemArgs{l.t, l.x});
}
