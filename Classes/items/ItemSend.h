// The present dialog of the item detail: how many pieces to give, then the receiver picked from
// the friend list (the friends screens' picker, opened by id), then a confirmation.
#pragma once
#include "core/FriendViewDelegate.h"
#include "core/QVOther.h"
#include "items/ItemDialog.h"

class ItemSend : public ItemDialog, public FriendViewDelegate {
  public:
    static constexpr const char* kMsgNoCount = "\n\nプレゼントする個数を\n指定してください。";

    static eng::Ptr<ItemSend> create(ItemDetail* detail, QVItemNode* record);

    void checkSend() { checkOk(); }
    // The picker's answer: no friend acts as the back button; a friend asks to confirm. The
    // picker goes in both cases.
    void friendSelected(FriendView* picker, QVOther* chosen) override;
    void goSend();

    int count() const { return count_; }
    int receiver() const { return receiver_; }

    void onFirstEnter() override;
    const char* kindName() const override { return "ItemSend"; }

  protected:
    void checkOk() override;

  private:
    ItemSend() = default;
    eng::WeakPtr<ItemCountPanel> panel_;
    eng::WeakPtr<eng::Node> picker_; // the picker this dialog opened
    int count_ = -1;
    int receiver_ = 0;
};
