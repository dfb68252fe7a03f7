// The auction dialog of the item detail: the minimum bid in thousands of qv, and a confirmation
// that names both amounts and the hammer it spends.
#pragma once
#include "items/ItemDialog.h"

class ItemAuction : public ItemDialog {
  public:
    static constexpr const char* kMsgLowMinimum = "\n\n最低入札価格は\n100kqv以上を\n指定してください。";

    static eng::Ptr<ItemAuction> create(ItemDetail* detail, int kind);

    void checkAuction() { checkOk(); }
    void goAuction();
    int minimum() const { return minimum_; }

    void onFirstEnter() override;
    const char* kindName() const override { return "ItemAuction"; }

  protected:
    void checkOk() override;

  private:
    ItemAuction() = default;
    eng::WeakPtr<ItemCountPanel> panel_;
    int kind_ = 0;
    int minimum_ = -1;
};
