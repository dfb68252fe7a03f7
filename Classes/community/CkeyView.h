// The data hand-over of the my page: a popup with the player's hand-over id and either the
// hand-over password that is valid now, with how long it stays valid, or a box in which the
// player sets a new six-digit password. The password is shown as the server sends it and is never
// written to any log.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/PopupView.h"
#include "eng/EditBox.h"
#include "eng/Json.h"

class MainScene;
class QVReply;
class QVRequestClaim;

class CkeyView : public PopupView {
  public:
    static constexpr int kMaxDigits = 6;
    static constexpr float kViewDelay = 0.2f;
    static constexpr const char* kMsgSet =
        "\n引き継ぎパスワードが\n設定できました！\n\nパスワードは\n３日間有効です。";
    static constexpr const char* kMsgRefused = "\n\n引き継ぎパスワードが不正です。";

    static eng::Ptr<CkeyView> create(MainScene* hub);

    void setView();
    void setcPass();
    // True while the valid password is shown (else the entry form, or nothing yet).
    bool showsPassword() const { return password_.has_value() && remaining_ > 0; }
    eng::EditBox* editBox() const { return box_.get(); }
    int remaining() const { return remaining_; }

    void onClose() override;
    void onFirstEnter() override;
    const char* kindName() const override { return "CkeyView"; }

  private:
    explicit CkeyView(MainScene* hub) : PopupView({.title = "データ引き継ぎ", .height = 700}), hub_(hub) {}
    bool send(const char* path, const std::string& fields);
    bool compRequest(QVReply& reply);
    void takePassword(const eng::JsonValue& prm);

    eng::WeakPtr<MainScene> hub_;
    eng::Ptr<eng::EditBox> box_;
    std::shared_ptr<QVRequestClaim> claim_;
    std::optional<std::string> password_;
    int remaining_ = 0; // seconds
};
