// Asked before a popup's close or OK button closes it.
#pragma once

class PopupViewDelegate {
  public:
    virtual ~PopupViewDelegate() = default;
    // False keeps the popup open and accepting its buttons.
    virtual bool tapPopupButton() { return true; }
};
