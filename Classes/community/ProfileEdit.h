// Profile editing: a popup from the own profile in which players change the text other players
// read on their profile. It keeps the text within 200 characters while it is typed, previews it
// wrapped, and sends it with OK; success redraws the my page's own profile screen.
#pragma once
#include <memory>
#include <string>

#include "core/PopupView.h"
#include "eng/EditBox.h"
#include "eng/LabelTTF.h"

class MainScene;
class QVReply;
class QVRequestClaim;

class ProfileEdit : public PopupView, public eng::EditBoxDelegate {
  public:
    static constexpr int kMaxChars = 200;
    static constexpr int kTouchPriority = -144;
    static constexpr const char* kMsgEmpty = "\n\nプロフィールを入力してください。";
    static constexpr const char* kMsgDone = "\n\nプロフィールの変更が\n完了しました！";
    static constexpr const char* kMsgFailed = "\n\nプロフィールの変更に\n失敗しました。";

    static eng::Ptr<ProfileEdit> create(MainScene* hub);

    void setView();
    void onOk() override;
    void onClose() override;
    eng::EditBox* editBox() const { return box_.get(); }
    // The last text that fitted; empty before the content exists.
    std::string previewText() const;

    void editBoxTextChanged(eng::EditBox* box, const std::string& text) override;
    void editBoxReturn(eng::EditBox*) override {}

    const char* kindName() const override { return "ProfileEdit"; }

  private:
    explicit ProfileEdit(MainScene* hub)
        : PopupView(
              {.title = "プロフィール変更", .height = 600, .buttonType = 2, .touchPriority = kTouchPriority}),
          hub_(hub) {}
    void onOpened() override;
    bool compRequest(QVReply& reply);
    // The new text into the player's data and onto the own profile, also after the close.
    static void applyProfile(MainScene* hub, QVReply& reply);

    eng::WeakPtr<MainScene> hub_;
    eng::Ptr<eng::EditBox> box_;
    eng::Ptr<eng::LabelTTF> preview_;
    std::shared_ptr<QVRequestClaim> claim_;
};
