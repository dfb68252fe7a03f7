/*
 * Shows one listing and lets the player settle it. On first entry post() sends the kind and
 * listing id, and a MYITEM_OK reply fills the screen through setMarket, setItem and setLog. The
 * settle button runs checkClose, then the question, then goClose, which posts the same body to
 * another path. The CLOSE_OK reply updates QVDM and opens the settlement panel with goBack as its
 * callback. Both replies arrive in compRequest, and listing_ stays null until the listing has been
 * read, which keeps settling shut.
 */
#include "market/MarketMyitem.h"

#include "core/AlertView.h"
#include "core/InfoView.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "core/RarityStars.h"
#include "core/ScreenId.h"
#include "core/SpriteMenuAtlas.h"
#include "eng/CompositeActions.h"
#include "eng/IntervalActions.h"
#include "hub/MainScene.h"
#include "market/MarketBackdrop.h"
#include "market/MarketMylog.h"
#include "market/MarketPanels.h"
#include "market/SettlementPanel.h"
#include "widgets/SlidingName.h"

namespace {
constexpr eng::Color3B kGrey{80, 80, 80};
constexpr int kButtonPriority = -1;

// A null list counts as 0 pieces, so refusesClose does not refuse on its account.
size_t equipmentHeld() {
    const QVDM* dm = QVDM::sharedDM();
    return dm->itemE ? dm->itemE->size() : 0;
}
} // namespace

eng::Ptr<MarketMyitem> MarketMyitem::create(const MarketMyitemArgs& args) {
    // Kind and listing id are stored before init() runs, and its result decides whether creation
    // succeeds.
    return eng::initialized(new MarketMyitem(), [&args](MarketMyitem& m) {
        m.kind_ = args.kind;
        m.listingId_ = args.listingId;
        return m.init();
    });
}

MarketMyitem::MarketMyitem() : QVMainLayers(kMarketId, "My出品アイテム") {}

bool MarketMyitem::refusesClose(int kind, int piecesLeft, size_t equipmentHeld) {
    // All three conditions must hold. With equipment, 3 pieces left and a full list it refuses;
    // with 0 left, or with one place free, it does not. In the last case the pieces that no longer
    // fit are the ones kMsgAsk warns will be lost.
    return kind == QVItemNode::kEquipment && piecesLeft > 0 && equipmentHeld >= QVItemNode::kMaxEquipment;
}

std::string MarketMyitem::salesText(const eng::JsonValue& m) {
    // Read as 64 bits, so a sum beyond the int range keeps its digits.
    if (m.isNumber()) return std::to_string(m.asInt64(0));
    if (m.isString()) return m.asString();
    return "0";
}

void MarketMyitem::onFirstEnter() {
    MarketBackdrop::dress(this, PictureButton::bind(this, &MarketMyitem::goBack), QV::cpTH(-240, 300),
                          kButtonPriority);
    // Real kinds and ids start at 1. Default arguments (0, 0) therefore send nothing and leave the
    // backdrop with its back button.
    if (kind_ >= 1 && listingId_ >= 1) post("%s/market/myitem");
}

void MarketMyitem::onExit() {
    listing_ = nullptr;
    // Drops only this screen's share; an open buyers pop-up holds its own and keeps its rows.
    buyers_.reset();
    QVMainLayers::onExit();
}

void MarketMyitem::post(const char* path) {
    MainScene* hub = getHub();
    if (!hub) return;
    // Kind 2 and listing 57 give the body "t=2&i=57" for either path.
    QVHttp::request(hub, QVRequest(path, QV::formatCdd("t=%d&i=%d", kind_, listingId_)).screen(this),
                    [this](QVReply& r) { return compRequest(r); });
}

bool MarketMyitem::compRequest(QVReply& reply) {
    if (reply.is("MYITEM_OK")) {
        // The listing comes first because setItem reads listing_ for the second skill badge.
        setMarket(reply["mkt"]);
        setItem(reply["item"]);
        setLog(reply["log"]);
        return true;
    }
    // False marks a status that this screen does not handle.
    if (!reply.is("CLOSE_OK")) return false;
    QVDM* dm = QVDM::sharedDM();
    // The user and item counts from the reply are stored before the panel opens, so whatever reads
    // QVDM from then on sees the settled state.
    dm->setUser(reply["usr"]);
    dm->setItemCounts(reply["get"]);
    const eng::JsonValue cls = reply["cls"];
    SettlementPanel::Result result;
    result.variant = SettlementPanel::Variant::MarketSales;
    result.count = cls.getInt("c", 0);
    result.amount = salesText(cls["m"]);
    // The screen is not left here: goBack is handed to the panel, and the player sees the result
    // first.
    SettlementPanel::show(getHub(), result, eng::weakCall(this, &MarketMyitem::goBack, nullptr));
    return true;
}

void MarketMyitem::setMarket(const eng::JsonValue& obj) {
    // Without the listing the screen keeps only its back button.
    eng::Ptr<QVMylist> l = QVMylist::create(obj, kind_);
    if (!l) return;
    listing_ = l;
    QVSM::playEffect("window_open.caf");
    if (eng::Ptr<InfoView> panel = InfoView::create(110, 0.2f)) {
        panel->headerTitle = "価格";
        panel->headerValue = QV::toMoney(static_cast<long long>(l->m)) + "qv";
        panel->setPosition(QV::cp(0, -90));
        const struct {
            const char* caption;
            int value;
            float y;
        } lines[] = {{"出品数", l->mc, 25}, {"在庫数", l->c, -25}};
        for (const auto& line : lines) {
            if (auto c = QV::MakeLabel(line.caption, 38, {-180, line.y}, kGrey)) panel->addChild(c);
            if (auto v = QV::MakeLabel(QV::formatCd("%d個", line.value), 38, {180, line.y}, kGrey, 2))
                panel->addChild(v);
        }
        addChild(panel, 1);
    }
    if (eng::Ptr<SpriteMenuAtlas> settle = SpriteMenuAtlas::create(
            "shp.040.png", "shp.040_o.png", this, &MarketMyitem::checkClose, kButtonPriority)) {
        settle->setPosition(QV::cpBH(120, -280));
        addChild(settle, 20);
    }
    if (eng::Ptr<SpriteMenuAtlas> log = SpriteMenuAtlas::create("shp.041.png", "shp.041_o.png", this,
                                                                &MarketMyitem::goLog, kButtonPriority)) {
        log->setPosition(QV::cpBH(-120, -280));
        addChild(log, 20);
    }
}

void MarketMyitem::setItem(const eng::JsonValue& obj) {
    eng::Ptr<QVItemD> item = QVItemD::create(obj);
    if (!item) return;
    item->t = kind_; // a record without "t" takes the screen's kind too
    // The frame follows the kind, so kind 4 takes "itm.007.4.png".
    if (eng::Ptr<eng::Sprite> rays =
            eng::Sprite::createWithSpriteFrameName(QV::formatCd("itm.007.%d.png", item->t))) {
        rays->setPosition(QV::cp(-100, 165));
        // Starts at no size and springs up in 0.1 seconds, ahead of the picture's 0.3, while the
        // endless turn runs alongside.
        rays->setScale(0);
        rays->runAction(eng::EaseAction::create(eng::EaseKind::BackOut, eng::ScaleTo::create(0.1f, 1)));
        rays->runAction(eng::RepeatForever::create(eng::RotateBy::create(14, 360)));
        addChild(rays, 2);
    }
    if (eng::Ptr<eng::Sprite> picture = QV::spriteItem(item->t, item->i)) {
        picture->setPosition(QV::cp(-100, 165));
        picture->setScale(0);
        picture->runAction(eng::EaseAction::create(eng::EaseKind::BackOut, eng::ScaleTo::create(0.3f, 1)));
        addChild(picture, 13);
    }
    if (auto name = SlidingName::create(item->n, 42, QV::cpTH(350, 330), kGrey)) addChild(name, 10);
    if (eng::Ptr<eng::Sprite> frame = eng::Sprite::createWithSpriteFrameName("sys.021.png")) {
        frame->setPosition(QV::cpTH(110, 290));
        addChild(frame, 40);
    }
    RarityStars::add(this, item->r, QV::cpTH(285, 255), 8, true);
    MarketPanels::addSkill(this, item->et, item->a1, QV::cp(130, 180), 11);
    // The listing's own skill goes 60 below the item's. If setMarket found no listing, only the
    // first badge can appear.
    if (listing_) MarketPanels::addSkill(this, item->et, listing_->a2, QV::cp(130, 120), 11);
}

void MarketMyitem::setLog(const eng::JsonValue& array) {
    // A new list is made even when the reply holds no array. An empty list thus means no buyers,
    // while null means no reply has been read, and MarketMylog::hasList tells the two apart.
    buyers_ = std::make_shared<std::vector<eng::Ptr<QVMyLog>>>();
    const size_t n = array.isArray() ? array.size() : 0;
    for (size_t k = 0; k < n; ++k)
        if (eng::Ptr<QVMyLog> b = QVMyLog::create(array[k])) buyers_->push_back(b);
}

void MarketMyitem::checkClose(eng::Node*) {
    MainScene* hub = getHub();
    if (!hub || hub->isBusy() || !listing_) return;
    QVSM::playEffect("SE008.caf");
    // The pieces left are those of the last MYITEM_OK reply; sales made since then do not count
    // here.
    if (refusesClose(listing_->t, listing_->c, equipmentHeld()))
        AlertView::show(hub, kMsgEquipmentFull);
    else
        AlertView::ask(hub, kMsgAsk, eng::weakCall(this, &MarketMyitem::goClose));
}

void MarketMyitem::goClose() {
    const MainScene* hub = getHub();
    // Tested again because time passes between the question and the answer, and the hub may have
    // become busy or the screen may have let go of its listing.
    if (!hub || hub->isBusy() || !listing_) return;
    post("%s/market/close");
}

void MarketMyitem::goLog(eng::Node*) {
    MainScene* hub = getHub();
    if (!hub || hub->isBusy()) return;
    QVSM::playEffect("SE008.caf");
    // The pop-up shares the list instead of copying its entries. A null list is accepted too,
    // since MarketMylog counts it as 0 rows.
    if (eng::Ptr<MarketMylog> log = MarketMylog::create(buyers_)) hub->addChild(log, MainScene::kDetailDepth);
}

void MarketMyitem::goBack(eng::Node*) {
    MarketBackdrop::goBack(this, ScreenId::MarketMylist);
}
