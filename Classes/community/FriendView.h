// The friend picker: a popup listing the viewer's favourites in the server's order; a tap hands
// the friend to the receiver, which removes the picker. Closing it tells the receiver nothing.
#pragma once
#include <memory>
#include <vector>

#include "core/FriendViewDelegate.h"
#include "core/PopupView.h"
#include "core/QVOther.h"
#include "eng/TableView.h"

class QVRequestClaim;
class MainScene;
class QVReply;

class FriendView : public PopupView,
                   public eng::TableViewDataSource,
                   public eng::TableViewDelegate,
                   public FriendViewDelegate {
  public:
    static constexpr int kTouchPriority = -139;
    static constexpr const char* kFrame = "shp.091.png";
    static constexpr int kDepth = 125; // on the hub
    static constexpr const char* kMsgEmpty = "フレンドがいません。\nフレンドを登録してください。";

    static eng::Ptr<FriendView> create(MainScene* hub);

    // Not owned; told only while it lives as a node (a receiver that is a node is watched).
    void setReceiver(FriendViewDelegate* receiver);
    const std::vector<eng::Ptr<QVOther>>& rows() const { return rows_; }

    void onClose() override;
    void onFirstEnter() override;
    const char* kindName() const override { return "FriendView"; }

    int numberOfCellsInTableView(eng::TableView*) override { return static_cast<int>(rows_.size()); }
    eng::Size tableCellSizeForIndex(eng::TableView*, int) override { return {500, 140}; }
    eng::Ptr<eng::TableViewCell> tableCellAtIndex(eng::TableView* table, int idx) override;
    void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;
    void tableCellHighlight(eng::TableView* table, eng::TableViewCell* cell) override;
    void tableCellUnhighlight(eng::TableView* table, eng::TableViewCell* cell) override;

  private:
    FriendView();
    bool init() override;
    bool compRequest(QVReply& reply);
    FriendViewDelegate* receiver() const;

    eng::WeakPtr<MainScene> hub_;
    std::shared_ptr<QVRequestClaim> claim_;
    std::vector<eng::Ptr<QVOther>> rows_;
    FriendViewDelegate* receiver_ = nullptr;
    eng::WeakPtr<eng::Ref> receiverNode_; // set when the receiver is a reference-counted object
    bool watchesReceiver_ = false;
    bool closed_ = false;
};
