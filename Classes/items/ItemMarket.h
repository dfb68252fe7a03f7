// The market dialog of the item detail: the count to list (kinds 1 to 3), then the unit price, then
// a preview of the fee and the proceeds; Yes lists the item.
#pragma once
#include "items/ItemDialog.h"

class ItemMarket : public ItemDialog {
  public:
    static constexpr const char* kMsgNoCount = "\n\n出品する個数を\n指定してください。";
    static constexpr const char* kMsgLowPrice = "\n\n出品価格は 100qv 以上で\n設定してください。";

    static eng::Ptr<ItemMarket> create(ItemDetail* detail, QVItemNode* record);

    // The OK button.
    void checkPut() { checkOk(); }
    // Yes of the preview: the detail lists the item, and the dialog goes.
    void goPut();
    // The price panel, in place of the count panel.
    void setInfoM();

    // The preview's texts for a price and a count: fee 5 % of price x count, proceeds the rest.
    static std::string preview(int price, int count);

    int price() const { return price_; }
    int count() const { return count_; }

    void onFirstEnter() override;
    const char* kindName() const override { return "ItemMarket"; }

  protected:
    void checkOk() override;

  private:
    ItemMarket() = default;
    bool equipment() const;

    eng::WeakPtr<ItemCountPanel> countPanel_, pricePanel_;
    int price_ = -1;
    int count_ = 1;
    bool folding_ = false;
};
