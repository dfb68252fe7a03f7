// One list of the friends screen (favourites, fans or blocked players) as a table; a row opens
// that player's profile above the hub.
#pragma once
#include <vector>

#include "core/QVOther.h"
#include "eng/Scene.h"
#include "eng/TableViewCell.h"

class FriendLayer;

class FriendList : public eng::Layer {
  public:
    static constexpr const char* kFrame = "itm.050.png";
    static constexpr int kProfileDepth = 121;
    static constexpr const char* kMsgEmpty = "現在、表示できる項目は\nありません。";

    // `rows` is the owner's list at this moment (the rows are shared, the list is the view's own).
    static eng::Ptr<FriendList> create(FriendLayer* owner, const std::vector<eng::Ptr<QVOther>>& rows);

    const std::vector<eng::Ptr<QVOther>>& rows() const { return rows_; }

    void onFirstEnter() override;
    const char* kindName() const override { return "FriendList"; }

  private:
    FriendList() = default;
    static void drawRow(eng::TableViewCell* cell, const QVOther& row);
    void openRow(const QVOther& row);

    eng::WeakPtr<FriendLayer> owner_;
    std::vector<eng::Ptr<QVOther>> rows_;
};
