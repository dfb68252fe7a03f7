/*
 * Runs the settling of one lot for two screens that differ in their Spec, ended caption and judge.
 * Entry requests the lot, and the reply stores the bids and the lot and builds the panel. The
 * panel's button runs check, which turns the verdict into an alert, a question or an error; the
 * question leads to settle, which posts the Spec's path. The success reply opens a closing panel
 * that leads back to the list. initWith has to run before entry, and lot_ is null until a lot
 * arrives, which holds back check and settle.
 */
#include "market/AuctionSettlement.h"

#include "core/AlertView.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVItemNode.h"
#include "core/QVSM.h"
#include "core/ScreenId.h"
#include "core/SpriteMenuAtlas.h"
#include "hub/MainScene.h"
#include "market/AuctionLog.h"
#include "market/AuctionPanel.h"
#include "market/MarketBackdrop.h"

bool AuctionSettlement::initWith(int lotId, const Spec& spec) {
    // A settlement keeps no layer id of its own.
    if (!QVMainLayers::init()) return false;
    setTitle(spec.title);
    lotId_ = lotId;
    spec_ = spec;
    return true;
}

AuctionSettlement::Verdict AuctionSettlement::Verdict::refuse(const char* message) {
    Verdict v;
    v.kind = Kind::Refuse;
    v.refusal = message;
    return v;
}

AuctionSettlement::Verdict AuctionSettlement::Verdict::question(SettlementPanel::Variant variant,
                                                                std::string amount, std::string amountK,
                                                                std::string item) {
    Verdict v;
    v.kind = Kind::Ask;
    v.ask.variant = variant;
    v.ask.amount = std::move(amount);
    v.ask.amountK = std::move(amountK);
    v.ask.item = std::move(item);
    return v;
}

AuctionSettlement::Holding AuctionSettlement::holding(const QVAuctItem& lot) {
    const QVDM* dm = QVDM::sharedDM();
    Holding h;
    // Only kinds within this range are counted per item, which relies on the order of the kind
    // constants; equipment is counted by the size of its list instead.
    if (lot.t >= QVItemNode::kCollection && lot.t <= QVItemNode::kTransform)
        h.held = dm->getItemCount(lot.t, lot.i);
    h.equipment = dm->itemE ? dm->itemE->size() : 0;
    return h;
}

// One more item has to fit, so holding exactly the limit already refuses and one below it passes.
// Null means there is room, or that the kind has no limit here.
const char* AuctionSettlement::holdingRefusal(const QVAuctItem& lot, const Holding& h) {
    switch (lot.t) {
    case QVItemNode::kEquipment:
        return h.equipment >= static_cast<size_t>(QVItemNode::kMaxEquipment) ? kMsgEquipmentFull : nullptr;
    case QVItemNode::kCollection:
    case QVItemNode::kSpecial:
        return h.held >= QVItemNode::kMaxStack ? kMsgItemFull : nullptr;
    case QVItemNode::kTransform:
        return h.held >= QVItemNode::kMaxTransformStack ? kMsgItemFull : nullptr;
    default:
        return nullptr;
    }
}

void AuctionSettlement::onFirstEnter() {
    MarketBackdrop::dress(this, PictureButton::bind(this, &AuctionSettlement::goBack), QV::cpT(-240, 300));
    // With an id below 1 nothing is requested, and the screen keeps just its backdrop and back
    // button.
    if (lotId_ >= 1) post("%s/auct/disp");
}

void AuctionSettlement::onExit() {
    lot_ = nullptr;
    bids_.reset();
    QVMainLayers::onExit();
}

// The lot request and the settlement both send only the lot's id and share one handler, which
// tells them apart by the reply's code.
void AuctionSettlement::post(const char* path) {
    MainScene* hub = getHub();
    if (!hub) return;
    QVHttp::request(hub, QVRequest(path, QV::formatCd("i=%d", lotId_)).screen(this),
                    [this](QVReply& r) { return compRequest(r); });
}

bool AuctionSettlement::compRequest(QVReply& reply) {
    QVDM* dm = QVDM::sharedDM();
    if (reply.is("DISP_OK")) {
        dm->setUser(reply["usr"]);
        // The log has to be read before the lot, because setAuct builds the panel with the number
        // of bids in bids_.
        setLog(reply["log"]);
        setAuct(reply["auct"]);
        return true;
    }
    if (!reply.is(spec_.successCode)) return false;
    // The player's data is updated before the closing panel opens, so the screens after it work
    // from the settled state.
    dm->setUser(reply["usr"]);
    dm->setItemCounts(reply["get"]);
    SettlementPanel::Result done;
    done.variant = SettlementPanel::Variant::AuctionDone;
    SettlementPanel::show(getHub(), done, eng::weakCall(this, &AuctionSettlement::goBack, nullptr));
    return true;
}

void AuctionSettlement::setLog(const eng::JsonValue& log) {
    AuctionDisp::readLog(log, bids_);
}

void AuctionSettlement::setAuct(const eng::JsonValue& obj) {
    // Past this line lot_ is set. On false the panel is not redrawn, and if the held lot was
    // dropped its settle button no longer leads anywhere.
    if (!AuctionDisp::readLot(obj, lot_)) return;
    AuctionPanel::Spec panel;
    panel.tag = spec_.panelTag;
    panel.endedCaption = endedCaption(*lot_);
    panel.action = "shp.040.png";
    panel.actionIsFrame = true;
    // Weak, because the panel is a child of this screen: strong references back from its buttons
    // would keep both alive.
    panel.onAction = eng::weakCall(this, &AuctionSettlement::check);
    panel.onLog = eng::weakCall(this, &AuctionSettlement::goLog, nullptr);
    AuctionPanel::build(this, *lot_, bids_ ? static_cast<int>(bids_->size()) : 0, panel);
}

void AuctionSettlement::check() {
    QVSM::playEffect("SE008.caf");
    MainScene* hub = getHub();
    if (!hub || !lot_) return;
    // Judged anew on each press, so the holding limits are tested against what the player has at
    // that moment.
    const Verdict v = judge(*lot_);
    switch (v.kind) {
    case Verdict::Kind::Refuse:
        AlertView::show(hub, v.refusal);
        break;
    case Verdict::Kind::Ask:
        SettlementPanel::show(hub, v.ask, eng::weakCall(this, &AuctionSettlement::settle));
        break;
    case Verdict::Kind::Mismatch:
        QVHttp::error(hub, QVHttp::kMsgMismatch);
        return;
    }
}

void AuctionSettlement::settle() {
    QVSM::playEffect("SE008.caf");
    const MainScene* hub = getHub();
    // Checked again because time passes while the question is open: the lot may be gone, or the
    // hub busy with another request.
    if (!hub || hub->isBusy() || !lot_) return;
    post(spec_.path);
}

void AuctionSettlement::goLog(eng::Node*) {
    AuctionLog::showOn(getHub(), bids_);
}

void AuctionSettlement::goBack(eng::Node*) {
    // A screen that never received its lot goes back to the own lots.
    MarketBackdrop::goBack(this, ScreenId::AuctionMyList, lot_ ? spec_.tab : 0);
}
