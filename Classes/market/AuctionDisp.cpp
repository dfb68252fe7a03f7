/*
 * Shows one lot and sends bids on it. The display request and the bid request both end in
 * compRequest, which looks the reply code up in kReplies, refreshes user, log and lot where the
 * row says so, then shows its message. lot_ and bids_ hold the data last read and feed the panel,
 * the bid pop-up and the bid log. AuctionBid calls back into goBid to send.
 */
#include "market/AuctionDisp.h"

#include "core/AlertView.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "core/ScreenId.h"
#include "core/SpriteMenuAtlas.h"
#include "hub/MainScene.h"
#include "market/AuctionBid.h"
#include "market/AuctionLog.h"
#include "market/AuctionPanel.h"
#include "market/MarketBackdrop.h"

namespace {
// `refresh` marks replies whose user, log and lot are to be read; a null `message` shows no alert.
struct ReplyRow {
    const char* ret;
    bool refresh;
    const char* message;
};
constexpr ReplyRow kReplies[] = {
    {"DISP_OK", true, nullptr},
    {"BID_OK", true, "\n\n入札に成功しました！"},
    {"BID_NG", true, "\n\n入札に失敗しました...\n\n入札価格が更新された可能性が\nあります。"},
    {"BID_LOG_NG", true, "\n\nこの商品はすでに入札を\nしています。"},
    {"BID_OWNER_NG", false, "\n\nこの商品は自分の\n出品アイテムです。"},
};
} // namespace

eng::Ptr<AuctionDisp> AuctionDisp::create(int lotId) {
    return eng::initialized(new AuctionDisp(), [lotId](AuctionDisp& d) {
        d.lotId_ = lotId;
        return d.init();
    });
}

AuctionDisp::AuctionDisp() : QVMainLayers(kAuctionId, "オークション出品中") {}

// Sets both flags on each path. A null result alone does not mean an unknown code: DISP_OK also
// gives null, but with `known` true.
const char* AuctionDisp::replyMessage(const std::string& ret, bool& refresh, bool& known) {
    for (const ReplyRow& r : kReplies)
        if (ret == r.ret) {
            refresh = r.refresh;
            known = true;
            return r.message;
        }
    refresh = known = false;
    return nullptr;
}

void AuctionDisp::onFirstEnter() {
    MarketBackdrop::dress(this, PictureButton::bind(this, &AuctionDisp::goBack), QV::cpT(-240, 300));
    MainScene* hub = getHub();
    if (!hub || lotId_ < 1) return;
    QVHttp::request(hub, QVRequest("%s/auct/disp", QV::formatCd("i=%d", lotId_)).screen(this),
                    [this](QVReply& r) { return compRequest(r); });
}

void AuctionDisp::onExit() {
    lot_ = nullptr;
    bids_.reset();
    QVMainLayers::onExit();
}

bool AuctionDisp::compRequest(QVReply& reply) {
    bool refresh = false, known = false;
    const char* message = replyMessage(reply.ret(), refresh, known);
    if (!known) return false;
    if (refresh) {
        QVDM::sharedDM()->setUser(reply["usr"]);
        // The log comes before the lot, as setAuct counts bids_ for the panel.
        setLog(reply["log"]);
        setAuct(reply["auct"]);
    }
    if (message) AlertView::show(getHub(), message);
    return true;
}

// Fills a new vector and replaces the pointer at the end, so whoever holds the earlier list keeps
// it unchanged. A missing or empty log leaves `bids` as it was.
void AuctionDisp::readLog(const eng::JsonValue& log, Bids& bids) {
    if (!log.isArray() || log.size() == 0) return;
    auto read = std::make_shared<std::vector<eng::Ptr<QVAuctLog>>>();
    for (size_t k = 0; k < log.size(); ++k)
        if (eng::Ptr<QVAuctLog> b = QVAuctLog::create(log[k])) read->push_back(b);
    bids = read;
}

// A missing object leaves `lot` alone; an empty one clears it, after which showBid does nothing
// and goBack passes 0.
bool AuctionDisp::readLot(const eng::JsonValue& obj, eng::Ptr<QVAuctItem>& lot) {
    if (obj.isMissing()) return false;
    QVSM::playEffect("window_open.caf");
    lot = nullptr;
    // An object without members leaves no lot, and the panel already shown stays.
    if (!obj.isObject() || obj.size() == 0) return false;
    lot = QVAuctItem::create(obj);
    return true;
}

void AuctionDisp::setLog(const eng::JsonValue& log) {
    readLog(log, bids_);
}

void AuctionDisp::setAuct(const eng::JsonValue& obj) {
    if (!readLot(obj, lot_)) return;
    AuctionPanel::Spec spec;
    spec.tag = kPanelTag;
    spec.onAction = eng::weakCall(this, &AuctionDisp::showBid, nullptr);
    spec.onLog = eng::weakCall(this, &AuctionDisp::goLog, nullptr);
    AuctionPanel::build(this, *lot_, bids_ ? static_cast<int>(bids_->size()) : 0, spec);
}

void AuctionDisp::showBid(eng::Node*) {
    MainScene* hub = getHub();
    if (!hub || hub->isBusy() || !lot_) return;
    QVSM::playEffect("SE008.caf");
    if (eng::Ptr<AuctionBid> bid = AuctionBid::create(this, lot_))
        hub->addChild(bid, MainScene::kDetailDepth);
}

void AuctionDisp::goLog(eng::Node*) {
    AuctionLog::showOn(getHub(), bids_);
}

void AuctionDisp::goBack(eng::Node*) {
    MarketBackdrop::goBack(this, ScreenId::AuctionLayer, lot_ ? lot_->t : 0);
}

// True says that a request was made, not that the bid was accepted; the outcome arrives in
// compRequest. The hub is checked again here, since it can become busy while the pop-up is open.
bool AuctionDisp::goBid(int64_t bid) {
    const MainScene* hub = getHub();
    if (bid < kLowestBid || !hub || hub->isBusy() || lotId_ < 1) return false;
    const std::string fields = "i=" + std::to_string(lotId_) + "&m=" + std::to_string(bid);
    QVHttp::request(getHub(), QVRequest("%s/auct/bid", fields).screen(this),
                    [this](QVReply& r) { return compRequest(r); });
    return true;
}
