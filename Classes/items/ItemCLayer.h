// A grid tab of the item box: the held items of kind 1, 2 or 3 as the data manager keeps them,
// each icon with its count and its new and favourite marks. A touched icon opens its detail.
#pragma once
#include "core/IconTableDelegate.h"
#include "items/ItemChild.h"

class QVItemArray;

class ItemCLayer : public ItemChild, public IconTableDelegate {
  public:
    // Tab 1 to 3 (0 builds nothing).
    static eng::Ptr<ItemCLayer> create(int tab);

    void setRefresh() override;
    int tab() const { return tab_; }

    int tableIconMaxCount() override;
    eng::Ptr<eng::Sprite> tableIconAtIndex(IconTable* table, int index) override;
    void tableIconTouched(IconTable* table, int index) override;
    void scrollViewDidScroll(eng::ScrollView*) override {}
    void scrollViewDidZoom(eng::ScrollView*) override {}

    void onFirstEnter() override;
    const char* kindName() const override { return "ItemCLayer"; }

  private:
    ItemCLayer() = default;
    QVItemArray* list() const;
    void show();

    int tab_ = 0;
};
