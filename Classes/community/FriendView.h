// The friend picker: a popup listing the viewer's favourites in the server's order; a tap hands
// the friend to the receiver, which removes the picker. Closing it tells the receiver nothing.
#pragma once
#include <memory>
#include <vector>

#include "core/FriendViewDelegate.h"
#include "core/PopupView.h"
#include "core/QVOther.h"
#include "eng/TableViewCell.h"
#include "eng/Weak.h"

class QVRequestClaim;
class MainScene;
class QVReply;

class FriendView : public PopupView, public FriendViewDelegate {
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

  private:
    FriendView();
    bool compRequest(QVReply& reply);
    static void drawRow(eng::TableViewCell* cell, const QVOther& row);
    void choose(const eng::Ptr<QVOther>& chosen);

    eng::WeakPtr<MainScene> hub_;
    std::shared_ptr<QVRequestClaim> claim_;
    std::vector<eng::Ptr<QVOther>> rows_;
    eng::Weak<FriendViewDelegate> receiver_; // none once its screen has closed
    bool closed_ = false;
};
