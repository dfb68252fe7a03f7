// The item box: a hub screen (id 40) that shows the player's items in four tabs by kind and, from
// the equipment tab, the costume wardrobe, which it fetches from the server each time it opens.
// A touched item opens its detail above the hub.
#pragma once
#include "core/QVItemEArray.h"
#include "hub/QVMainLayers.h"

class ItemChild;
class QVReply;
class SpriteMenuAtlas;

class ItemLayer : public QVMainLayers {
  public:
    static constexpr int kTabCollection = 1;
    static constexpr int kTabSpecial = 2;
    static constexpr int kTabTransform = 3;
    static constexpr int kTabEquipment = 4;
    static constexpr int kTabWardrobe = 5;
    static constexpr int kTabLayerTag = 50;
    static constexpr int kLeavingTag = 49;
    static constexpr int kSideButtonTag = 80;
    static constexpr const char* kWardrobeTitle = "キグルミ箪笥";

    static eng::Ptr<ItemLayer> create();

    // The tab buttons.
    void goItemC(eng::Node* = nullptr);
    void goItemS(eng::Node* = nullptr);
    void goItemT(eng::Node* = nullptr);
    void goItemE(eng::Node* = nullptr);
    // The wardrobe button of the equipment tab: posts the wardrobe request.
    void goItemCostume(eng::Node* = nullptr);
    // Slides `layer` in as the current tab layer, the old one out, and keeps the side button in
    // step with the tab.
    void changeLayer(ItemChild* layer);

    // -1 until the first tab opens, then 1 to 5.
    int currentTab() const { return tab_; }
    ItemChild* tabLayer() const;
    QVItemEArray* wardrobe() const { return wardrobe_.get(); }

    void onFirstEnter() override;
    void onExit() override;
    const char* kindName() const override { return "ItemLayer"; }

  private:
    ItemLayer();
    // A tab button's switch; `guarded` false for the first tab, which opens with the box.
    void goTab(int tab, bool guarded);
    void markTab(int tab);
    bool compRequest(QVReply& reply);

    int tab_ = -1;
    eng::WeakPtr<SpriteMenuAtlas> buttons_[4]; // collection, special, transformation, equipment
    eng::Ptr<QVItemEArray> wardrobe_;
};
