/*
 * Shows the player's points and a table of items bought with them. Entering the layer builds the
 * bar and sends the list request; compRequest stores the returned user and hands the rows to
 * setList, which fills `list` and creates or reloads the table. The table's callbacks look rows up
 * in `list` by index each time, so a change to `list` has to be followed by a reload. A tap passes
 * the item on to ZptBuy, and a change of points comes back through zptUpdateEvent, which redraws
 * the label alone.
 */
#include "items/ZptLayer.h"

#include "core/ListCell.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "core/SpriteMenu_v3.h"
#include "eng/LayerColor.h"
#include "hub/MainScene.h"
#include "items/ZptBuy.h"
#include "items/ZptPopup.h"
#include "shared/ShopArt.h"
#include "widgets/EventBadge.h"
#include "widgets/ListTable.h"

namespace {

constexpr eng::Color3B kGrey{80, 80, 80};
constexpr eng::Color3B kBlue{42, 122, 151};
constexpr eng::Color3B kRed{155, 61, 77};
constexpr eng::Color3B kWhite{255, 255, 255};
constexpr eng::Color3B kSoldOutTint{150, 150, 150};

// Reads the stored user afresh on each call, so callers need pass no amount; with no user yet the
// balance counts as 0.
std::string balanceText() {
    const eng::Ptr<QVUser>& user = QVDM::sharedDM()->user;
    return QV::toMoney(user ? user->p : 0) + "Zpt";
}

// A picture file; "_o" while the row is held.
const char* backFrame(const QVZptItem& item) {
    return item.limited() ? "shp/020.png" : "shp/100.png";
}

} // namespace

eng::Ptr<ZptLayer> ZptLayer::create(bool eventOnly) {
    eng::Ptr<ZptLayer> layer(new ZptLayer());
    if (!layer->init()) return nullptr;
    layer->eventOnly = eventOnly;
    return layer;
}

ZptLayer::ZptLayer() : QVMainLayers(kShopSubId, "Zptショップ") {}

// Code that climbs through getParent lands on the hub; the real container is returned only while
// there is no hub.
eng::Node* ZptLayer::getParent() const {
    if (MainScene* hub = getHub()) return hub;
    return realParent();
}

void ZptLayer::onEnter() {
    QVMainLayers::onEnter();
    if (eng::Ptr<eng::LayerColor> bar = eng::LayerColor::create({0, 0, 0, 200}, 640, 140)) {
        bar->setPosition(QV::cpT(-320, 240));
        ShopArt::put(bar.get(), QV::MakeLabel("所持Zpt", 28, {25, 100}, kBlue, 0), 5);
        balance_ = QV::MakeLabel(balanceText(), 38, {25, 57}, kWhite, 0);
        ShopArt::put(bar.get(), balance_, 6);
        ShopArt::add(bar.get(),
                     SpriteMenu_v3::createAtlas("shpv3.040.png", [this](eng::Node*) { goPurch(); }),
                     {495, 70}, 10);
        addChild(bar.get(), 5);
    }
    // Registered for point changes from here until onExit. balance_ is still null if the bar could
    // not be made, hence the check in zptUpdateEvent.
    QVDM::sharedDM()->zptDelegate = this;
    QVHttp::request(this, QVRequest("%s/zpt/get").overlay(QVRequest::Overlay::Mini).overlayOn(getHub()),
                    [this](QVReply& reply) { return compRequest(reply); });
}

void ZptLayer::onExit() {
    list.clear();
    // Whoever is stored then.
    QVDM::sharedDM()->zptDelegate = nullptr;
    QVMainLayers::onExit();
}

bool ZptLayer::compRequest(QVReply& reply) {
    if (!reply.is("OK")) return false;
    QVDM::sharedDM()->setUser(reply["usr"]);
    setList(reply["lst"]);
    return true;
}

// Entries for which QVZptItem gives no object are skipped, and in the event mode so are those with
// ev other than 1. A list that comes out empty creates no table but still reloads an existing one,
// so that old rows do not stay on screen.
void ZptLayer::setList(const eng::JsonValue& lst) {
    list.clear();
    for (size_t k = 0; k < lst.size(); ++k)
        if (eng::Ptr<QVZptItem> item = QVZptItem::create(lst[k]))
            if (!eventOnly || item->ev == 1) list.push_back(item);
    if (list.empty()) {
        if (table_) table_->reloadData();
        return;
    }
    if (!table_) {
        ListTable::Rows rows;
        rows.count = [this] { return static_cast<int>(list.size()); };
        rows.cellSize = {640, 150};
        rows.build = [this](eng::TableViewCell* cell, int idx) { buildRow(cell, idx); };
        rows.tap = [this](int idx, eng::TableViewCell*) { tapRow(idx); };
        rows.press = [this](eng::TableViewCell* cell, bool pressed) {
            // A sold-out row yields no item here, so it does not light up under the finger.
            if (QVZptItem* item = itemAt(cell->getIdx()))
                ListCell::highlight(cell, backFrame(*item), pressed);
        };
        // Made once, as its callbacks read the current `list`. With rows 150 high, 619 has room
        // for four whole rows and 19 of a fifth; the tall 795 for five and 45 of a sixth.
        table_ =
            ListTable::create(std::move(rows), {640, QVDM::sharedDM()->isTall ? 795.0f : 619.0f}, {0, 105});
        if (!table_) return;
        addChild(table_, 3, kTableTag);
    }
    table_->reloadData();
}

void ZptLayer::zptUpdateEvent() {
    if (balance_) balance_->setString(balanceText());
}

void ZptLayer::goPurch() {
    // The popup's own request takes the hub's busy flag; none while another request is out.
    MainScene* hub = getHub();
    if (!hub || hub->isBusy()) return;
    ZptPopup::open(hub);
}

void ZptLayer::buildRow(eng::TableViewCell* cell, int idx) {
    if (idx < 0 || static_cast<size_t>(idx) >= list.size()) return;
    const QVZptItem& item = *list[static_cast<size_t>(idx)];
    std::vector<eng::Node*> tinted;
    // Returns its argument so that a node can be noted and added in one expression; what it notes
    // is dimmed below when the item is sold out. The name and price labels bypass it and keep
    // their colours.
    auto keep = [&tinted](const eng::Ptr<eng::Node>& n) {
        if (n) tinted.push_back(n.get());
        return n;
    };
    ShopArt::add(cell, keep(eng::Sprite::create(backFrame(item))), {320, 75}, 0, ListCell::kFrameTag);
    ShopArt::add(cell, keep(QV::spriteItem(QVZptItem::kKind, item.i)), {90, 75}, 5);
    ShopArt::add(cell, keep(eng::Sprite::create(QV::formatCd("res/010.%d.png", QVZptItem::kKind))), {55, 125},
                 6);
    ShopArt::put(cell, QV::MakeLabel(item.n, 34, {155, 90}, kGrey, 0), 1);
    ShopArt::put(cell, QV::MakeLabelD("価格 " + QV::toMoney(item.p) + "Zpt", 30, {450, 40}, kRed, 2), 1);
    if (item.ev == 1)
        if (eng::Ptr<eng::Sprite> mark = ShopArt::picture("shp.020.png")) {
            EventBadge::beat(mark.get());
            ShopArt::add(cell, keep(mark), {450, 125}, 4);
        }
    if (item.limited()) {
        ShopArt::put(cell, keep(QV::MakeLabel(QV::toS(item.c), 50, {530, 85}, kWhite, 1)), 3);
        ShopArt::put(cell, keep(QV::MakeLabel(QV::toS(item.l), 30, {570, 40}, kWhite, 1)), 3);
        if (item.soldOut())
            for (eng::Node* n : tinted) n->setColor(kSoldOutTint);
    }
}

// Null for an index outside the list and for a sold-out item, which makes such rows dead to both
// press and tap.
QVZptItem* ZptLayer::itemAt(int idx) const {
    if (idx < 0 || static_cast<size_t>(idx) >= list.size()) return nullptr;
    QVZptItem* item = list[static_cast<size_t>(idx)].get();
    return item->soldOut() ? nullptr : item;
}

void ZptLayer::tapRow(int idx) {
    QVZptItem* item = itemAt(idx);
    MainScene* hub = getHub();
    if (!item || !hub) return;
    QVSM::playEffect("SE008.caf");
    ZptBuy::open(hub, this, item);
}
