// The shop top: the hub's shop button opens it. The doors to the premium-points shop (also in
// its event mode), the trade shops (through the chooser), enhancement, the market and the
// auction, and two information pages. On entry it asks for the trade-shop list, caches it for the
// chooser and marks new shops, new enhancement goods and sold-out market listings.
#pragma once
#include "eng/Json.h"
#include "eng/ScrollView.h"
#include "hub/QVMainLayers.h"
#include "items/ShopListDelegate.h"

class QVReply;

class ShopLayer : public QVMainLayers, public eng::ScrollViewDelegate, public ShopListDelegate {
  public:
    static constexpr int kButtonPriority = -110;
    static constexpr int kScrollPriority = -111;
    static constexpr const char* kPageAgree = "/blog-entry-13.html";
    static constexpr const char* kPageAgree2 = "/blog-entry-45.html";
    static constexpr const char* kSoldOutFormat = "完売 %d 件";
    static eng::Ptr<ShopLayer> create();

    void onEnter() override;
    void shopSelected(ShopList* list, QVShop* shop) override;

    // Applies a successful reply: the cached shop list and the marks.
    void setData(const eng::JsonValue& reply);
    // The buttons; each does nothing while the hub is busy.
    void goZptShopEvent();
    void goZptShop();
    void goShopList();
    void goStrong();
    void goMarket();
    void goMyList();
    void goAuction();
    void goAuctionMyList();
    void goAgree();
    void goAgree2();
    // The purchase history; no button leads to it.
    void goZptLog();

    eng::Node* content() const { return content_.get(); }
    const char* kindName() const override { return "ShopLayer"; }

  private:
    // The screen's list request; false, and nothing sent, while the hub is busy.
    bool goList();
    ShopLayer();
    bool compRequest(QVReply& reply);
    void build();
    // True (and the sound played) when the hub takes a tap now.
    bool tap(const char* sound);

    eng::Ptr<eng::Node> content_;
};
