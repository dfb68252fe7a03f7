// The sign-up's nickname popup. A confirmed nickname goes to the sign-up scene's registration,
// with an empty invitation ID (this app never asks for one).
#pragma once
#include "startup/NameEntryPopup.h"

class RegistPopup : public NameEntryPopup {
  public:
    static constexpr const char* kMsgTooShort = "\nニックネームは\n2文字 以上で入力してください。";
    static constexpr const char* kMsgConfirm = "\nニックネーム\n「%s」\nでよろしいですか？";

    static eng::Ptr<RegistPopup> create(RegistScene* owner);
    const char* kindName() const override { return "RegistPopup"; }

  private:
    RegistPopup();
    void sendName(RegistScene& scene, const std::string& name) override;
};
