/*
 * Lists point packs and starts the store purchase of the one chosen. firstRequest and compFirst
 * fetch the packs and setList builds the table. A tap stores the pack in `selected` and asks; a
 * yes runs goPurch, which passes the pack's `ti` to the hub and closes the popup if the hub
 * accepts it. `selected` is the link between question and purchase, so it must stay set until the
 * answer.
 */
#include "items/ZptPopup.h"

#include <string>

#include "core/AlertView.h"
#include "core/BuildConfig.h"
#include "core/ListCell.h"
#include "core/QV.h"
#include "core/QVGC.h"
#include "core/QVHttp.h"
#include "core/QVSM.h"
#include "core/SpriteMenu_v3.h"
#include "eng/IntervalActions.h"
#include "hub/MainScene.h"
#include "shared/ShopArt.h"
#include "widgets/ListTable.h"

namespace {

constexpr eng::Color3B kGrey{80, 80, 80};
constexpr eng::Color3B kBlue{42, 122, 151};

} // namespace

eng::Ptr<ZptPopup> ZptPopup::create() {
    eng::Ptr<ZptPopup> popup(new ZptPopup());
    if (!popup->init()) return nullptr;
    popup->title = "Zpt購入";
    popup->popupHeight = 600;
    return popup;
}

eng::Ptr<ZptPopup> ZptPopup::open(MainScene* hub) {
    if (!hub) return nullptr;
    eng::Ptr<ZptPopup> popup = create();
    if (!popup) return nullptr;
    popup->hubScene = eng::WeakPtr<MainScene>(hub);
    hub->addChild(popup.get(), MainScene::kDetailDepth);
    return popup;
}

std::optional<QVRequest> ZptPopup::firstRequest() {
    return QVRequest("%s/zpt/purch", "d=and").overlayOn(hubScene.get());
}

bool ZptPopup::compFirst(QVReply& reply) {
    if (!reply.is("LIST_OK")) return false;
    setList(reply["lst"]);
    return true;
}

void ZptPopup::onExit() {
    list.clear();
    selected = nullptr;
    PopupView::onExit();
}

void ZptPopup::setList(const eng::JsonValue& lst) {
    list.clear();
    for (size_t k = 0; k < lst.size(); ++k)
        if (eng::Ptr<QVPurch> pack = QVPurch::create(lst[k])) list.push_back(pack);
    // With no packs nothing is built, not even the info button; with a table present no second one
    // is laid over it.
    if (list.empty() || getChildByTag(kTableTag)) return;
    ListTable::Rows rows = ListTable::over(
        list, {500, 140}, [this](eng::TableViewCell* cell, const auto& row, int) { buildRow(cell, *row); },
        [this](const auto& entry, int) { tapRow(entry); });
    rows.pressedFrame = "shp.052.png";
    ListTable::fillPopup(this, std::move(rows), kTableTag);
    if (eng::Ptr<SpriteMenu_v3> info =
            SpriteMenu_v3::create("shp/002.png", [this](eng::Node*) { goAgree(); })) {
        info->setTouchPriority(-132);
        // Starts invisible because the fade runs up from nothing; at full opacity it would flash
        // first.
        info->setOpacity(0);
        info->runAction(eng::FadeIn::create(0.2f));
        ShopArt::add(this, info, QV::cp(220, 400), 15, kInfoTag);
    }
}

void ZptPopup::buildRow(eng::TableViewCell* cell, const QVPurch& pack) {
    ListCell::addFrame(cell, "shp.052.png", {250, 70});
    ShopArt::put(cell, QV::MakeLabelD(QV::toMoney(pack.p) + "Zpt", 28, {115, 70}, kGrey, 0), 1);
    ShopArt::put(cell, QV::MakeLabelD("¥" + QV::toMoney(pack.m), 34, {390, 75}, kBlue, 1), 1);
}

void ZptPopup::tapRow(const eng::Ptr<QVPurch>& entry) {
    // Cleared first, so that a tap without a hub leaves no earlier pack behind for goPurch.
    selected = nullptr;
    MainScene* hub = hubScene.get();
    if (!hub) return;
    QVSM::playEffect("SE008.caf");
    selected = entry;
    const std::string ask = "\n" + QV::toMoney(selected->p) +
                            "Zptを\n購入しますか？\n\n※通信環境の良い状態で\n開始をしてください。";
    // The question is shown on the hub, not on this popup, so the yes goes through a weak pointer
    // and does nothing once the popup is gone.
    AlertView::ask(hub, ask, [self = eng::WeakPtr<ZptPopup>(this)] {
        if (ZptPopup* me = self.get()) me->goPurch();
    });
}

void ZptPopup::goPurch() {
    MainScene* hub = hubScene.get();
    if (!selected || !hub) return;
    // A copy, so that the id does not depend on `selected`, which onExit clears, while the hub
    // works with it.
    const std::string product = selected->ti;
    // Refused (the hub busy, a purchase running): the packs stay, to be chosen again.
    if (hub->startPurchase(product)) onClose();
}

void ZptPopup::goAgree() {
    MainScene* hub = hubScene.get();
    if (hub && hub->isBusy()) return;
    QVSM::playEffect("SE009.caf");
    QVGC::openWebView(std::string(BuildConfig::kBlogUrl) + kPagePurchase);
}

void ZptPopup::onClose() {
    // Either node can be absent, when the list never came or was empty.
    for (int tag : {kTableTag, kInfoTag})
        if (eng::Node* node = getChildByTag(tag)) node->removeFromParent();
    PopupView::onClose();
}
