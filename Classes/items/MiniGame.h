// A small tapping game as a hub layer: three buttons wobble and pop up a beast, which the player
// knocks away. No score, no timer, no server; nothing opens it.
#pragma once
#include "hub/QVMainLayers.h"

class MiniGame : public QVMainLayers {
  public:
    static constexpr int kMiniGameId = 90;
    static constexpr int kBeastTag = 1;
    static constexpr int kGoneTag = 2;
    static constexpr int kFirstButtonTag = 10;
    static constexpr const char* kSheet = "int/100.plist";
    static eng::Ptr<MiniGame> create();

    // The wait cycle of one button: disabled, a random wait, a wobble, the same wait, a beast.
    void TBrunAction(eng::Node* button);
    void TBpopupMob(eng::Node* button);
    void TBtapOn(eng::Node* button);

    void onEnter() override;
    void onExit() override;
    const char* kindName() const override { return "MiniGame"; }

  private:
    MiniGame();
    bool init() override;
};
