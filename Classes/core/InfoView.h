// A framed information panel that opens vertically, with an optional header bar carrying a title
// and a value (for instance "費用" and a price). Used by the item, shop, market and point-shop
// dialogs. The caller places it and adds it to a screen; it lives as long as its parent.
#pragma once
#include <string>
#include <string_view>

#include "eng/LabelTTF.h"
#include "eng/Node.h"

class InfoView : public eng::Node {
  public:
    static constexpr float kDefaultHeight = 210;   // points
    static constexpr float kDefaultOpening = 0.2f; // seconds

    // `height` of the middle part in points; `duration` of the opening in seconds.
    static eng::Ptr<InfoView> create(float height = kDefaultHeight, float duration = kDefaultOpening);

    // Set before the panel enters the stage; an empty value means no header bar.
    std::string headerTitle;
    std::string headerValue;

    // Stores both texts and, when the header bar shows, puts them into its labels.
    void refreshHeader(std::string_view title, std::string_view value);
    bool hasHeader() const { return static_cast<bool>(titleLabel_); }
    float height() const { return height_; }
    float duration() const { return duration_; }

    void onFirstEnter() override;
    const char* kindName() const override { return "InfoView"; }

  private:
    float duration_ = kDefaultOpening;
    float height_ = kDefaultHeight;
    eng::Ptr<eng::LabelTTF> titleLabel_, valueLabel_;
};
