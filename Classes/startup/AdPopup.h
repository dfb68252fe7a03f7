// The news popup of the home screen ("最新情報"): the news picture "evt/p.png" in a vertical
// scroll view, shown on the first home screen after loading.
#pragma once
#include "core/PopupView.h"

class AdPopup : public PopupView {
  public:
    static constexpr const char* kPicture = "evt/p.png";
    static constexpr int kScrollTag = PopupView::kContentTag;
    static constexpr int kScrollPriority = -131;
    static constexpr float kViewWidth = 500, kViewHeight = 600; // design points

    static eng::Ptr<AdPopup> create();

    // Removes the scroll view, then closes as any popup.
    void onClose() override;
    const char* kindName() const override { return "AdPopup"; }

  protected:
    AdPopup();
    void onOpened() override { addContent(); }

  private:
    void addContent();
};
