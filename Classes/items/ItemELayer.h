// The equipment tab of the item box: the held pieces as the data manager keeps them, one row each
// with its wearer, level, name, abilities and favourite mark. A touched row opens its detail.
#pragma once
#include "eng/TableView.h"
#include "items/ItemChild.h"

class QVItemE;
class QVItemEArray;

class ItemELayer : public ItemChild {
  public:
    static constexpr float kRowWidth = 640;
    static constexpr float kRowHeight = 150;

    static eng::Ptr<ItemELayer> create();

    void setRefresh() override;

    void onFirstEnter() override;
    const char* kindName() const override { return "ItemELayer"; }

  private:
    ItemELayer() = default;
    void show();
    QVItemE* pieceAt(int idx) const;
    void tapRow(int idx);

    eng::Ptr<QVItemEArray> list_; // the data manager's, read again at every refresh
};
