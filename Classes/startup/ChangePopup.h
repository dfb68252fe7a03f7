// The data hand-over popup of the title's welcome menu: the player types the hand-over ID and
// password from the old phone; the server answers with the account code, which this phone then
// keeps. After a hand-over the title logs in with the new code.
#pragma once
#include "core/PopupView.h"
#include "core/QVReply.h"
#include "eng/EditBox.h"

class ChangePopup : public PopupView {
  public:
    static constexpr int kMaxIdLength = 18;      // characters
    static constexpr int kMaxPasswordLength = 6; // characters
    static constexpr int kBoxPriority = -131;
    static constexpr const char* kPath = "%s/auth/change_v3";
    static constexpr const char* kMsgDone =
        "\n\nデータ引き継ぎが完了しました！\nお手数をおかけして\n誠に申し訳ございませんでした。";
    static constexpr const char* kMsgWrong =
        "\nデータ引き継ぎIDか\n引き継ぎパスワードが\n誤っています。\n\n再度お試しください。";
    static constexpr const char* kMsgExpired = "\n引き継ぎパスワードの有効期限が\n終了しています。";

    static eng::Ptr<ChangePopup> create();

    // The popup's single button: sends the hand-over, or closes when a box is empty.
    void onClose() override;

    // The boxes once the content is built (0.2 s after entry); null before.
    eng::EditBox* idBox() const { return idBox_.get(); }
    eng::EditBox* passwordBox() const { return passwordBox_.get(); }

    const char* kindName() const override { return "ChangePopup"; }

  private:
    ChangePopup();
    void onOpened() override { buildContent(); }
    void buildContent();
    eng::Ptr<eng::EditBox> makeBox(eng::Vec2 point, int maxLength, eng::EditBox::InputMode mode,
                                   const char* caption);
    bool compRequest(QVReply& reply);
    // Removes the content and closes with the base popup's closing.
    void dismiss();
    void goTitle();

    eng::Ptr<eng::EditBox> idBox_, passwordBox_;
    bool sending_ = false; // a hand-over is out; the button waits for its reply
};
