// The costume wardrobe tab of the item box: the pieces kept in the wardrobe, which the item box
// fetches from the server each time the wardrobe opens, as a four-column grid of beast icons.
#pragma once
#include "core/IconTableDelegate.h"
#include "core/QVItemEArray.h"
#include "items/ItemChild.h"

class ItemCosLayer : public ItemChild, public IconTableDelegate {
  public:
    static constexpr const char* kSheet = "bok/001.plist";
    static constexpr const char* kMsgEmpty = "キグルミを持っていません。";

    // Tab 5 over the item box's wardrobe list (0 builds nothing). Loads the wardrobe's sheet.
    static eng::Ptr<ItemCosLayer> create(int tab, QVItemEArray* list);

    void setRefresh() override;
    // Drops every record with that serial from the wardrobe list: the piece has left it.
    void removeListIndex(int serial);

    int tableIconMaxCount() override;
    eng::Ptr<eng::Sprite> tableIconAtIndex(IconTable* table, int index) override;
    void tableIconTouched(IconTable* table, int index) override;
    void scrollViewDidScroll(eng::ScrollView*) override {}
    void scrollViewDidZoom(eng::ScrollView*) override {}

    void onFirstEnter() override;
    void onExit() override;
    const char* kindName() const override { return "ItemCosLayer"; }

  private:
    ItemCosLayer() = default;

    int tab_ = 0;
    eng::Ptr<QVItemEArray> list_; // the item box's; held so that a refill cannot free it under the grid
};
