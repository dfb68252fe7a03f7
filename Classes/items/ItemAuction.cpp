/*
 * Takes a minimum bid in thousands of qv, has it confirmed and passes it to the ItemDetail.
 * checkOk copies the panel's value into minimum_, and goAuction sends that stored number, so the
 * amount listed is the one the question named.
 */
#include "items/ItemAuction.h"

#include "core/AlertView.h"
#include "core/QV.h"
#include "core/QVSM.h"
#include "eng/Weak.h"
#include "hub/MainScene.h"
#include "items/ItemDetail.h"

eng::Ptr<ItemAuction> ItemAuction::create(ItemDetail* detail, int kind) {
    eng::Ptr<ItemAuction> dialog(new ItemAuction());
    if (!dialog->init()) return nullptr;
    dialog->detail_ = detail;
    dialog->kind_ = kind;
    return dialog;
}

void ItemAuction::onFirstEnter() {
    addButtons(kind_ != QVItemNode::kEquipment);
    panel_ = addPanel(
        ItemCountPanel::create(280, "オークション出品\n最低入札価格を入力してください。\n(100kqv=100,000qv)",
                               32, {0, 95}, &ItemCountPanel::kMinimumBid, {50, -30}),
        QV::cp(0, -110));
}

void ItemAuction::checkOk() {
    // Without a panel the old value stays; at first that is -1, which the next test refuses.
    if (ItemCountPanel* p = panel_.get()) minimum_ = p->value();
    QVSM::playEffect("SE008.caf");
    // 99 is refused; 100 passes and is shown as 100,000 qv.
    if (minimum_ <= 99) {
        AlertView::show(hub(), kMsgLowMinimum);
        return;
    }
    AlertView::ask(hub(),
                   "最低入札価格\n" + QV::toMoney(minimum_) + "kqv\n(" +
                       QV::toMoney(static_cast<long long>(minimum_) * 1000) +
                       "qv)\n\n「オークションの槌」を\n1個消費します。\n出品してよろしいですか？",
                   eng::weakCall(this, &ItemAuction::goAuction));
}

void ItemAuction::goAuction() {
    // Keeps the dialog alive through its own removal.
    eng::Ptr<ItemAuction> keep(this);
    // Refused (the hub busy, the hammer gone): the dialog stays, with its back button, to be
    // answered again.
    ItemDetail* d = detail_.get();
    if (d && d->goAuction(minimum_)) removeFromParent();
}
