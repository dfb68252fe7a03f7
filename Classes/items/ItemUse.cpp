/*
 * Asks how many pieces of an item to use, confirms with the item's name, and passes the count to
 * the item detail, which carries out the use. checkOk stores the count in count_ before it asks,
 * and goUse reads it when the question is answered.
 */
#include "items/ItemUse.h"

#include "core/AlertView.h"
#include "core/QV.h"
#include "core/QVItem.h"
#include "core/QVSM.h"
#include "eng/Weak.h"
#include "hub/MainScene.h"
#include "items/ItemDetail.h"

eng::Ptr<ItemUse> ItemUse::create(ItemDetail* detail, QVItemNode* record) {
    eng::Ptr<ItemUse> dialog(new ItemUse());
    if (!dialog->init()) return nullptr;
    dialog->detail_ = detail;
    dialog->record_ = record;
    return dialog;
}

void ItemUse::onFirstEnter() {
    if (!record_) return;
    addButtons(true);
    panel_ = addCountPanel(280, "使用する個数を指定してください。", 30, {0, 100}, {50, -10}, QV::cp(0, -130));
}

void ItemUse::checkOk() {
    if (!record_) return;
    if (!readCount(panel_.get(), count_, kMsgNoCount)) return;
    const ItemDetail* d = detail_.get();
    // The name stays empty when the detail or its record is gone; the question is then asked with
    // empty brackets.
    const std::string name = d && d->detailRecord() ? d->detailRecord()->n : "";
    AlertView::ask(hub(), "\n「" + name + "」を\n" + QV::toS(count_) + "個使用します。\n\nよろしいですか？",
                   eng::weakCall(this, &ItemUse::goUse));
}

void ItemUse::goUse() {
    eng::Ptr<ItemUse> keep(this);
    // Refused (the hub busy): the dialog stays, with its back button, to be answered again.
    ItemDetail* d = detail_.get();
    if (d && d->goUseNum(count_)) removeFromParent();
}
