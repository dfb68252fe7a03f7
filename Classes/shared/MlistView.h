// The beast picker: a popup listing the party (slots 1 to 3) in which the player chooses one
// beast for another screen's action (the inn's swap, the raid room's entry). Free beasts come
// first; busy ones follow, greyed and not selectable. OK with a row selected tells the receiver
// once and closes; the picker sends nothing to the server.
#pragma once
#include <string>
#include <vector>

#include "core/PopupView.h"
#include "core/QVMob.h"
#include "eng/TableView.h"
#include "eng/TableViewCell.h"
#include "eng/Weak.h"
#include "shared/BeastRowMark.h"
#include "shared/MlistViewDelegate.h"

class MlistView : public PopupView {
  public:
    static constexpr int kDepth = 89; // on the hub overlay
    static constexpr int kTag = 89;
    static constexpr int kTableTag = PopupView::kContentTag;
    // A row's frame and icon holder, and the selection dot in the holder.
    static constexpr int kFrameTag = BeastRowMark::kFrameTag;
    static constexpr int kHolderTag = BeastRowMark::kHolderTag;
    static constexpr int kDotTag = BeastRowMark::kDotTag;
    static constexpr float kViewDelay = 0.3f; // seconds from entry to the list
    static constexpr const char* kDefaultTitle = "リスト";

    static eng::Ptr<MlistView> create();

    // Set by the caller between creation and adding the picker. Without an owner (gone, too) or
    // a receiver the popup stays empty and only closes.
    eng::WeakPtr<eng::Node> owner;
    eng::Weak<MlistViewDelegate> receiver; // not owned; told only while it and the owner live
    std::string titleText = kDefaultTitle;
    int callerTag = -1; // kept for the caller's receiver

    // Index into rows(); -1 while nothing is selected.
    int selectedIndex() const { return selected_; }
    // The beast of the selected row, or null.
    QVMob* selectedMob() const;
    // The party at entry, free beasts first, each group in party order.
    const std::vector<eng::Ptr<QVMob>>& rows() const { return rows_; }
    // States other than 0 (away, in a raid, in the arena ...) cannot be chosen.
    static bool isFree(const QVMob& mob) { return mob.s == 0; }

    void onOk() override;
    void onClose() override;
    // Builds the table.
    void onView();

    void onFirstEnter() override;
    void onExit() override;
    const char* kindName() const override { return "MlistView"; }

  private:
    MlistView();
    void buildRow(eng::TableViewCell* cell, int idx) const;
    void select(eng::TableViewCell* cell, int idx);

    std::vector<eng::Ptr<QVMob>> rows_;
    int selected_ = -1;
};
