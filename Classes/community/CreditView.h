// The credits of the my page: a popup with three headed sections.
#pragma once
#include "core/PopupView.h"

class CreditView : public PopupView {
  public:
    static eng::Ptr<CreditView> create();

    void setView();
    void onClose() override;
    const char* kindName() const override { return "CreditView"; }

  private:
    CreditView() : PopupView({.title = "クレジット", .height = 500}) {}
    void onOpened() override;
};
