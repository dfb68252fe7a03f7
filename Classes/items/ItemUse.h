// The use picker of the item detail, for a special item that can be used several at once: how
// many pieces to use, and a confirmation.
#pragma once
#include "items/ItemDialog.h"

class ItemUse : public ItemDialog {
  public:
    static constexpr const char* kMsgNoCount = "\n\n\n1個以上を指定してください。";

    static eng::Ptr<ItemUse> create(ItemDetail* detail, QVItemNode* record);

    void check() { checkOk(); }
    void goUse();
    int count() const { return count_; }

    void onFirstEnter() override;
    const char* kindName() const override { return "ItemUse"; }

  protected:
    void checkOk() override;

  private:
    ItemUse() = default;
    eng::WeakPtr<ItemCountPanel> panel_;
    int count_ = 1;
};
