#include "items/ItemSend.h"

#include "core/QV.h"
#include "core/QVItem.h"
#include "core/QVSM.h"
#include "items/ItemDetail.h"
#include "hub/MainScene.h"

namespace {
ItemSend::PickerFactory& pickerFactory() {
    static ItemSend::PickerFactory factory;
    return factory;
}
} // namespace

void ItemSend::setFriendPicker(PickerFactory factory) { pickerFactory() = std::move(factory); }

eng::Ptr<ItemSend> ItemSend::create(ItemDetail* detail, QVItemNode* record) {
    eng::Ptr<ItemSend> dialog(new ItemSend());
    if (!dialog->init()) return nullptr;
    dialog->detail_ = detail;
    dialog->record_ = record;
    return dialog;
}

void ItemSend::onEnter() {
    ItemDialog::onEnter();
    if (built_) return;
    built_ = true;
    addButtons(true);
    panel_ = addCountPanel(280, "プレゼントする\n個数を指定してください。", 32, {0, 90}, {50, -30}, QV::cp(0, -110));
}

void ItemSend::checkOk() {
    if (!record_) return;
    if (!readCount(panel_.get(), count_, kMsgNoCount)) return;
    MainScene* h = hub();
    if (!h || !pickerFactory()) return;
    // The picker answers through a weak handle: it may outlive this dialog.
    eng::WeakPtr<ItemSend> weak(this);
    eng::Ptr<eng::Node> picker = pickerFactory()(h, [weak](eng::Node* view, const QVOther* row) {
        if (ItemSend* s = weak.get()) s->friendSelected(view, row);
        else if (view) view->removeFromParent();
    });
    if (picker) h->addChild(picker.get(), kPickerDepth);
}

void ItemSend::friendSelected(eng::Node* picker, const QVOther* row) {
    eng::Ptr<ItemSend> keep(this);
    // The picker goes in every case: left open, it would answer a dialog that has gone.
    if (picker) picker->removeFromParent();
    if (!row) return goBack();
    receiver_ = row->x;
    ask("\n" + row->n + "\nさんに " + QV::toS(count_) + "個 \nプレゼントします。",
        [](ItemDialog& d) { static_cast<ItemSend&>(d).goSend(); });
}

void ItemSend::goSend() {
    if (count_ <= 0 || receiver_ == 0) return goBack();
    eng::Ptr<ItemSend> keep(this);
    if (ItemDetail* d = detail_.get()) d->goSend(receiver_, count_);
    removeFromParent();
}
