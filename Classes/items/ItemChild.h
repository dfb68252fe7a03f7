// Base of the item box's tab layers (the item grids, the equipment list and the wardrobe). The item
// detail that a tab opens asks it to redraw after an action through setRefresh.
#pragma once
#include "eng/Ref.h"
#include "eng/Scene.h"

class IconTable;
class IconTableDelegate;
class ItemLayer;
class QVItemNode;

class ItemChild : public eng::Layer {
  public:
    static constexpr int kGridTag = 3;
    static constexpr int kEmptyTag = 5;
    static constexpr const char* kMsgEmpty = "アイテムを持っていません。";

    // Redraws the tab from its list; the base does nothing.
    virtual void setRefresh() {}

    // The item box holding this tab; null before the tab enters and once the box has gone.
    ItemLayer* itemLayer() const { return itemLayer_.get(); }

    void onEnter() override;
    const char* kindName() const override { return "ItemChild"; }

  protected:
    // Opens the item detail of `record` above the hub: "SE009.caf", the detail at depth 120.
    void openDetail(QVItemNode* record);
    // A grid over the tab's list, filled at once; replaces any empty-list label.
    void showGrid(IconTableDelegate* delegate, const char* background, float columns);
    // Rebuilds the grid when there is one, else shows it.
    void refreshGrid(IconTableDelegate* delegate, const char* background, float columns, int count);
    // The empty-list label in place of the grid or table tagged kGridTag.
    void showEmpty(const char* text);

    eng::WeakPtr<ItemLayer> itemLayer_;
};
