// The trade-shop chooser: a popup over the hub listing the cached trade shops; it tells its
// delegate which one was touched. Opened by the shop top and by a trade shop.
#pragma once
#include "core/PopupView.h"
#include "eng/TableView.h"
#include "items/ShopListDelegate.h"

class MainScene;

class ShopList : public PopupView {
  public:
    static constexpr int kTableTag = 10;
    static eng::Ptr<ShopList> create();
    // Makes a chooser for `delegate` (the screen `owner`) and adds it to `hub` at the detail depth.
    static eng::Ptr<ShopList> open(MainScene* hub, ShopListDelegate* delegate, eng::Node* owner);

    eng::WeakPtr<MainScene> hubScene;
    // Not owned: the opener, which closes the chooser. It counts as none once `delegateOwner`
    // (the opener as a node) has gone.
    ShopListDelegate* listDelegate = nullptr;
    eng::WeakPtr<eng::Node> delegateOwner;

    void onClose() override;
    void onEnter() override;

    const char* kindName() const override { return "ShopList"; }

  private:
    ShopList() = default;
    void buildRow(eng::TableViewCell* cell, int idx);
    void tapRow(int idx);
};
