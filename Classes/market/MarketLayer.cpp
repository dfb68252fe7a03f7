/*
 * Loads the ids on offer for four kinds and shows the grid of one kind at a time. The reply fills
 * offered_, which stays as received; filter derives a kind's entry in lists_ from it and search
 * narrows that entry further, so filter must run first if a search is to cover the whole offer.
 * showGrid hands the entry to a new MarketItem. Flags, search results and scroll position live in
 * saveDataManager, which outlasts this screen while the hub stays in the market. locked_ blocks
 * tab changes, icon touches and the filter pop-up.
 */
#include "market/MarketLayer.h"

#include "core/QV.h"
#include "core/QVHttp.h"
#include "core/QVRequestClaim.h"
#include "core/QVSM.h"
#include "core/SpriteMenu.h"
#include "core/SpriteMenuAtlas.h"
#include "eng/IntervalActions.h"
#include "hub/MainScene.h"
#include "market/MarketItem.h"
#include "market/MarketStall.h"
#include "market/filterPopUp.h"
#include "market/saveDataManager.h"

namespace {

// Kinds index lists_ and offered_ directly, so this test comes before the access; 0 stands for no
// kind chosen yet.
bool validKind(int kind) {
    return kind >= 1 && kind <= 4;
}

} // namespace

MarketLayer::Offered MarketLayer::Offered::read(const eng::JsonValue& kindObject) {
    Offered o;
    o.ids = getItem(kindObject["i"]);
    const eng::JsonValue fs = kindObject["fs"];
    // The classes count only when there is exactly one for each id, since getFilterItems reads
    // both arrays with the same index. Otherwise the kind stays unfiltered.
    o.hasClasses = fs.isArray() && fs.size() == o.ids.size();
    if (o.hasClasses)
        for (size_t k = 0; k < fs.size(); ++k) o.classes.push_back(fs[k].asInt(0));
    return o;
}

eng::Ptr<MarketLayer> MarketLayer::create(int presetKind) {
    return eng::initialized(new MarketLayer(), [presetKind](MarketLayer& l) {
        l.preset_ = presetKind;
        return l.init();
    });
}

MarketLayer::MarketLayer() : QVMainLayers(kMarketId, "マーケット") {}

const char* MarketLayer::replyKey(int kind) {
    switch (kind) {
    case 1:
        return "mc";
    case 2:
        return "ms";
    case 3:
        return "mt";
    case 4:
        return "me";
    default:
        return "";
    }
}

std::vector<int> MarketLayer::getItem(const eng::JsonValue& array) {
    std::vector<int> ids;
    const size_t n = array.isArray() ? array.size() : 0;
    ids.reserve(n);
    // An entry that is not a number becomes 0 instead of being dropped, so the later ids keep
    // their places beside their classes.
    for (size_t k = 0; k < n; ++k) ids.push_back(array[k].asInt(0));
    return ids;
}

std::vector<int> MarketLayer::getFilterItems(const Offered& offered, const std::vector<bool>& flags) {
    if (!offered.hasClasses) return offered.ids;
    std::vector<int> out;
    for (size_t k = 0; k < offered.ids.size(); ++k) {
        const int cls = offered.classes[k];
        const bool known = cls >= 1 && static_cast<size_t>(cls) <= flags.size();
        // Class n is ruled by flag n - 1, and a class without a flag is kept. With ids 11, 12, 13,
        // classes 1, 2, 9 and flags true, false, the result is 11 and 13.
        if (!known || flags[static_cast<size_t>(cls - 1)]) out.push_back(offered.ids[k]);
    }
    return out;
}

std::vector<int> MarketLayer::getSearchItems(const std::vector<int>& list,
                                             const std::vector<int>* searchIds) {
    std::vector<int> out;
    // No search result gives an empty list, not the full one, so compRequest tests for a result
    // before it calls search. The order follows the list: 5, 7, 9 searched with 9, 5 gives 5, 9.
    if (!searchIds) return out;
    for (int id : list)
        for (int found : *searchIds)
            if (found == id) out.push_back(id);
    return out;
}

const MarketLayer::IdList& MarketLayer::list(int kind) const {
    static const IdList kNone;
    return validKind(kind) ? lists_[kind] : kNone;
}

MarketItem* MarketLayer::grid() const {
    return dynamic_cast<MarketItem*>(getChildByTag(kGridTag));
}

void MarketLayer::onFirstEnter() {
    MarketStall::open(
        this, "まいど！みんなの自由市場だよ！", {255, 255, 255}, [this](int kind) { goKind(kind); }, tabs_,
        "%s/market/get_v2", [this](QVReply& r) { return compRequest(r); });
}

bool MarketLayer::compRequest(QVReply& reply) {
    if (MarketStall::leftWhenClosed(reply, getHub())) return true;
    if (!reply.is("OK")) return false;
    for (int kind = 1; kind <= 4; ++kind) offered_[kind] = Offered::read(reply[replyKey(kind)]);
    lists_[1] = std::make_shared<const std::vector<int>>(offered_[1].ids);
    // Filters and searches set before a visit to an item's offers are applied again to the fresh
    // ids. No grid is built here, because goKind below builds the one that is shown.
    const saveDataManager* memory = saveDataManager::getInstance();
    if (memory->getJsonItemId(1)) search(1, false);
    for (int kind = 2; kind <= 4; ++kind) {
        if (memory->getJsonItemId(kind))
            filterAndSearch(kind, false);
        else
            filter(kind, false);
    }
    const int open = MarketStall::firstKind(preset_);
    // Cleared so that goKind does not turn down the kind that is already open when a reply comes
    // in again.
    current_ = 0;
    goKind(open);
    return true;
}

void MarketLayer::goKind(int kind) {
    // Before the reply there are no lists, so a tab touched early does nothing.
    if (!validKind(kind) || !lists_[kind] || kind == current_ || locked_) return;
    QVSM::playEffect("SE009.caf");
    previous_ = current_;
    current_ = kind;
    MarketStall::selectTab(tabs_, kind);
    showGrid(kind);
    // Reset after showGrid, so that a grid entering during that call can still read the stored
    // scroll position; the next tab then does not inherit it.
    saveDataManager::getInstance()->resetTablePosY();
    // The first call creates the button with the right picture, and later calls find it and leave
    // it alone; the picture change below is what serves them.
    makeFilterIcon(true);
    if (kind == 1)
        changeFilterIconImage("shp/031.png", "shp/031_o.png");
    else
        changeFilterIconImage("shp/030.png", "shp/030_o.png");
}

void MarketLayer::showGrid(int kind) {
    if (eng::Ptr<MarketItem> g = MarketItem::create(this, kind, lists_[kind])) changeLayer(g);
}

void MarketLayer::changeLayer(const eng::Ptr<MarketItem>& next) {
    if (next) next->setHub(getHub());
    MarketStall::slideIn(this, next);
}

void MarketLayer::filter(int kind, bool build) {
    if (!validKind(kind)) return;
    if (kind == 1)
        lists_[1] = std::make_shared<const std::vector<int>>(offered_[1].ids);
    else
        lists_[kind] = std::make_shared<const std::vector<int>>(
            getFilterItems(offered_[kind], saveDataManager::getInstance()->flags(kind)));
    if (build) showGrid(kind);
}

void MarketLayer::search(int kind, bool build) {
    if (!validKind(kind)) return;
    static const std::vector<int> kEmpty;
    // Narrows the list as it stands: after another search without a filter between, only ids that
    // passed both remain.
    const std::vector<int>& current = lists_[kind] ? *lists_[kind] : kEmpty;
    lists_[kind] = std::make_shared<const std::vector<int>>(
        getSearchItems(current, saveDataManager::getInstance()->getJsonItemId(kind)));
    if (build) showGrid(kind);
}

void MarketLayer::filterAndSearch(int kind, bool build) {
    // Built without a grid, so that only the finished list is shown.
    filter(kind, false);
    search(kind, build);
}

void MarketLayer::makeFilterIcon(bool enable) {
    if (!enable || filterButton_.get()) return;
    const bool collection = current_ == 1;
    eng::Ptr<SpriteMenu> button = SpriteMenu::create(collection ? "shp/031.png" : "shp/030.png",
                                                     collection ? "shp/031_o.png" : "shp/030_o.png", this,
                                                     &MarketLayer::setFilterePopUp);
    if (!button) return;
    button->setPosition(QV::cp(200, -350));
    button->setOpacity(0);
    button->setEnable(true);
    button->runAction(eng::FadeIn::create(0.2f));
    addChild(button, 51);
    filterButton_ = button.get();
}

void MarketLayer::changeFilterIconImage(const char* picture, const char* pressed) {
    SpriteMenu* button = filterButton_.get();
    // Kinds 2 to 4 share one picture, so it changes only on the way to or from kind 1: 2 to 3
    // keeps it, 3 to 1 swaps it. With no previous kind the button has just been made to fit.
    if (!button || previous_ == 0 || (previous_ != 1 && current_ != 1)) return;
    button->showImage(picture, pressed);
}

void MarketLayer::setFilterePopUp(eng::Node*) {
    MainScene* hub = getHub();
    // The pop-up takes the hub's busy flag and gives it back at its close: never one that another
    // request holds (the foreground's coin refresh).
    if (!hub || hub->getLayerID() != kMarketId || locked_ || hub->isBusy() || !validKind(current_)) return;
    eng::Ptr<filterPopUp> popup = filterPopUp::create(this);
    if (!popup) return;
    filterClaim_ = std::make_shared<QVRequestClaim>();
    // The claim comes after the pop-up exists and before the lock, so a failure at either step
    // leaves the screen unlocked and nothing added to the hub.
    if (!filterClaim_->take(hub, nullptr)) return;
    locked_ = true;
    hub->addChild(popup, MainScene::kDetailDepth);
}

void MarketLayer::giveFilterBack() {
    if (filterClaim_) filterClaim_->release();
}

void MarketLayer::onExit() {
    // Given back here as well, so that a screen leaving with the pop-up open does not keep the hub
    // busy.
    giveFilterBack();
    for (auto& l : lists_) l.reset();
    for (auto& o : offered_) o = Offered{};
    QVMainLayers::onExit();
    MainScene* hub = getHub();
    // As in MarketDisp, the memory is kept while the hub is still in the market, for instance when
    // an item's offers open.
    if (!hub || hub->getLayerID() != kMarketId) saveDataManager::destroy();
}
