// The sign-up: the guide talks a new player through getting an account, a nickname and a first
// beast with its name, then hands over to the loading sequence. The tutorial step stored on the
// phone records how far the sign-up got, so that a player who left comes back at the right talk.
#pragma once
#include <string>

#include "core/QVReply.h"
#include "core/TalkLayer.h"
#include "eng/Scene.h"

class RegistScene : public eng::Layer, public TalkLayerDelegate {
  public:
    static constexpr int kTalkTag = 1;
    static constexpr int kRevealTag = 2;
    static constexpr int kTalkDepth = 10;
    static constexpr int kRevealDepth = 9;
    static constexpr int kGuideDepth = 20;
    static constexpr int kPopupDepth = 120;
    static constexpr float kTalkStartDelay = 0.2f; // seconds
    static constexpr float kRevealSeconds = 1.0f;  // from the reveal to the next talk
    static constexpr float kLoadFadeSeconds = 0.3f;

    // Talk steps the replies jump to.
    static constexpr int kStepWelcome = 1;
    static constexpr int kStepNickname = 3;
    static constexpr int kStepAfterRegist = 4;
    static constexpr int kStepBeastName = 11;
    static constexpr int kStepAfterMake = 12;
    static constexpr int kStepBadNickname = 91;
    static constexpr int kStepBadInvitation = 92;
    static constexpr int kStepBadBeastName = 93;

    static constexpr const char* kMsgMaintenance =
        "\n現在メンテナンス中です。\n\nしばらくお待ちいただいてから\n再度登録をお試しください。";

    // A new scene whose only child is a new sign-up starting at `talkStep` (0 from the title).
    static eng::Ptr<eng::Scene> scene(int talkStep);

    // Shows the talk of the current step or does its action, then moves the step on.
    void nextTalk(TalkLayer* talk) override;
    // Moves the dialogue on without a tap.
    void goTalk();
    // The registration, from the nickname popup once the player confirmed.
    void goMake(const std::string& nickname, const std::string& invitation);
    // The first beast, from the beast-name popup once the player confirmed.
    void goMakeMob(const std::string& name);

    int talkStep() const { return talkStep_; }

    void onFirstEnter() override;
    void onExit() override;
    const char* kindName() const override { return "RegistScene"; }

  private:
    RegistScene() = default;
    bool initWithStep(int talkStep);
    void goKey();
    void goOrder(const std::string& mkey);
    bool compRequest(QVReply& reply);
    // Posts to `path` with the standard frame's sign-up departures.
    void send(const char* path, std::string fields, bool withToken);
    void showReveal();
    void openPopup(const eng::Ptr<eng::Node>& popup);
    void openNicknamePopup();
    void openBeastNamePopup();
    void goLoad();
    void goTitle();

    int talkStep_ = 0;
};
