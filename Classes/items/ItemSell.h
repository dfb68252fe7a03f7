// The sale dialog of the item detail (kinds 1 to 3): how many pieces to sell at the unit price,
// and a confirmation of the total.
#pragma once
#include "items/ItemDialog.h"

class ItemSell : public ItemDialog {
  public:
    static constexpr const char* kMsgNoCount = "\n\n売却する個数を\n指定してください。";

    static eng::Ptr<ItemSell> create(ItemDetail* detail, QVItemNode* record, int unitPrice);

    void checkSell() { checkOk(); }
    void goSell();
    int count() const { return count_; }

    void onFirstEnter() override;
    const char* kindName() const override { return "ItemSell"; }

  protected:
    void checkOk() override;

  private:
    ItemSell() = default;
    eng::WeakPtr<ItemCountPanel> panel_;
    int price_ = -1;
    int count_ = -1;
};
