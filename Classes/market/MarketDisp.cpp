/*
 * Asks the server for the offers of one item and shows them as a table. The DISP_OK reply passes
 * through compRequest, which updates the player, then the item, then the offers; a tapped row puts
 * a MarketBuy on the hub. After a purchase MarketBuy calls setDisp again with fresh offers, so
 * setDisp replaces what is there. setItem only adds nodes: a second call would lay another name
 * and panel over the first.
 */
#include "market/MarketDisp.h"

#include "core/InfoView.h"
#include "core/ListCell.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVItemNode.h"
#include "core/QVSM.h"
#include "core/RarityStars.h"
#include "core/ScreenId.h"
#include "core/SpriteMenuAtlas.h"
#include "hub/MainScene.h"
#include "market/MarketBackdrop.h"
#include "market/MarketBuy.h"
#include "market/MarketPanels.h"
#include "market/saveDataManager.h"
#include "widgets/ListTable.h"
#include "widgets/SlidingName.h"

namespace {
constexpr eng::Color3B kGrey{80, 80, 80};
constexpr int kPriceTag = 2, kCountTag = 3, kSellerTag = 4;
} // namespace

eng::Ptr<MarketDisp> MarketDisp::create(const MarketDispArgs& args) {
    return eng::initialized(new MarketDisp(), [&args](MarketDisp& d) {
        d.kind_ = args.kind;
        d.id_ = args.id;
        return d.init();
    });
}

MarketDisp::MarketDisp() : QVMainLayers(kMarketId, "マーケット在庫") {}

void MarketDisp::onFirstEnter() {
    // The back button is added before the request, so it is there even when the reply fails or
    // brings nothing to show.
    MarketBackdrop::dress(this, PictureButton::bind(this, &MarketDisp::goBack), QV::cpT(-240, 300));
    MainScene* hub = getHub();
    if (!hub) return;
    QVHttp::request(hub, QVRequest("%s/market/disp", QV::formatCdd("t=%d&i=%d", kind_, id_)).screen(this),
                    [this](QVReply& r) { return compRequest(r); });
}

void MarketDisp::onExit() {
    item_ = nullptr;
    offers_.clear();
    QVMainLayers::onExit();
    MainScene* hub = getHub();
    // saveDataManager holds the market top's filters, search results and scroll position. It is
    // dropped only once the hub has left the market's layer id, so going back from the offers to
    // the top finds them again.
    if (!hub || hub->getLayerID() != kMarketId) saveDataManager::destroy();
}

bool MarketDisp::compRequest(QVReply& reply) {
    if (!reply.is("DISP_OK")) return false;
    QVDM::sharedDM()->setUser(reply["usr"]);
    setItem(reply["item"]);
    setDisp(reply["mkt"]);
    return true;
}

void MarketDisp::setItem(const eng::JsonValue& obj) {
    eng::Ptr<QVItemD> item = QVItemD::create(obj);
    // A record that cannot be read leaves item() null, and the buy sheet then shows no figures and
    // no button.
    if (!item) return;
    QVSM::playEffect("window_open.caf");
    item->t = kind_; // a record without "t" takes the screen's kind too
    item_ = item;
    if (auto name = SlidingName::create(item->n, 36, QV::cpT(340, 320), kGrey, {.eased = true}))
        addChild(name, 20);
    RarityStars::add(this, item->r, QV::cpT(275, 270), 21, true);
    eng::Ptr<InfoView> panel = InfoView::create(110, 0.2f);
    if (!panel) return;
    panel->setPosition(QV::cpT(0, 135));
    if (kind_ == QVItemNode::kEquipment) {
        if (auto l = QV::MakeLabel(QV::formatCd("装備必要Lv%d", item->el), 34, {0, 45}, kGrey, 1))
            panel->addChild(l);
        if (item->et == 1 || item->et == 2)
            if (auto l = QV::MakeLabel(QV::formatCd(item->et == 1 ? "Attack +%d" : "Defense +%d", item->v),
                                       34, {0, 5}, kGrey, 1))
                panel->addChild(l);
        // This is the item's own a1; the buy sheet shows the a2 of the single offer instead.
        MarketPanels::addSkill(panel.get(), item->et, item->a1, {0, -40}, 1);
    } else if (eng::Ptr<eng::LabelTTF> text = QV::MakeLabel(item->f, 28, {-270, -10}, kGrey)) {
        text->setDimensions({540, 120});
        panel->addChild(text);
    }
    addChild(panel, 22);
}

void MarketDisp::setDisp(const eng::JsonValue& array) {
    // The old rows and their table go before the new data is looked at, so an empty or non-array
    // reply leaves no stale table behind.
    offers_.clear();
    removeChildByTag(kTableTag);
    const size_t n = array.isArray() ? array.size() : 0;
    // Records that fail to parse are skipped, so the table may have fewer rows than the reply has
    // entries.
    for (size_t k = 0; k < n; ++k)
        if (eng::Ptr<QVDisp> d = QVDisp::create(array[k])) offers_.push_back(d);
    if (offers_.empty()) return;
    // The taller list is for the tall screen; both start at the same lower edge, y 100.
    const float height = QVDM::sharedDM()->isTall ? 590 : 414;
    ListTable::Rows rows = ListTable::over(
        offers_, {kRowWidth, kRowHeight},
        [this](eng::TableViewCell* cell, const auto& row, int) { buildRow(cell, *row); },
        [this](const auto& entry, int) { tapRow(entry); });
    rows.pressedFrame = rowFrame();
    ListTable::show(this, std::move(rows),
                    {.viewSize = {640, height}, .position = {0, 100}, .depth = 3, .tag = kTableTag});
}

const char* MarketDisp::rowFrame() const {
    return kind_ == QVItemNode::kEquipment ? "shp.036.png" : "shp.035.png";
}

void MarketDisp::buildRow(eng::TableViewCell* cell, const QVDisp& d) {
    const bool equipment = kind_ == QVItemNode::kEquipment;
    ListCell::addFrame(cell, rowFrame(), {320, 55});
    if (auto price = QV::MakeLabel(QV::toMoney(static_cast<long long>(d.m)) + "qv", 34, {450, 70}, kGrey, 2))
        cell->addChild(price, 1, kPriceTag);
    if (auto count = QV::MakeLabel(QV::toS(equipment ? d.l : d.c), 42, {555, 40}, kGrey, 1))
        cell->addChild(count, 1, kCountTag);
    if (auto seller = QV::MakeLabel(d.un, 20, {225, 25}, kGrey)) cell->addChild(seller, 1, kSellerTag);
}

void MarketDisp::tapRow(const eng::Ptr<QVDisp>& entry) {
    MainScene* hub = getHub();
    // A tap during a running request is dropped, before the sound.
    if (!hub || hub->isBusy()) return;
    QVSM::playEffect("SE008.caf");
    // The sheet becomes a child of the hub, not of this screen, so it can outlast the screen; that
    // is why it keeps only a weak pointer back.
    if (eng::Ptr<MarketBuy> buy = MarketBuy::create(this, entry)) hub->addChild(buy, 100);
}

void MarketDisp::goBack(eng::Node*) {
    // The kind goes along as the market top's preset, so that it can open on the tab this item
    // came from.
    MarketBackdrop::goBack(this, ScreenId::MarketLayer, kind_);
}
