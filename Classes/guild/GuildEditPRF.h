// The guild profile editor: a text box for the guild's profile (at most 200 characters) with a
// preview, and the button that sends it.
#pragma once
#include "eng/EditBox.h"
#include "eng/LabelTTF.h"
#include "guild/QVGuildLayers.h"

class QVReply;

class GuildEditPRF : public QVGuildLayers, public eng::EditBoxDelegate {
  public:
    static constexpr int kMaxLength = 200; // characters
    static constexpr const char* kMsgEmpty = "\n\nプロフィールを入力してください。";
    static constexpr const char* kMsgDone = "\n\nプロフィールの変更が\n完了しました！";

    static eng::Ptr<GuildEditPRF> create();

    eng::Ptr<eng::EditBox> profileBox;
    eng::Ptr<eng::LabelTTF> previewLabel;

    void setProfile();
    void goProfile();

    void editBoxTextChanged(eng::EditBox*, const std::string& text) override;
    void editBoxReturn(eng::EditBox*) override {}
    void onFirstEnter() override;
    const char* kindName() const override { return "GuildEditPRF"; }

  private:
    GuildEditPRF() = default;
    bool compRequest(QVReply& reply);
};
