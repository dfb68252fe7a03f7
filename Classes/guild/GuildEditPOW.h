// The power popup of one member: administrator, member or apprentice (an applicant is accepted
// by choosing one), and the kick of a member or the refusal of an applicant.
#pragma once
#include <memory>

#include "core/PopupView.h"
#include "guild/GuildMember.h"

class QVRequestClaim;

class QVReply;

class GuildEditPOW : public PopupView {
  public:
    static constexpr const char* kMsgAskKick = "\n強制脱退させます。\n本当によろしいですか？";
    static constexpr const char* kMsgChanged = "\n\n権限の変更が完了しました！";
    static constexpr const char* kMsgFull =
        "\n権限の変更に失敗しました。\n\n最大メンバー数を超えての\nメンバー加入はできません。";
    static constexpr const char* kMsgNowWar = "\nギルド対抗戦期間中の為\n強制脱退を行うことが\nできません。";
    static constexpr const char* kMsgNowRaid = "\n攻略戦期間中の為\n強制脱退を行うことが\nできません。";
    static constexpr int kPowerButtonPriority = -131;

    static eng::Ptr<GuildEditPOW> create(GuildMember* memberScreen, QVGuildMemb* member);

    eng::WeakPtr<MainScene> hubScene;
    eng::WeakPtr<GuildMember> memberScreen;
    eng::Ptr<QVGuildMemb> member; // held: a refreshed list cannot free it under the popup

    void setEdit();
    void goEditAdmin();
    void goEditMember();
    void goEditBigin();
    void goEdit(int power);
    // The kick button: an applicant is refused at once; a member only after the confirmation.
    void checkKick();
    void goKick();

    void onEnter() override;
    void onFirstEnter() override;
    void onClose() override;
    const char* kindName() const override { return "GuildEditPOW"; }

  private:
    GuildEditPOW() : PopupView({.title = "メンバー権限変更", .height = 550}) {}
    bool compRequest(QVReply& reply);
    // What the change or kick did, to the member list and the guild record, also once closed.
    static void applyChange(GuildMember* list, QVReply& reply);
    // The request's busy flag and overlay; given back at the close, so that a late reply draws
    // nothing on the popup.
    std::shared_ptr<QVRequestClaim> claim_;
    void post(int power);
};
