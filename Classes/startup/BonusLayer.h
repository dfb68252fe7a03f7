// The login-bonus presentation of the loading sequence: about four seconds of turning lights, a
// prize that drops in and bobs, five hopping letters and a title; then one tap takes the prize, a
// dialog names it, and its OK ends the loading sequence. Taps before the title has landed and
// after the first accepted one are claimed and ignored.
#pragma once
#include "eng/Ref.h"
#include "eng/Scene.h"

class LoadScene;

class BonusLayer : public eng::Layer {
  public:
    static constexpr int kTouchPriority = -1;
    static constexpr int kPrizeTag = 20;
    static constexpr const char* kSheet = "int/200.plist";
    static constexpr const char* kMessage =
        "ログインボーナス！\n\n「%s」\nがプレゼントボックスに\n送られました！";

    // Loads the presentation's frames and starts the dim's fade.
    static eng::Ptr<BonusLayer> create();

    // The loading scene that shows the layer and whose bonus it presents; set by the creator.
    eng::WeakPtr<LoadScene> owner;

    bool isLocked() const { return locked_; }

    void onEnter() override;
    void onFirstEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch& touch) override;
    const char* kindName() const override { return "BonusLayer"; }

  private:
    bool init() override;
    void addLights(int c);
    void addPrize();
    void addLetters();
    void addTitle();
    void addSparkle();
    void takePrize();
    void showDialog();
    // The dialog's OK: the loading sequence goes on and the layer leaves.
    void end(eng::Node*);

    bool locked_ = true;
};
