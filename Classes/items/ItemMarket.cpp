/*
 * Puts an item on the market in up to two steps on one dialog: first the count, then the unit
 * price. Equipment skips the count step. The same OK button serves both, and checkOk tells the
 * step by whether the price panel exists. After the confirmation goPut hands both numbers to the
 * detail, which sends the request.
 */
#include "items/ItemMarket.h"

#include "core/AlertView.h"
#include "core/QV.h"
#include "core/QVItem.h"
#include "core/QVSM.h"
#include "eng/Weak.h"
#include "hub/MainScene.h"
#include "items/ItemDetail.h"

eng::Ptr<ItemMarket> ItemMarket::create(ItemDetail* detail, QVItemNode* record) {
    eng::Ptr<ItemMarket> dialog(new ItemMarket());
    if (!dialog->init()) return nullptr;
    dialog->detail_ = detail;
    dialog->record_ = record;
    return dialog;
}

bool ItemMarket::equipment() const {
    return record_ && record_->t == QVItemNode::kEquipment;
}

void ItemMarket::onFirstEnter() {
    // Equipment: the detail's own back button stays above and closes the whole detail.
    addButtons(!equipment());
    if (equipment()) {
        setInfoM();
        return;
    }
    countPanel_ = addCountPanel(280, "マーケットアイテム出品\n出品する個数を設定してください。", 30, {0, 110},
                                {50, -10}, QV::cp(0, -130));
}

void ItemMarket::setInfoM() {
    eng::Ptr<ItemCountPanel> panel =
        ItemCountPanel::create(300, "マーケットアイテム出品\n価格(単価)を設定してください。", 30, {0, 120},
                               &ItemCountPanel::kPrice, {100, -20});
    if (panel && !equipment()) panel->addLine(QV::formatCd("出品個数 %d個", count_), 30, {0, 70});
    pricePanel_ = addPanel(panel, QV::cp(0, -120));
}

void ItemMarket::checkOk() {
    // Taps are ignored while the count panel folds away, or a second one would start another fold
    // and a second price panel.
    if (!record_ || folding_) return;
    if (ItemCountPanel* p = countPanel_.get()) count_ = p->value();
    if (ItemCountPanel* p = pricePanel_.get()) price_ = p->value();
    QVSM::playEffect("SE008.caf");
    if (count_ < 1) {
        AlertView::show(hub(), kMsgNoCount);
        return;
    }
    if (!pricePanel_.get()) {
        ItemCountPanel* counting = countPanel_.get();
        if (!counting) return;
        folding_ = true;
        // The fold ends later, when the dialog may already be gone; the weak pointer turns the
        // callback into nothing then.
        eng::WeakPtr<ItemMarket> weak(this);
        counting->fold([weak] {
            if (ItemMarket* m = weak.get()) {
                m->folding_ = false;
                m->setInfoM();
            }
        });
        return;
    }
    if (price_ < 100) {
        AlertView::show(hub(), kMsgLowPrice);
        return;
    }
    AlertView::ask(hub(), preview(price_, count_), eng::weakCall(this, &ItemMarket::goPut));
}

std::string ItemMarket::preview(int price, int count) {
    // Computed in double, so a large price times count cannot overflow an int. At price 100 and
    // count 3, x is 300, the fee 15 and the proceeds 285.
    const double x = static_cast<double>(price) * count;
    const double fee = x * 5 / 100;
    return "下記の内容で出品しますか？\n価格 " + QV::toMoney(price) + "qv\n出品数 " + QV::toS(count) +
           "個\n▽完売した場合▽\n手数料(5%) " + QV::toMoney(fee) + "qv\n売上 " + QV::toMoney(x - fee) + "qv";
}

void ItemMarket::goPut() {
    // Keeps the dialog alive until the method ends, as removeFromParent may drop the last other
    // reference.
    eng::Ptr<ItemMarket> keep(this);
    // Refused (the hub busy): the dialog stays, with its back button, to be answered again.
    ItemDetail* d = detail_.get();
    if (d && d->goMarket(price_, count_)) removeFromParent();
}
