// Renaming the current beast: a popup of the my page with one text box of at most 10 characters;
// a name of at least 2 characters is confirmed and sent.
#pragma once
#include <memory>

#include "core/PopupView.h"
#include "eng/EditBox.h"

class MainScene;
class QVReply;
class QVRequestClaim;

class MobRename : public PopupView, public eng::EditBoxDelegate {
  public:
    static constexpr int kMinChars = 2;
    static constexpr int kMaxChars = 10;
    static constexpr const char* kMsgShort = "\n幻獣のなまえは\n2文字 以上で入力してください。";
    static constexpr const char* kMsgConfirm = "\n幻獣のなまえ\n「%s」\nでよろしいですか？";
    static constexpr const char* kMsgDone = "\n\n幻獣のなまえ変更が\n完了しました！";
    static constexpr const char* kMsgFailed = "\n\n幻獣のなまえ変更に\n失敗しました。";

    static eng::Ptr<MobRename> create(MainScene* hub);

    void setView();
    void checkRename();
    void goRename();
    eng::EditBox* editBox() const { return box_.get(); }

    void editBoxReturn(eng::EditBox*) override {}
    void onClose() override;
    const char* kindName() const override { return "MobRename"; }

  private:
    explicit MobRename(MainScene* hub) : PopupView({.title = "幻獣なまえ変更", .height = 600}), hub_(hub) {}
    void onOpened() override;
    bool compRequest(QVReply& reply);
    // The new name into the player's data, also after the close.
    static void applyRename(QVReply& reply);

    eng::WeakPtr<MainScene> hub_;
    eng::Ptr<eng::EditBox> box_;
    std::shared_ptr<QVRequestClaim> claim_;
};
