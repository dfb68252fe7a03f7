/*
 * Shared machinery of the dialogs that replace the detail's menu. A subclass places its panels
 * through addPanel or addCountPanel, and a tap on OK ends in its own checkOk, which can use
 * readCount to fetch and test the number. The dialog reaches the hub through the detail, which it
 * holds only weakly, so both may turn out null.
 */
#include "items/ItemDialog.h"

#include "core/AlertView.h"
#include "core/QV.h"
#include "core/QVItem.h"
#include "core/QVSM.h"
#include "core/SpriteMenuAtlas.h"
#include "core/TouchOrder.h"
#include "hub/MainScene.h"
#include "items/ItemDetail.h"

namespace {
// The back's hit size without its picture: the detail's menu, and with it the detail's own back,
// is gone while a dialog shows.
constexpr eng::Size kBackFallback{120, 80};
} // namespace

void ItemDialog::addButtons(bool withBack) {
    if (withBack)
        if (eng::Ptr<SpriteMenuAtlas> back =
                SpriteMenuAtlas::createOrBlank("sys.008.png", "sys.008_o.png", kBackFallback, this,
                                               &ItemDialog::goBack, TouchOrder::kSheetButton)) {
            back->setPosition(QV::cp(-220, 360));
            addChild(back.get(), 100);
        }
    if (eng::Ptr<SpriteMenuAtlas> ok = SpriteMenuAtlas::create(
            "sys.026.png", "sys.026_o.png", this, &ItemDialog::tapOk, TouchOrder::kSheetButton)) {
        ok->setPosition(QV::cp(0, -405));
        addChild(ok.get(), 20);
    }
}

ItemCountPanel* ItemDialog::addPanel(eng::Ptr<ItemCountPanel> panel, eng::Vec2 at) {
    if (!panel) return nullptr;
    panel->setPosition(at);
    addChild(panel.get(), kPanelDepth);
    return panel.get();
}

ItemCountPanel* ItemDialog::addCountPanel(float height, std::string_view text, float textSize,
                                          eng::Vec2 textAt, eng::Vec2 counterAt, eng::Vec2 at) {
    // A missing record, or one that is not a QVItem, counts as 0 held.
    const auto* item = dynamic_cast<const QVItem*>(record_.get());
    const ItemCountPanel::Limits limits = ItemCountPanel::countOf(item ? item->c : 0);
    return addPanel(ItemCountPanel::create(height, text, textSize, textAt, &limits, counterAt), at);
}

bool ItemDialog::readCount(ItemCountPanel* panel, int& count, const char* refusal) {
    // Without a panel `count` keeps the value the caller passed in, and that value is what gets
    // tested.
    if (panel) count = panel->value();
    QVSM::playEffect("SE008.caf");
    if (count >= 1) return true;
    AlertView::show(hub(), refusal);
    return false;
}

void ItemDialog::goBack(eng::Node*) {
    QVSM::playEffect("SE010.caf");
    // Holds the dialog through its own removal, since detail_ is still read after
    // removeFromParent.
    eng::Ptr<ItemDialog> keep(this);
    removeFromParent();
    if (ItemDetail* d = detail_.get()) d->setItemMenuD();
}

MainScene* ItemDialog::hub() const {
    ItemDetail* d = detail_.get();
    return d ? d->hub() : nullptr;
}
