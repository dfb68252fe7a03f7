// The credits of the my page: a popup with three headed sections.
#pragma once
#include "core/PopupView.h"

class CreditView : public PopupView {
  public:
    static eng::Ptr<CreditView> create();

    void setView();
    void onClose() override;
    void onFirstEnter() override;
    const char* kindName() const override { return "CreditView"; }

  private:
    CreditView() = default;
    bool init() override;
};
