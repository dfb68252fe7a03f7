/*
 * Asks how many pieces to sell, shows the total and hands the confirmed count to the item detail,
 * which does the selling. checkOk reads the panel into count_ and opens the question; its answer
 * reaches goSell through a weak call, so goSell relies on the count_ that checkOk stored.
 */
#include "items/ItemSell.h"

#include "core/AlertView.h"
#include "core/QV.h"
#include "core/QVItem.h"
#include "core/QVSM.h"
#include "eng/Weak.h"
#include "hub/MainScene.h"
#include "items/ItemDetail.h"

eng::Ptr<ItemSell> ItemSell::create(ItemDetail* detail, QVItemNode* record, int unitPrice) {
    eng::Ptr<ItemSell> dialog(new ItemSell());
    if (!dialog->init()) return nullptr;
    dialog->detail_ = detail;
    dialog->record_ = record;
    dialog->price_ = unitPrice;
    return dialog;
}

void ItemSell::onFirstEnter() {
    addButtons(true);
    panel_ = addCountPanel(280, "売却する個数を入力してください。\n売却価格　" + QV::toMoney(price_) + "qv",
                           32, {0, 90}, {50, -30}, QV::cp(0, -110));
}

void ItemSell::checkOk() {
    if (!record_) return;
    if (!readCount(panel_.get(), count_, kMsgNoCount)) return;
    // Widened before the multiplication: 100000 pieces at 50000 qv make 5000000000, more than a
    // 32-bit int holds.
    const long long total = static_cast<long long>(count_) * price_;
    AlertView::ask(hub(), "\n売却金額\n" + QV::toMoney(total) + "qv\n\n売却してよろしいですか？",
                   eng::weakCall(this, &ItemSell::goSell));
}

void ItemSell::goSell() {
    eng::Ptr<ItemSell> keep(this);
    // Refused (the hub busy): the dialog stays, with its back button, to be answered again.
    ItemDetail* d = detail_.get();
    if (d && d->goSell(count_)) removeFromParent();
}
