// The raid-template list: a popup over the hub (depth and tag 89) opened by the raid hub's create
// button and the lobby's create tab. A tap on a template opens the raid creation for it above the
// list, which stays open beneath; the creation closes it once a raid exists.
#pragma once
#include <vector>

#include "core/PopupView.h"
#include "eng/TableViewCell.h"
#include "raid/QVEMake.h"

class MainScene;
class QVMainLayers;

class ElistView : public PopupView {
  public:
    static constexpr int kDepth = 89; // on the hub overlay
    static constexpr int kTag = 89;
    static constexpr int kTableTag = PopupView::kContentTag;
    static constexpr int kPriority = -125;
    static constexpr float kViewDelay = 0.3f;
    static constexpr const char* kTitle = "討伐受注";

    static eng::Ptr<ElistView> create();
    // A new list of `templates` opened by `owner`, added to `hub` at depth and tag 89.
    static ElistView* open(MainScene* hub, QVMainLayers* owner,
                           const std::vector<eng::Ptr<QVEMake>>& templates);

    // The opener; the creation screen shows on its hub.
    eng::WeakPtr<QVMainLayers> ownerLayer;
    // The rows in the opener's order; held, so the opener may release its own list.
    std::vector<eng::Ptr<QVEMake>> templates;

    void onView();
    void onClose() override;

    void onFirstEnter() override;
    const char* kindName() const override { return "ElistView"; }

  private:
    ElistView() : PopupView({.title = kTitle, .height = 700, .touchPriority = kPriority}) {}
    static void drawRow(eng::TableViewCell* cell, const QVEMake& t);
    void openMake(const eng::Ptr<QVEMake>& t);
};
