/*
 * Lets the player set the filter flags and search text of one kind, and applies them when the
 * pop-up closes. A toggle writes to saveDataManager at once, while the typed text stays in the box
 * until onClose(). Entry takes a copy of the flags, and onClose() compares against it to decide
 * whether the list has to be filtered again. The market has to be locked while the pop-up is open,
 * or the toggles do nothing; closing releases that lock, at once or with the server's reply.
 */
#include "market/filterPopUp.h"

#include "core/QV.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "core/SpriteMenu.h"
#include "core/SpriteMenuAtlas.h"
#include "core/TouchOrder.h"
#include "eng/IntervalActions.h"
#include "eng/Log.h"
#include "hub/MainScene.h"
#include "market/MarketLayer.h"
#include "market/saveDataManager.h"
#include "widgets/TextBox.h"

namespace {
constexpr int kMaxSearchLength = 20;
} // namespace

const filterPopUp::Layout& filterPopUp::layout(int kind) {
    static const Layout kLayouts[] = {
        {100, 0, "", 0, 0},             // collection
        {700, 9, "shp/04%d", 200, 300}, // special
        {460, 6, "shp/06%d", 80, 180},  // transformation
        {340, 3, "shp/05%d", 20, 120},  // equipment
    };
    // Kinds 2 to 4 use entries 1 to 3, and other kinds use the first entry, which has no toggles.
    // Kind 3 gives entry 2 with six toggles. The counts have to agree with
    // saveDataManager::flagCount(), since a toggle beyond it would show as on and ignore taps.
    return kLayouts[kind >= 2 && kind <= 4 ? kind - 1 : 0];
}

char filterPopUp::letter(int kind) {
    switch (kind) {
    case 1:
        return 'c';
    case 2:
        return 's';
    case 3:
        return 't';
    default:
        return 'e';
    }
}

eng::Ptr<filterPopUp> filterPopUp::create(MarketLayer* market) {
    if (!market) return nullptr;
    return eng::initialized(new filterPopUp(), [market](filterPopUp& p) {
        p.market_ = market;
        // The kind is fixed here for the pop-up's whole life, and the height is looked up by it
        // before init() runs.
        p.kind_ = market->currentKind();
        p.buttonType = 0;
        p.title = "アイテムフィルター";
        p.popupHeight = layout(p.kind_).height;
        return p.init();
    });
}

void filterPopUp::onFirstEnter() {
    PopupView::onFirstEnter();
    const Layout& l = layout(kind_);
    saveDataManager* memory = saveDataManager::getInstance();
    for (int i = 0; i < l.toggles; ++i) {
        const std::string base = QV::formatCd(l.pictureFormat, i);
        // Two columns, even indices on the left, with a new row 120 lower after each pair. Toggle
        // 5 of kind 3 lies at x 125 and y 80 - 240 = -160.
        const eng::Vec2 at =
            QV::cp(i % 2 == 0 ? -125.0f : 125.0f, l.firstRowY - 120.0f * static_cast<float>(i / 2));
        makeFilterButton(base + ".png", base + "_o.png", at, memory->getFlag(kind_, i), i);
    }
    // Taken before the player can tap anything; flagsChanged() measures against this copy at the
    // close.
    if (l.toggles > 0) memory->NowToOld(kind_);
    if (eng::Ptr<SpriteMenuAtlas> reset =
            SpriteMenuAtlas::create("shp/070.png", "shp/070_o.png", this, &filterPopUp::ResetFilterAndSearch,
                                    TouchOrder::kSheetButton)) {
        reset->setPosition(QV::cp(180, l.boxY));
        addChild(reset, kButtonDepth);
    }
    if (eng::Ptr<eng::EditBox> box = TextBox::create({.size = {320, 60},
                                                      .at = QV::cp(-60, l.boxY),
                                                      .maxLength = kMaxSearchLength,
                                                      .priority = touchPriority,
                                                      .text = memory->getItemName(kind_),
                                                      .delegate = this})) {
        addChild(box, kButtonDepth);
        box_ = box.get();
    }
}

void filterPopUp::onExit() {
    // From here on setToggle() finds no entry and returns early.
    toggles_.clear();
    PopupView::onExit();
}

void filterPopUp::makeFilterButton(const std::string& on, const std::string& off, eng::Vec2 position,
                                   bool flag, int tag) {
    eng::Ptr<SpriteMenu> toggle =
        SpriteMenu::create(on, off, this, &filterPopUp::goSetFilterFlag, TouchOrder::kSheetButton);
    if (!toggle) return;
    toggle->swapImage = false;
    toggle->setPosition(position);
    toggle->setTag(tag);
    toggle->setOpacity(0);
    toggle->runAction(eng::FadeIn::create(0.2f));
    addChild(toggle, kButtonDepth);
    const size_t index = static_cast<size_t>(tag);
    // The list is indexed by tag, so a toggle that could not be created leaves an empty slot and
    // the others keep their index. The toggle is stored before setToggle() runs, because that
    // looks it up in the list.
    if (toggles_.size() <= index) toggles_.resize(index + 1);
    toggles_[index] = toggle.get();
    setToggle(tag, flag);
}

void filterPopUp::setToggle(int index, bool on) {
    if (index < 0 || static_cast<size_t>(index) >= toggles_.size()) return;
    SpriteMenu* toggle = toggles_[static_cast<size_t>(index)].get();
    if (!toggle) return;
    const std::string base = QV::formatCd(layout(kind_).pictureFormat, index);
    const std::string picture = base + (on ? ".png" : "_o.png");
    toggle->showImage(picture, picture);
}

void filterPopUp::goSetFilterFlag(eng::Node* sender) {
    MarketLayer* market = market_.get();
    if (!sender || !market || !isEnabled()) return;
    const int tag = sender->getTag();
    saveDataManager* memory = saveDataManager::getInstance();
    memory->changeFilterValue(tag, market->isLocked(), kind_);
    // The flag is read back instead of assumed flipped: changeFilterValue() leaves it alone when
    // the market isn't locked, and the picture then stays as it was.
    setToggle(tag, memory->getFlag(kind_, tag));
}

void filterPopUp::ResetFilterAndSearch(eng::Node*) {
    if (!isEnabled()) return;
    QVSM::playEffect("window_close.caf");
    for (size_t i = 0; i < toggles_.size(); ++i) setToggle(static_cast<int>(i), true);
    saveDataManager::getInstance()->resetFilterData(kind_);
    // Only the box is emptied, not the remembered text, so onClose() sees a difference and drops
    // the old search.
    if (eng::EditBox* box = box_.get()) box->setText("");
}

void filterPopUp::unlock() {
    if (MarketLayer* market = market_.get()) {
        market->setLocked(false);
        market->giveFilterBack();
    }
}

void filterPopUp::onClose() {
    MarketLayer* market = market_.get();
    saveDataManager* memory = saveDataManager::getInstance();
    // Without a box the remembered text stands in for the typed one, so a missing box doesn't
    // count as a change.
    const std::string text = box_.get() ? box_.get()->getText() : memory->getItemName(kind_);
    // A local copy, because the reply's callback captures it and must not reach into the closed
    // pop-up.
    const int kind = kind_;
    if (market && text != memory->getItemName(kind)) {
        memory->setItemName(text, kind);
        MainScene* hub = market->getHub();
        if (!text.empty() && hub) {
            // The pop-up is gone by the reply: the market screen receives it and stays locked
            // until then; any failure unlocks it.
            const std::string fields = "in=" + QV::enURL(text) + "&mt=" + letter(kind);
            market->giveFilterBack(); // the request takes the busy flag again until its reply
            QVHttp::request(
                hub, QVRequest("%s/market/search_items", fields).screen(market).onFailed([market] {
                    market->setLocked(false);
                }),
                [market, kind](QVReply& reply) {
                    market->setLocked(false);
                    // This answer takes the same path as OK, with a log line added: the ids in the
                    // reply are stored and the list is filtered by them.
                    const bool ng = reply.is("SEARCH_NG");
                    if (!reply.is("OK") && !ng) return false;
                    if (ng) eng::logLine("market", kSearchNgLog);
                    saveDataManager::getInstance()->setJsonItemId(MarketLayer::getItem(reply["id"]), kind);
                    market->filterAndSearch(kind, true);
                    return true;
                });
        } else {
            market->filter(kind, true);
            memory->setJsonItemId(std::nullopt, kind);
            unlock();
        }
    } else if (market) {
        // With the text unchanged no request is sent. A changed flag filters again, and a search
        // still in force is combined with the new flags.
        if (kind != 1 && memory->flagsChanged(kind)) {
            if (text.empty())
                market->filter(kind, true);
            else
                market->filterAndSearch(kind, true);
        }
        unlock();
    }
    // Runs on every close, even with nothing changed, so the remembered scroll position doesn't
    // outlive the pop-up.
    memory->resetTablePosY();
    PopupView::onClose();
}
