/*
 * Requests the lots of all four kinds at once and then switches between them without asking again.
 * The reply fills lots_[1] to lots_[4]; goKind picks one, marks its tab and slides in a new table
 * sharing that list. Leaving the screen drops the lists, and goKind does nothing for a kind whose
 * list is null.
 */
#include "market/AuctionLayer.h"

#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "hub/MainScene.h"
#include "market/AuctionItem.h"

namespace {
bool validKind(int kind) {
    return kind >= 1 && kind <= 4;
}
// The reply's key for each kind, indexed by kind; entry 0 is a filler, as kinds start at 1.
constexpr const char* kKeys[] = {"", "ac", "as", "at", "ae"};
} // namespace

eng::Ptr<AuctionLayer> AuctionLayer::create(int kind) {
    return eng::initialized(new AuctionLayer(), [kind](AuctionLayer& l) {
        l.current_ = kind;
        return l.init();
    });
}

AuctionLayer::AuctionLayer() : QVMainLayers(kAuctionId, "オークション") {}

AuctionLayer::Lots AuctionLayer::getItem(const eng::JsonValue& array) {
    // A missing or non-array value gives an empty list rather than null, so goKind still opens a
    // table for it.
    auto lots = std::make_shared<std::vector<eng::Ptr<QVAuctItem>>>();
    const size_t n = array.isArray() ? array.size() : 0;
    for (size_t k = 0; k < n; ++k)
        if (!array[k].isNull()) lots->push_back(QVAuctItem::create(array[k]));
    return lots;
}

const AuctionLayer::Lots& AuctionLayer::lots(int kind) const {
    static const Lots kNone;
    return validKind(kind) ? lots_[kind] : kNone;
}

void AuctionLayer::onFirstEnter() {
    MarketStall::open(
        this, "みんなのオークション会場です！", {250, 230, 230}, [this](int kind) { goKind(kind); }, tabs_,
        "%s/auct/get", [this](QVReply& r) { return compRequest(r); });
}

void AuctionLayer::onExit() {
    for (auto& l : lots_) l.reset();
    QVMainLayers::onExit();
}

bool AuctionLayer::compRequest(QVReply& reply) {
    if (MarketStall::leftWhenClosed(reply, getHub())) return true;
    if (!reply.is("OK")) return false;
    for (int kind = 1; kind <= 4; ++kind) lots_[kind] = getItem(reply[kKeys[kind]]);
    const int open = MarketStall::firstKind(current_);
    // goKind ignores the kind that is already current, so without this reset a reply that reopens
    // the same kind would show no table.
    current_ = 0;
    goKind(open);
    return true;
}

void AuctionLayer::goKind(int kind) {
    if (!validKind(kind) || !lots_[kind] || kind == current_) return;
    QVSM::playEffect("SE009.caf");
    current_ = kind;
    MarketStall::selectTab(tabs_, kind);
    changeLayer(AuctionItem::create(kind, lots_[kind]));
}

void AuctionLayer::changeLayer(const eng::Ptr<AuctionItem>& table) {
    if (table) table->setHub(getHub());
    MarketStall::slideIn(this, table);
}
