/*
 * Fetches the purchase history and shows it as a table with one fixed row on top. firstRequest
 * supplies the request and compFirst takes its reply; on PLOG_OK, setList turns the reply's rows
 * into QVLog entries and rebuilds the table. Table index 0 is the fixed row, so entry k sits at
 * index k + 1, a shift that the row count, buildRow and tapRow must all share.
 */
#include "items/ZptLog.h"

#include <string>

#include "core/BuildConfig.h"
#include "core/ListCell.h"
#include "core/QV.h"
#include "core/QVGC.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "hub/MainScene.h"
#include "shared/ShopArt.h"
#include "widgets/ListTable.h"

namespace {

constexpr eng::Color3B kGrey{80, 80, 80};
constexpr eng::Color3B kLightGrey{140, 140, 140};
constexpr eng::Color3B kBlue{42, 122, 151};

} // namespace

eng::Ptr<ZptLog> ZptLog::create() {
    eng::Ptr<ZptLog> popup(new ZptLog());
    if (!popup->init()) return nullptr;
    popup->title = "Zpt購入履歴";
    popup->popupHeight = 600;
    return popup;
}

eng::Ptr<ZptLog> ZptLog::open(MainScene* hub) {
    if (!hub) return nullptr;
    eng::Ptr<ZptLog> popup = create();
    if (!popup) return nullptr;
    popup->hubScene = eng::WeakPtr<MainScene>(hub);
    hub->addChild(popup.get(), MainScene::kDetailDepth);
    return popup;
}

std::optional<QVRequest> ZptLog::firstRequest() {
    return QVRequest("%s/zpt/p_log", "d=ios").overlayOn(hubScene.get());
}

bool ZptLog::compFirst(QVReply& reply) {
    if (!reply.is("PLOG_OK")) return false;
    setList(reply["lst"]);
    return true;
}

void ZptLog::onExit() {
    list.clear();
    PopupView::onExit();
}

void ZptLog::setList(const eng::JsonValue& lst) {
    list.clear();
    for (size_t k = 0; k < lst.size(); ++k)
        if (eng::Ptr<QVLog> entry = QVLog::createHistory(lst[k])) list.push_back(entry);
    // The old table goes first, since the new one gets the same tag and a lookup by tag could then
    // find the wrong one.
    if (eng::Node* old = getChildByTag(kTableTag)) old->removeFromParent();
    // Made also for an empty history: the help row stays.
    ListTable::Rows rows;
    rows.count = [this] { return static_cast<int>(list.size()) + 1; };
    rows.cellSize = {500, 140};
    rows.build = [this](eng::TableViewCell* cell, int idx) { buildRow(cell, idx); };
    rows.tap = [this](int idx, eng::TableViewCell*) { tapRow(idx); };
    rows.pressedFrame = "shp.091.png";
    ListTable::fillPopup(this, std::move(rows), kTableTag);
}

void ZptLog::buildRow(eng::TableViewCell* cell, int idx) {
    // Index list.size() is valid because of the extra row: with 3 entries there are 4 rows, and
    // index 3 reads list[2].
    if (idx < 0 || static_cast<size_t>(idx) > list.size()) return;
    ListCell::addFrame(cell, "shp.091.png", {250, 70});
    if (idx == 0) {
        ShopArt::put(cell, QV::MakeLabel(kHelpText, 30, {250, 70}, kLightGrey, 1), 1);
        return;
    }
    const QVLog& entry = *list[static_cast<size_t>(idx - 1)];
    ShopArt::put(cell, QV::MakeLabelD(entry.tText, 26, {20, 100}, kBlue, 0), 1);
    ShopArt::put(cell, QV::MakeLabelD(entry.lText, 30, {30, 60}, kGrey, 0), 1);
}

// The help row opens the help page.
void ZptLog::tapRow(int idx) {
    if (idx != 0) return;
    QVSM::playEffect("SE009.caf");
    QVGC::openWebView(std::string(BuildConfig::kBlogUrl) + kPageHelp);
    onClose();
}

void ZptLog::onClose() {
    // Taken out before the base class closes the popup; there is no table yet if no good reply has
    // come.
    if (eng::Node* table = getChildByTag(kTableTag)) table->removeFromParent();
    PopupView::onClose();
}
