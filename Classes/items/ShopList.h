// The trade-shop chooser: a popup over the hub listing the cached trade shops; it tells its
// delegate which one was touched. Opened by the shop top and by a trade shop.
#pragma once
#include "core/PopupView.h"
#include "eng/TableView.h"
#include "eng/Weak.h"
#include "items/ShopListDelegate.h"

class MainScene;

class ShopList : public PopupView {
  public:
    static constexpr int kTableTag = 10;
    static eng::Ptr<ShopList> create();
    // Makes a chooser for `delegate` (the opening screen) and adds it to `hub` at the detail depth.
    static eng::Ptr<ShopList> open(MainScene* hub, ShopListDelegate* delegate);

    eng::WeakPtr<MainScene> hubScene;
    // Not owned: the opener, which closes the chooser; none once it has gone.
    eng::Weak<ShopListDelegate> listDelegate;

    void onClose() override;
    void onEnter() override;

    const char* kindName() const override { return "ShopList"; }

  private:
    ShopList() = default;
    void buildRow(eng::TableViewCell* cell, int idx);
    void tapRow(int idx);
};
