// The present dialog of the item detail: how many pieces to give, then the receiver picked from
// the friend list, then a confirmation. The friend picker belongs to the friends screens; they
// register it here.
#pragma once
#include <functional>

#include "core/QVOther.h"
#include "items/ItemDialog.h"

class ItemSend : public ItemDialog {
  public:
    static constexpr const char* kMsgNoCount = "\n\nプレゼントする個数を\n指定してください。";
    static constexpr int kPickerDepth = 125;

    // Makes the friend picker for `hub`; it calls `selected` with itself and the touched row and
    // stays open until the receiver removes it.
    using Selected = std::function<void(eng::Node* picker, const QVOther* row)>;
    using PickerFactory = std::function<eng::Ptr<eng::Node>(MainScene* hub, Selected selected)>;
    // Empty: OK finds no picker and does nothing after the count check.
    static void setFriendPicker(PickerFactory factory);

    static eng::Ptr<ItemSend> create(ItemDetail* detail, QVItemNode* record);

    void checkSend() { checkOk(); }
    // The picker's answer: no row acts as the back button; a row asks to confirm.
    void friendSelected(eng::Node* picker, const QVOther* row);
    void goSend();

    int count() const { return count_; }
    int receiver() const { return receiver_; }

    void onEnter() override;
    const char* kindName() const override { return "ItemSend"; }

  protected:
    void checkOk() override;

  private:
    ItemSend() = default;
    eng::WeakPtr<ItemCountPanel> panel_;
    int count_ = -1;
    int receiver_ = 0;
    bool built_ = false;
};
