// The title: an animated intro that ends in the title picture, with the app's version. A tap
// sends the player on by the account code and tutorial step held on this phone: to the welcome
// menu (no account yet), back into an unfinished sign-up, or to the loading sequence. Every
// return to the title during play builds a new one.
#pragma once
#include "eng/Scene.h"

class TitleScene : public eng::Layer {
  public:
    static constexpr int kPromptTag = 22; // the tap prompt
    static constexpr int kMenuTag = 120;  // the welcome menu's panel
    static constexpr int kMenuDepth = 120;
    static constexpr int kPopupDepth = 120;
    static constexpr const char* kVersionName = "4.7";
    static constexpr float kGoNextDelay = 0.2f;   // seconds from the tap to the routing
    static constexpr float kLoadCrossFade = 0.2f; // seconds
    static constexpr const char* kMsgRegist =
        "\n新規登録を開始します！\n\n※ 注意 ※\nアプリは削除しないで！\nデータが消えてしまいます！";
    static constexpr const char* kTermsPage = "/blog-entry-13.html";

    // A new scene whose only child is a new title layer.
    static eng::Ptr<eng::Scene> scene();

    bool init() override;
    void onEnter() override;
    void onFirstEnter() override;
    void onExit() override;
    // Touch-down anywhere: during the intro it skips to the title state; after it, it leaves.
    bool onTouchBegan(eng::Touch& touch) override;

    // The title state; only the first call does anything.
    void setTitle();
    // Routing after the tap, by the stored account code and tutorial step.
    void goNext();
    // The welcome menu for a phone without an account.
    void goMenu();
    // The welcome menu's buttons.
    void checkRegist(eng::Node* button);
    void goRegist();
    void goAgree(eng::Node* button);
    void goChange(eng::Node* button);

    // False while the intro plays.
    bool isReady() const { return ready_; }

    const char* kindName() const override { return "TitleScene"; }

  private:
    TitleScene() = default;
    void startIntro();
    void settleIntro();
    void flash(eng::Node* node);
    void goLoad();

    bool ready_ = false;
    bool leaving_ = false; // the tap that leaves has been taken
};
