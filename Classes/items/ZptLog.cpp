#include "items/ZptLog.h"

#include <string>

#include "core/BuildConfig.h"
#include "core/QV.h"
#include "core/QVGC.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "hub/MainScene.h"
#include "shared/ShopArt.h"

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
    if (!reply.is("PLOG_OK"))
        return false;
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
    if (eng::Node* old = getChildByTag(kTableTag)) old->removeFromParent();
    // Made also for an empty history: the help row stays.
    if (eng::Ptr<eng::TableView> table = QV::MakeTable(this, {500, 600}, QV::cp(-250, -300))) {
        table->setDelegate(this);
        table->setTouchPriority(-131);
        addChild(table.get(), 10, kTableTag);
        table->reloadData();
    }
}

eng::Ptr<eng::TableViewCell> ZptLog::tableCellAtIndex(eng::TableView*, int idx) {
    if (idx < 0 || static_cast<size_t>(idx) > list.size()) return nullptr;
    eng::Ptr<eng::TableViewCell> cell = eng::TableViewCell::create();
    ShopArt::add(cell.get(), ShopArt::picture("shp.091.png"), {250, 70}, 0, ShopArt::kBackTag);
    if (idx == 0) {
        ShopArt::put(cell.get(), QV::MakeLabel(kHelpText, 30, {250, 70}, kLightGrey, 1), 1);
        return cell;
    }
    const QVLog& entry = *list[static_cast<size_t>(idx - 1)];
    ShopArt::put(cell.get(), QV::MakeLabelD(entry.tText, 26, {20, 100}, kBlue, 0), 1);
    ShopArt::put(cell.get(), QV::MakeLabelD(entry.lText, 30, {30, 60}, kGrey, 0), 1);
    return cell;
}

void ZptLog::tableCellHighlight(eng::TableView*, eng::TableViewCell* cell) { ShopArt::setBack(cell, "shp.091_o.png"); }
void ZptLog::tableCellUnhighlight(eng::TableView*, eng::TableViewCell* cell) { ShopArt::setBack(cell, "shp.091.png"); }

void ZptLog::tableCellTouched(eng::TableView*, eng::TableViewCell* cell) {
    if (!cell || cell->getIdx() != 0) return;
    QVSM::playEffect("SE009.caf");
    QVGC::openWebView(std::string(BuildConfig::kBlogUrl) + kPageHelp);
    onClose();
}

void ZptLog::onClose() {
    if (eng::Node* table = getChildByTag(kTableTag)) table->removeFromParent();
    PopupView::onClose();
}
