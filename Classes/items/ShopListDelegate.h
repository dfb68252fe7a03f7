// Told which trade shop the player touched in the chooser.
#pragma once

class ShopList;
class QVShop;

class ShopListDelegate {
  public:
    virtual ~ShopListDelegate() = default;
    virtual void shopSelected(ShopList*, QVShop*) {}
};
