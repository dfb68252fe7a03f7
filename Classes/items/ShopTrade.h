// One trade shop: the shop's pictures and name above its goods with their money cost and rarity.
// A row opens the goods popup; the change-shop button opens the chooser. Opened from the chooser
// with the shop's id.
#pragma once
#include <vector>

#include "core/QVItemD.h"
#include "eng/TableView.h"
#include "hub/QVMainLayers.h"
#include "items/ShopListDelegate.h"

class QVReply;

class ShopTrade : public QVMainLayers, public ShopListDelegate {
  public:
    static constexpr int kTableTag = 3;
    static eng::Ptr<ShopTrade> create(int shopId);

    int shopId = -1;
    std::vector<eng::Ptr<QVItemD>> goods;

    void onEnter() override;
    void onExit() override;
    void shopSelected(ShopList* list, QVShop* shop) override;
    void changeShop();
    void setShop(const eng::JsonValue& shp);
    void setGoods(const eng::JsonValue& lst);

    const char* kindName() const override { return "ShopTrade"; }

  private:
    void tapRow(const eng::Ptr<QVItemD>& entry);
    // The screen's list request; false, and nothing sent, while the hub is busy.
    bool goList();
    ShopTrade();
    bool compRequest(QVReply& reply);
    void backToTop();
};
