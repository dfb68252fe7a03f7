#include "items/ItemSend.h"

#include "core/AlertView.h"
#include "core/QV.h"
#include "core/QVItem.h"
#include "core/QVSM.h"
#include "eng/Weak.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"
#include "items/ItemDetail.h"

eng::Ptr<ItemSend> ItemSend::create(ItemDetail* detail, QVItemNode* record) {
    eng::Ptr<ItemSend> dialog(new ItemSend());
    if (!dialog->init()) return nullptr;
    dialog->detail_ = detail;
    dialog->record_ = record;
    return dialog;
}

void ItemSend::onFirstEnter() {
    addButtons(true);
    panel_ = addCountPanel(280, "プレゼントする\n個数を指定してください。", 32, {0, 90}, {50, -30},
                           QV::cp(0, -110));
}

void ItemSend::checkOk() {
    if (!record_) return;
    if (!readCount(panel_.get(), count_, kMsgNoCount)) return;
    // The click has played: the picker opens without its own.
    picker_ =
        Navigator::open(ScreenId::FriendView, static_cast<FriendViewDelegate*>(this), {.sound = nullptr})
            .get();
}

void ItemSend::friendSelected(FriendView*, QVOther* row) {
    eng::Ptr<ItemSend> keep(this);
    // The picker goes in every case: left open, it would answer a dialog that has gone.
    if (eng::Node* picker = picker_.get()) picker->removeFromParent();
    picker_ = nullptr;
    if (!row) return goBack();
    receiver_ = row->x;
    AlertView::ask(hub(), "\n" + row->n + "\nさんに " + QV::toS(count_) + "個 \nプレゼントします。",
                   eng::weakCall(this, &ItemSend::goSend));
}

void ItemSend::goSend() {
    if (count_ <= 0 || receiver_ == 0) return goBack();
    eng::Ptr<ItemSend> keep(this);
    // Refused (the hub busy): the dialog stays, with its back button, to be answered again.
    ItemDetail* d = detail_.get();
    if (d && d->goSend(receiver_, count_)) removeFromParent();
}
