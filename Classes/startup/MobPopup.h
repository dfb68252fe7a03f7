// The sign-up's popup for the first beast's name. A confirmed name goes to the sign-up scene's
// beast creation.
#pragma once
#include "startup/NameEntryPopup.h"

class MobPopup : public NameEntryPopup {
  public:
    static constexpr const char* kMsgTooShort = "\n幻獣のなまえは\n2文字 以上で入力してください。";
    static constexpr const char* kMsgConfirm = "\n幻獣のなまえ\n「%s」\nでよろしいですか？";

    static eng::Ptr<MobPopup> create(RegistScene* owner);
    const char* kindName() const override { return "MobPopup"; }

  private:
    MobPopup();
    void sendName(RegistScene& scene, const std::string& name) override;
};
