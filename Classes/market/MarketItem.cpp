/*
 * Shows the ids of one kind as a grid of icons and opens an item's offers when one is touched.
 * IconTable calls back for the count and for each icon, and both answers come from the list
 * MarketLayer handed over at creation. A touch stores the scroll position in saveDataManager, from
 * where a later grid takes it up on its first entry.
 */
#include "market/MarketItem.h"

#include "core/IconTable.h"
#include "core/QV.h"
#include "core/QVDM.h"
#include "core/ScreenId.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "market/MarketDisp.h"
#include "market/MarketLayer.h"
#include "market/saveDataManager.h"

namespace {
// ids() returns a reference, so a missing list needs an empty vector that outlives the call.
const std::vector<int> kNoIds;
}

eng::Ptr<MarketItem> MarketItem::create(MarketLayer* market, int kind,
                                        std::shared_ptr<const std::vector<int>> ids) {
    eng::Ptr<MarketItem> grid = eng::initialized(new MarketItem());
    if (!grid) return nullptr;
    grid->market_ = market;
    grid->kind_ = kind;
    grid->ids_ = std::move(ids);
    return grid;
}

void MarketItem::setHub(MainScene* hub) {
    hub_ = hub;
}

const std::vector<int>& MarketItem::ids() const {
    return ids_ ? *ids_ : kNoIds;
}

void MarketItem::onFirstEnter() {
    if (ids().empty()) {
        if (eng::Ptr<eng::LabelTTF> label = QV::MakeLabel(kMsgEmpty, 34, QV::cp(0, 100), {155, 61, 77}, 1))
            addChild(label, 1, kEmptyTag);
        return;
    }
    const float height = QVDM::sharedDM()->isTall ? 740 : 564;
    eng::Ptr<IconTable> table = IconTable::create(this, {600, height});
    if (!table) return;
    table->backgroundFile = "itm/002.png";
    table->setPosition({30, 100});
    addChild(table, 1, kTableTag);
    table->updateTableIcon(true);
    const float y = saveDataManager::getInstance()->tablePosY;
    const eng::Vec2 offset = table->getContentOffset();
    // The limits depend on the content's size, so they are read after the icons have been laid
    // out. A stored position outside them, as after the list has shrunk, falls back to the lowest:
    // with limits -400 and 0, -150 is kept and -900 becomes -400.
    const float lowest = table->minContainerOffset().y, highest = table->maxContainerOffset().y;
    table->setContentOffset({offset.x, y >= lowest && y <= highest ? y : lowest}, false);
}

int MarketItem::tableIconMaxCount() {
    return static_cast<int>(ids().size());
}

eng::Ptr<eng::Sprite> MarketItem::tableIconAtIndex(IconTable*, int index) {
    if (index < 0 || static_cast<size_t>(index) >= ids().size()) return nullptr;
    return QV::spriteItem(kind_, ids()[static_cast<size_t>(index)]);
}

void MarketItem::tableIconTouched(IconTable* table, int index) {
    MarketLayer* market = market_.get();
    if (!market || index < 0 || static_cast<size_t>(index) >= ids().size() || market->isLocked()) return;
    if (table) saveDataManager::getInstance()->tablePosY = table->getContentOffset().y;
    const eng::Ptr<eng::Node> opened =
        Navigator::open(ScreenId::MarketDisp, MarketDispArgs{kind_, ids()[static_cast<size_t>(index)]},
                        {.sound = "SE009.caf"});
    if (!opened) return;
    // Locked only once the offers have really opened; after a refusal the grid and the tabs stay
    // usable.
    market->setLocked(true);
}
