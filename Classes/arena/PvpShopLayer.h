// The arena's shop inside the hub: a keeper, a sign and the goods the server offers for the
// arena. A row opens the trade shops' goods popup, which checks and makes the trade; the back
// button returns to the arena my-page.
#pragma once
#include <vector>

#include "core/QVItemD.h"
#include "eng/Json.h"
#include "hub/QVMainLayers.h"

class QVReply;

class PvpShopLayer : public QVMainLayers {
  public:
    static constexpr int kShopPicture = 200;
    static constexpr int kTableTag = 3;
    static constexpr const char* kTitle = "闘技場ショップ";
    static constexpr const char* kSign = "vaza闘技場店";

    static eng::Ptr<PvpShopLayer> create();

    void setShop();
    // The goods list and its table from "lst" (nothing when absent).
    void setGoods(const eng::JsonValue& lst);
    void goBack(eng::Node* = nullptr);

    const std::vector<eng::Ptr<QVItemD>>& goods() const { return goods_; }

    void onFirstEnter() override;

    const char* kindName() const override { return "PvpShopLayer"; }

  private:
    PvpShopLayer();
    bool compRequest(QVReply& reply);
    void openGoods(const eng::Ptr<QVItemD>& goods);

    std::vector<eng::Ptr<QVItemD>> goods_;
};
