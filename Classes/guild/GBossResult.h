// The popup "攻略完了" that the guild raid room opens when a refresh after the player's attack
// shows that the boss's stage grew: a looping picture and a line of text.
#pragma once
#include "core/PopupView.h"

class GBossResult : public PopupView {
  public:
    static constexpr int kAnimeTag = 10;
    static constexpr int kTextTag = 11;
    static constexpr float kShowDelay = 0.5f; // seconds after entry
    static constexpr const char* kTitle = "攻略完了";
    static constexpr const char* kText = "次の戦いの場へ向かいましょう！";

    // The room adds it to the hub at depth 122.
    static eng::Ptr<GBossResult> create();

    void setDisp();
    void setAnime();
    void onClose() override;
    void onFirstEnter() override;
    const char* kindName() const override { return "GBossResult"; }

  private:
    GBossResult() = default;
};
