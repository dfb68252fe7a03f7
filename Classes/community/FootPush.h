// The footprint picker of a profile: a popup listing the footprint kinds of the kinds file; a row
// leaves a footprint of that kind on the profile's player and closes the picker.
#pragma once
#include <vector>

#include "community/FootLayer.h"
#include "core/PopupView.h"
#include "eng/TableViewCell.h"

class OtherLayer;

class FootPush : public PopupView {
  public:
    static constexpr int kTouchPriority = -160;

    static eng::Ptr<FootPush> create(OtherLayer* profile);

    // Loads the kinds and adds the table; run 0.2 s after entry.
    void setView();
    const std::vector<FootLayer::Kind>& kinds() const { return kinds_; }

    void onClose() override;
    const char* kindName() const override { return "FootPush"; }

  private:
    explicit FootPush(OtherLayer* profile)
        : PopupView({.title = "足あとを残す", .height = 700, .touchPriority = kTouchPriority}),
          profile_(profile) {}
    void onOpened() override;
    static void drawRow(eng::TableViewCell* cell, const FootLayer::Kind& kind);
    // Leaves a footprint of kind `key` (a key of 0 or below is no kind) and closes.
    void choose(int key);

    eng::WeakPtr<OtherLayer> profile_;
    std::vector<FootLayer::Kind> kinds_;
    bool chosen_ = false;
};
